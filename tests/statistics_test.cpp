/*
 * Tests the statistics file in three parts: its text form, written by StatisticsText and read by
 * ReadStatistics; the table Summarize builds from it; and StatisticsWithGame, which adds one game
 * to the file at a path and returns the new text. ReadStatistics returns a variant whose index 0
 * holds Statistics and whose index 1 means the text was refused. The fixture gives each file test
 * its own temporary directory, so tests can write, damage and read back statistics.json without
 * meeting one another's files.
 */
#include "save/statistics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ai/computer_turn.h"
#include "game/facts.h"
#include "game/ports.h"
#include "game/rules.h"
#include "save/regular_file.h"
#include "tools/common/headless_game.h"

namespace ujo::save {
namespace {

// Builds one game record with the given results. A static counter gives each call a later finish
// time and a distinct default file name, so two records never compare equal by accident.
GameStat Stat(int players, Level level, bool won, int score, int margin, int takenBack = 0,
              std::optional<double> lost = std::nullopt, std::string file = {}) {
    static int n = 0;
    GameStat s;
    // The first call finishes at 1'800'000'000 + 3600 and the second at + 7200, an hour apart.
    s.finished = 1'800'000'000 + 3600 * ++n;
    s.players = players;
    s.level = level;
    s.won = won;
    s.score = score;
    s.margin = margin;
    s.takenBack = takenBack;
    s.lost = lost;
    s.file = file.empty() ? "game-" + std::to_string(n) + ".json" : file;
    return s;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class StatisticsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The directory name combines the run's random seed with the test name, so tests do not
        // share a directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("ujo-stats-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left at that path by an earlier run before creating it afresh.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "statistics.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
    // Fails the test if the file does not parse, but still returns an empty Statistics so the
    // caller can go on.
    Statistics Read() {
        auto read = ReadStatistics(ReadAll(path_));
        EXPECT_EQ(read.index(), 0u);
        return read.index() == 0 ? std::get<Statistics>(read) : Statistics{};
    }
    std::filesystem::path dir_;
    std::string path_;
};

TEST(Statistics, RoundTrip) {
    Statistics s;
    // The cases cover lost set, lost unset, lost equal to 0.0, a zero margin and an explicit file
    // name.
    s.games = {Stat(3, Level::Easy, true, 61, 12, 0, 4.25), Stat(5, Level::Expert, false, 40, -7),
               Stat(4, Level::Normal, true, 55, 0, 3, 0.0, "2026-12-13-101500.json")};
    const auto read = ReadStatistics(StatisticsText(s));
    ASSERT_EQ(read.index(), 0u);
    EXPECT_EQ(std::get<Statistics>(read).games, s.games);
    // A file with no games reads back as empty rather than being refused.
    EXPECT_EQ(std::get<Statistics>(ReadStatistics(StatisticsText({}))).games.size(), 0u);
}

// Each case changes one piece of a good text, and every altered text must be refused with index 1.
TEST(Statistics, RefusesWhatIsNotItsOwn) {
    Statistics s;
    s.games = {Stat(3, Level::Normal, true, 50, 3)};
    const std::string good = StatisticsText(s);
    const struct {
        std::string from, to;
    } cases[] = {
        {"\"Ujo statistics\"", "\"Ujo game log\""},  // another file of the program's
        {"\"version\":1", "\"version\":2"},
        {"\"players\":3", "\"players\":6"},
        {"\"level\":\"Normal\"", "\"level\":\"Hard\""},
        {"\"won\":true", "\"won\":1"},
        {"\"lost\":null", "\"lost\":\"none\""},
        {"\"lost\":null", "\"lost\":1e300"},
        {"\"file\":", "\"name\":"},
        {"]}", ""},  // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = good;
        text.replace(text.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(ReadStatistics(text).index(), 1u);
    }
}

// Traced: the four three-player Normal games not taken back go W, L, W, W with margins 6, -4, 10
// and 2. That gives 3 wins, a mean margin of 14 / 4 = 3.5, a current and best streak of 2, and two
// reviewed games whose lost values 2.0 and 4.0 average 3.0.
TEST(Statistics, SummaryByCountAndLevelWithTakenBackApart) {
    Statistics s;
    s.games = {
        Stat(3, Level::Normal, true, 50, 6, 0, 2.0),  Stat(3, Level::Normal, false, 41, -4),
        Stat(3, Level::Normal, true, 58, 10, 0, 4.0), Stat(3, Level::Normal, true, 47, 2),
        Stat(4, Level::Easy, false, 39, -9),          Stat(3, Level::Normal, true, 70, 30, 2),
        Stat(3, Level::Expert, true, 52, 1),
    };
    const StatisticsTable t = Summarize(s);
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].players, 3);
    EXPECT_EQ(t.rows[0].level, Level::Normal);
    const Summary& normal3 = t.rows[0].summary;
    EXPECT_EQ(normal3.played, 4);
    EXPECT_EQ(normal3.won, 3);
    EXPECT_DOUBLE_EQ(normal3.meanMargin, 3.5);
    // The game with score 70 has two decisions taken back, so it counts only in takenBack.
    EXPECT_EQ(normal3.bestScore, 58);  // the 70 had decisions taken back
    EXPECT_EQ(normal3.streak, 2);
    EXPECT_EQ(normal3.bestStreak, 2);
    EXPECT_EQ(normal3.reviewed, 2);
    EXPECT_DOUBLE_EQ(normal3.meanLost, 3.0);
    // Rows are ordered by player count, and within three players Normal comes before Expert.
    EXPECT_EQ(t.rows[1].level, Level::Expert);
    EXPECT_EQ(t.rows[2].players, 4);
    EXPECT_EQ(t.all.played, 6);
    EXPECT_EQ(t.all.won, 4);
    // Across all six games that are not taken back, the last is the Expert win and the one before
    // it the four-player loss, so the current streak is 1.
    EXPECT_EQ(t.all.streak, 1);
    EXPECT_EQ(t.takenBack.played, 1);
    EXPECT_EQ(t.takenBack.bestScore, 70);
}

TEST_F(StatisticsFile, AGameIsAddedAndItsReviewFillsItsLine) {
    HeadlessGame headless(31);
    Game& g = headless.g;
    StartGame(g, 4);
    // Plays a full headless four-player game so that StatOfGame reads a finished game.
    ASSERT_TRUE(AutoplayGame(g));
    g.log.takenBack = 1;
    GameStat game = StatOfGame(g, 1'800'000'000, "2027-01-15-080000.json");
    EXPECT_EQ(game.players, 4);
    EXPECT_EQ(game.level, Level::Normal);
    EXPECT_EQ(game.won, Winner(g) == 1);
    EXPECT_EQ(game.score, g.Score(1));
    // The margin is player 1's score minus the best of the other three scores.
    EXPECT_EQ(game.margin, g.Score(1) - std::max({g.Score(2), g.Score(3), g.Score(4)}));
    EXPECT_EQ(game.takenBack, 1);
    EXPECT_FALSE(game.lost);

    // Three writes add only two entries: the second write of the same game replaces its line, so
    // the stored copy carries lost 6.5.
    Write(StatisticsWithGame(path_, Stat(3, Level::Easy, false, 30, -5), nullptr));
    Write(StatisticsWithGame(path_, game, nullptr));
    game.lost = 6.5;
    Write(StatisticsWithGame(path_, game, nullptr));
    const Statistics s = Read();
    ASSERT_EQ(s.games.size(), 2u);
    EXPECT_EQ(s.games[1], game);
}

// The damaged cases are a truncated file, raw bytes, and valid JSON of the wrong shape.
TEST_F(StatisticsFile, ADamagedFileIsSetAsideAndTheNewGameKept) {
    const std::string cases[] = {"{\"format\":\"Ujo statistics\",\"version\":1,\"games\":[{",
                                 std::string("\0\xff\xfe", 3), "[]"};
    for (const std::string& damaged : cases) {
        Write(damaged);
        std::string aside;
        const GameStat game = Stat(5, Level::Normal, true, 44, 8);
        Write(StatisticsWithGame(path_, game, &aside));
        // aside reports where the damaged file went, which is path_ + ".bad" holding the old text
        // unchanged.
        EXPECT_NE(aside.find(".bad"), std::string::npos) << aside;
        EXPECT_EQ(ReadAll(path_ + ".bad"), damaged);
        const Statistics s = Read();
        ASSERT_EQ(s.games.size(), 1u);
        EXPECT_EQ(s.games[0], game);
    }
    // Something that is no file at all is set aside the same way.
    std::filesystem::remove(path_);
    // Removes the previous case's files, then puts a directory where the statistics file should
    // be.
    std::filesystem::remove(path_ + ".bad");
    std::filesystem::create_directory(path_);
    std::string aside;
    // The returned text holds the one new game even though nothing could be read from the path.
    const std::string text = StatisticsWithGame(path_, Stat(3, Level::Normal, true, 50, 1), &aside);
    EXPECT_TRUE(std::filesystem::is_directory(path_ + ".bad"));
    EXPECT_EQ(std::get<Statistics>(ReadStatistics(text)).games.size(), 1u);
}

}  // namespace
}  // namespace ujo::save
