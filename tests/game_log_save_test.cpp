#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <variant>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/game_log.h"
#include "ai/review.h"
#include "game/ports.h"
#include "game/rules.h"
#include "game/states.h"
#include "save/game_log_json.h"
#include "save/game_save.h"

namespace ujo {
namespace {

struct Headless {
    QuietPorts ports;
    Game g;
    explicit Headless(std::uint64_t seed) {
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, seed);
    }
};

// A game saved half-way keeps its log: loaded and played on, it replays to the same end.
TEST(GameLogSave, SavedGameKeepsItsLog) {
    Headless played(5);
    StartGame(played.g, 4);
    for (int step = 0; step < 60 && AutoplayStep(played.g); ++step) {
    }
    ASSERT_TRUE(save::GameInProgress(played.g));
    const std::string text = save::SaveGameText(played.g);

    Headless loaded(6);
    ASSERT_EQ(save::LoadGameText(loaded.g, text), std::nullopt);
    EXPECT_TRUE(save::ReviewAvailable(loaded.g));
    EXPECT_EQ(loaded.g.log.entries, played.g.log.entries);
    EXPECT_EQ(loaded.g.log.start, played.g.log.start);
    ASSERT_TRUE(AutoplayGame(loaded.g));

    Headless replay(7);
    ASSERT_EQ(ReplayGame(replay.g, loaded.g.log, loaded.g.log.entries.size()), std::nullopt);
    EXPECT_EQ(replay.g.GameState, state::GameOver);
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(replay.g.Score(p), loaded.g.Score(p));
}

TEST(GameLogSave, GamesFileRoundTripAndDamage) {
    Headless played(8);
    StartGame(played.g, 3);
    ASSERT_TRUE(AutoplayGame(played.g));
    const std::string text = save::GamesFileText(played.g, 1800000000);
    auto read = save::ReadGamesFile(text);
    ASSERT_TRUE(std::holds_alternative<GameLog>(read));
    EXPECT_EQ(std::get<GameLog>(read).entries, played.g.log.entries);

    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    std::string badEntry = text;
    badEntry.replace(badEntry.find("\"seat\":"), 8, "\"seat\":9");
    const Case cases[] = {
        {"cut short", text.substr(0, text.size() / 2), "This file is not a game kept by Ujo."},
        {"a saved game", save::SaveGameText(played.g), "This file is not a game kept by Ujo."},
        {"a seat out of range", badEntry, "The kept game is damaged and cannot be reviewed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bad = save::ReadGamesFile(c.text);
        ASSERT_TRUE(std::holds_alternative<save::LoadProblem>(bad));
        EXPECT_EQ(std::get<save::LoadProblem>(bad).message, c.message);
    }
    // A log whose decisions the game does not follow is refused by the review, not scored.
    GameLog edited = std::get<GameLog>(read);
    for (LogEntry& e : edited.entries) {
        if (e.point == static_cast<std::uint8_t>(DecisionPoint::ComputerTurn)) {
            e.random += 1;
            break;
        }
    }
    Headless base(9);
    const Review review = ReviewGame(base.g, edited, ReviewSettings{});
    EXPECT_NE(review.problem, "");
    EXPECT_TRUE(review.rows.empty());
}

// A kept game whose log has a computer player bid a sun it does not hold is refused by the
// review, not replayed into a game the rules could not reach.
TEST(GameLogSave, AReviewRefusesABidOfASunTheSeatDoesNotHold) {
    Headless played(8);
    StartGame(played.g, 3);
    const auto startSuns = played.g.Suns;  // no sun changes hands before the first auction
    ASSERT_TRUE(AutoplayGame(played.g));
    GameLog edited = played.g.log;
    bool changed = false;
    for (LogEntry& e : edited.entries) {
        if (e.point == static_cast<std::uint8_t>(DecisionPoint::ComputerBid) && e.seat == 2) {
            e.kind = static_cast<std::uint8_t>(DecisionKind::Bid);
            e.sun = startSuns(1, 3);  // the third player's
            changed = true;
            break;
        }
    }
    ASSERT_TRUE(changed);
    Headless base(9);
    EXPECT_TRUE(ReplayGame(base.g, edited, edited.entries.size()).has_value());
    Headless again(9);
    const Review review = ReviewGame(again.g, edited, ReviewSettings{});
    EXPECT_NE(review.problem.find("cannot be reviewed"), std::string::npos) << review.problem;
    EXPECT_TRUE(review.rows.empty());
}

TEST(GameLogSave, FinishedGamesAreKeptUpToTheLimit) {
    const auto folder = std::filesystem::temp_directory_path() / "ujo_games_test";
    std::filesystem::remove_all(folder);
    Headless played(10);
    StartGame(played.g, 3);
    ASSERT_TRUE(AutoplayGame(played.g));
    for (std::size_t i = 0; i < save::kGamesKept + 3; ++i) {
        auto written = save::WriteFinishedGame(folder.string(), played.g,
                                               1800000000 + static_cast<std::time_t>(i) * 60);
        ASSERT_EQ(written.index(), 0u);
    }
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder / "ujo" / "games")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(std::holds_alternative<GameLog>(save::ReadGamesFile(text)));
        ++files;
    }
    EXPECT_EQ(files, save::kGamesKept);
    std::filesystem::remove_all(folder);
}

