#include "ai/take_back.h"

#include <gtest/gtest.h>

#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/decision.h"
#include "ai/game_log.h"
#include "game/facts.h"
#include "game/ports.h"
#include "game/rules.h"
#include "game/states.h"
#include "save/game_log_json.h"
#include "save/game_save.h"
#include "save/record_json.h"
#include "tools/common/headless_game.h"

namespace ujo {
namespace {

bool WaitsForHumanDecision(const Game& g) {
    return (g.GameState == state::Turn || g.GameState == state::Auction ||
            g.GameState == state::Discard || g.GameState == state::AfterGod) &&
           g.DiscardList(0) == 0;
}

std::size_t HumanCount(const Game& g) {
    return HumanDecisionIndices(g.log).size();
}

// A game of the automatic player with both skips on, so that every action of the human is one
// decision, stopped where it waits for his decision number `n` (from 0).
struct Played {
    QuietPorts ports;
    Game g;
    Played(int players, std::uint64_t seed, std::size_t n) {
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, seed);
        MenuClick(g, "SkipContinue");
        MenuClick(g, "SkipConfirm");
        StartGame(g, players);
        PlayTo(n);
    }
    void PlayTo(std::size_t n) {
        for (int i = 0; i < 5000 && (HumanCount(g) < n || !WaitsForHumanDecision(g)); ++i) {
            if (!AutoplayStep(g)) break;
        }
    }
};

// The whole record, its board and its log as the files write them; the count of decisions taken
// back, which is meant to differ, is left out.
std::string RecordText(const Game& g) {
    GameLog log = g.log;
    log.takenBack = 0;
    return save::RecordJson(g).dump() + save::BoardJson(g.board).dump() +
           save::GameLogJson(log).dump();
}

// The human's logged decision, made again as his clicks made it.
void MakeAgain(Game& g, const LogEntry& e) {
    const Decision d = DecisionOf(e);
    if (g.GameState != state::Discard) {
        ASSERT_TRUE(ApplyHumanDecision(g, d));
    } else {
        for (int i = 0; i < d.discardCount; ++i)
            DiscardPick(g, d.discards[static_cast<std::size_t>(i)]);
        ConfirmDiscards(g);
    }
    // The Continues that Skip Continues leaves (a lot settled, an epoch's end).
    for (int i = 0; i < 50 && !WaitsForHumanDecision(g) && g.GameState != state::GameOver; ++i)
        continue_Click(g);
}

TEST(TakeBack, TheSameDecisionsAgainGiveTheSameRecord) {
    for (int players = 3; players <= 5; ++players) {
        SCOPED_TRACE(players);
        Played p(players, 40 + static_cast<std::uint64_t>(players), 14);
        ASSERT_TRUE(WaitsForHumanDecision(p.g));
        const std::string before = RecordText(p.g);
        const GameLog log = p.g.log;
        const std::vector<std::size_t> human = HumanDecisionIndices(log);
        // Three decisions back, then the same three again.
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(TakeBack(p.g));
        EXPECT_EQ(p.g.log.entries.size(), human[human.size() - 3]);
        EXPECT_EQ(p.g.log.takenBack, 3);
        for (std::size_t k = human.size() - 3; k < human.size(); ++k) {
            ASSERT_TRUE(WaitsForHumanDecision(p.g));
            MakeAgain(p.g, log.entries[human[k]]);
        }
        EXPECT_EQ(RecordText(p.g), before);
        EXPECT_EQ(p.g.log.takenBack, 3);
        EXPECT_FALSE(p.g.board.menu.Redo.enabled);  // the decision was made anew
    }
}

TEST(TakeBack, RedoRestoresAndANewDecisionEndsIt) {
    Played p(4, 9, 10);
    const std::string before = RecordText(p.g);
    EXPECT_TRUE(p.g.board.menu.TakeBack.enabled);
    EXPECT_FALSE(p.g.board.menu.Redo.enabled);
    EXPECT_FALSE(Redo(p.g));
    ASSERT_TRUE(TakeBack(p.g));
    ASSERT_TRUE(TakeBack(p.g));
    EXPECT_TRUE(p.g.board.menu.Redo.enabled);
    const std::string twoBack = RecordText(p.g);
    ASSERT_TRUE(Redo(p.g));
    EXPECT_TRUE(p.g.board.menu.Redo.enabled);
    ASSERT_TRUE(Redo(p.g));
    EXPECT_EQ(RecordText(p.g), before);
    EXPECT_FALSE(p.g.board.menu.Redo.enabled);
    EXPECT_FALSE(Redo(p.g));

    // Back again, then a decision of his own: what Redo offered is gone.
    ASSERT_TRUE(TakeBack(p.g));
    ASSERT_TRUE(TakeBack(p.g));
    EXPECT_EQ(RecordText(p.g), twoBack);
    ASSERT_TRUE(AutoplayStep(p.g));
    EXPECT_FALSE(p.g.board.menu.Redo.enabled);
    EXPECT_TRUE(p.g.log.redo.empty());
    EXPECT_EQ(p.g.log.takenBack, 4);
}

// The game's fields without the valuation work arrays, which a hint the automatic player asks for
// redoes, and the generator.
std::string GameFields(const Game& g) {
    save::Json j = save::GameFieldsJson(g);
    for (const char* work :
         {"Neuron", "SunNeuron", "LotValue", "BlockSunValue", "SunNextValue", "SunBidValue"})
        j.erase(work);
    return j.dump() + save::GeneratorText(g.Rnd.State());
}

// Without the skips the human clicks Continue between decisions: Redo must come back past the
// Continues he clicked, or the game would never get on.
TEST(TakeBack, RedoComesBackPastTheContinuesClicked) {
    HeadlessGame headless(5151);
    Game& g = headless.g;
    StartGame(g, 5);
    for (int step = 0; step < 400 && AutoplayStep(g); ++step) {
        if (!g.board.menu.TakeBack.enabled) continue;
        const std::string before = GameFields(g);
        const bool waited = WaitsForHumanDecision(g);
        ASSERT_TRUE(TakeBack(g));
        ASSERT_TRUE(Redo(g));
        // A Continue before his turn is passed; one before a computer's turn is left open.
        if (waited) {
            EXPECT_EQ(GameFields(g), before) << step;
        }
    }
    EXPECT_EQ(g.GameState, state::GameOver);
}

TEST(TakeBack, GoesBackToTheFirstDecisionAndNoFurther) {
    Played p(3, 21, 5);
    HeadlessGame freshHeadless(1);
    Game& fresh = freshHeadless.g;
    const GameLog log = p.g.log;
    const std::size_t first = HumanDecisionIndices(log).front();
    int taken = 0;
    while (p.g.board.menu.TakeBack.enabled && taken < 10) {
        ASSERT_TRUE(TakeBack(p.g));
        ++taken;
    }
    EXPECT_EQ(taken, 5);
    EXPECT_FALSE(TakeBack(p.g));
    EXPECT_EQ(p.g.log.entries.size(), first);
    ASSERT_EQ(ReplayGame(fresh, log, first), std::nullopt);
    fresh.Rnd.SetState(log.entries[first].random);
    EXPECT_EQ(save::GameFieldsJson(p.g).dump(), save::GameFieldsJson(fresh).dump());
}

// The options stand as the player left them: Easy Mode switched on after his last decision is on
// after the take-back, the option and its mark together.
TEST(TakeBack, KeepsTheOptionsAsTheyStand) {
    Played p(4, 8, 3);
    ASSERT_FALSE(p.g.EasyMode);
    MenuClick(p.g, "EasyMode");
    ASSERT_TRUE(TakeBack(p.g));
    EXPECT_TRUE(p.g.EasyMode);
    EXPECT_TRUE(p.g.board.menu.EasyMode.checked);
    EXPECT_EQ(p.g.Difficulty, kEasyDifficulty);
}

TEST(TakeBack, OffBeforeTheFirstDecisionAndAfterTheGame) {
    Played p(5, 3, 0);
    EXPECT_FALSE(p.g.board.menu.TakeBack.enabled);
    EXPECT_FALSE(TakeBack(p.g));
    for (int i = 0; i < 5000 && AutoplayStep(p.g); ++i) {
    }
    ASSERT_EQ(p.g.GameState, state::GameOver);
    EXPECT_FALSE(p.g.board.menu.TakeBack.enabled);
    EXPECT_FALSE(TakeBack(p.g));
}

TEST(TakeBack, TheCountOutlivesTheSavedGameAndTheKeptGame) {
    Played p(3, 12, 6);
    ASSERT_TRUE(TakeBack(p.g));
    ASSERT_TRUE(TakeBack(p.g));
    // The saved game comes back with its count, and Take Back works on it.
    HeadlessGame loadedHeadless(1);
    Game& loaded = loadedHeadless.g;
    const auto problem = save::LoadSavedGame(loaded, save::SaveGameText(p.g));
    ASSERT_FALSE(problem) << problem->detail;
    EXPECT_EQ(loaded.log.takenBack, 2);
    EXPECT_TRUE(loaded.board.menu.TakeBack.enabled);
    EXPECT_FALSE(loaded.board.menu.Redo.enabled);  // Redo lasts for the run
    // The finished game's file says so; one kept before the count existed reads as none.
    p.PlayTo(1000);
    for (int i = 0; i < 5000 && AutoplayStep(p.g); ++i) {
    }
    const auto kept = save::ReadGamesFile(save::GamesFileText(p.g, 0));
    ASSERT_EQ(kept.index(), 0u);
    EXPECT_EQ(std::get<GameLog>(kept).takenBack, 2);
    auto j = save::Json::parse(save::GamesFileText(p.g, 0));
    j["log"].erase("takenBack");
    EXPECT_EQ(std::get<GameLog>(save::ReadGamesFile(j.dump())).takenBack, 0);
    j["log"]["takenBack"] = "many";
    EXPECT_EQ(save::ReadGamesFile(j.dump()).index(), 1u);
}

}  // namespace
}  // namespace ujo