// Only the kept games the program wrote are pruned, the newest by the time they hold: a player's
// own files in the folder stay, whatever their names, and a game kept while fifty others claim a
// later time (a clock that was ahead) is kept, not removed at once.
TEST(GameLogSave, PruningTouchesOnlyKeptGamesByTheirTime) {
    namespace fs = std::filesystem;
    const auto folder = fs::temp_directory_path() / "ujo_games_prune_test";
    fs::remove_all(folder);
    const fs::path games = folder / "ujo" / "games";
    fs::create_directories(games);
    Headless played(10);
    StartGame(played.g, 3);
    ASSERT_TRUE(AutoplayGame(played.g));
    auto write = [](const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    // Kept games from a clock years ahead, their names in the reverse order of their times.
    const std::time_t ahead = 4000000000;
    for (int i = 0; i < 50; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "2099-01-01-0000%02d.json", i);
        write(games / name, save::GamesFileText(played.g, ahead - i));
    }
    const std::string notes = "{\"my notes\": true}";
    write(games / "notes.json", notes);
    write(games / "zzzz.json", notes);
    write(games / "2000-01-01-000000.json", notes);  // the pattern, not a kept game
    write(games / "my-best-game.json", save::GamesFileText(played.g, 1));  // renamed by the player
    fs::create_symlink(games / "2099-01-01-000000.json", games / "2001-01-01-000000.json");

    const auto written = save::WriteFinishedGame(folder.string(), played.g, 1800000000);
    ASSERT_EQ(written.index(), 0u) << std::get<1>(written);
    EXPECT_TRUE(fs::exists(std::get<0>(written)));
    for (const char* mine : {"notes.json", "zzzz.json", "2000-01-01-000000.json",
                             "my-best-game.json", "2001-01-01-000000.json"})
        EXPECT_TRUE(fs::exists(games / mine)) << mine;
    // The oldest by time is the one named last.
    EXPECT_FALSE(fs::exists(games / "2099-01-01-000049.json"));
    EXPECT_TRUE(fs::exists(games / "2099-01-01-000048.json"));
    std::size_t kept = 0;
    for (const auto& e : fs::directory_iterator(games))
        kept += e.path().filename().string().rfind("20", 0) == 0 && !e.is_symlink();
    EXPECT_EQ(kept, save::kGamesKept + 1);  // and the player's own "2000-..." file

    // A game finished in the same second gets a name of its own.
    const auto again = save::WriteFinishedGame(folder.string(), played.g, 1800000000);
    ASSERT_EQ(again.index(), 0u);
    EXPECT_NE(std::get<0>(again), std::get<0>(written));
    EXPECT_TRUE(fs::exists(std::get<0>(again)));
    fs::remove_all(folder);
}

// A games file the disk cannot take whole is not kept cut off: the write fails and the folder
// holds only the games kept before.
TEST(GameLogSave, AFinishedGameThatCannotBeWrittenWholeLeavesNothing) {
    const auto folder = std::filesystem::temp_directory_path() / "ujo_games_full_test";
    std::filesystem::remove_all(folder);
    Headless played(10);
    StartGame(played.g, 3);
    ASSERT_TRUE(AutoplayGame(played.g));
    const auto first = save::WriteFinishedGame(folder.string(), played.g, 1800000000);
    ASSERT_EQ(first.index(), 0u);

    // A file-size limit below the games file's size stands for a full disk.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto written = save::WriteFinishedGame(folder.string(), played.g, 1800000060);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(written.index(), 1u);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder / "ujo" / "games")) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{
                         std::filesystem::path(std::get<0>(first)).filename().string()});
    std::filesystem::remove_all(folder);
}

// The rows of a review point at the human's decisions, and name what he did there.
TEST(GameLogSave, ReviewRowsPointAtTheHumansDecisions) {
    Headless played(12);
    StartGame(played.g, 3);
    ASSERT_TRUE(AutoplayGame(played.g));
    Headless base(13);
    ReviewSettings settings;
    settings.rollouts = 4;
    int lastDone = 0;
    const Review review = ReviewGame(base.g, played.g.log, settings, nullptr,
                                     [&](int done, int) { lastDone = done; });
    ASSERT_EQ(review.problem, "");
    ASSERT_FALSE(review.rows.empty());
    EXPECT_EQ(lastDone, static_cast<int>(HumanDecisionIndices(played.g.log).size()));
    for (std::size_t i = 0; i < review.rows.size(); ++i) {
        const ReviewRow& r = review.rows[i];
        const LogEntry& e = played.g.log.entries[r.entry];
        EXPECT_EQ(e.seat, 1);
        EXPECT_EQ(r.chosen, DecisionOf(e));
        EXPECT_EQ(r.epoch, e.epoch);
        EXPECT_GE(r.lost, 0);
        EXPECT_LE(r.low, r.lost);
        if (i > 0) {
            EXPECT_GE(review.rows[i - 1].lost, r.lost);
        }
    }
    const std::string table = ReviewTable(review);
    EXPECT_NE(table.find("decisions that cost you about"), std::string::npos);

    std::atomic<bool> cancel{true};
    const Review cancelled = ReviewGame(base.g, played.g.log, settings, &cancel);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.rows.empty());

    EXPECT_EQ(ReviewGame(base.g, GameLog{}, settings).problem, kNoLogText);
}

}  // namespace
}  // namespace ujo
