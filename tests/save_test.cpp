/*
 * Tests saving and restoring a game through save::SaveGameText and save::LoadGameText. Autoplayed
 * games of 3, 4 and 5 players are saved and restored at every resting position and must match in
 * text, generator, board and weights. A game restored mid-way must finish with the same history
 * and scores as one never stopped, and unstarted or finished games must not count as in progress.
 * A table of hostile saves must each be refused while leaving the target game untouched. Each
 * hostile save is either a change made to a parsed good save or a whole replacement text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/ai.h"
#include "ai/computer_turn.h"
#include "save/game_save.h"
#include "save/record_json.h"
#include "test_support.h"

namespace ujo {
namespace {

using save::Json;
using testing::TestGame;

// A record as the window has it at start-up, with a seed of its own, to restore into.
std::string Restore(TestGame& into, const std::string& text) {
    // LoadGameText gives an optional error. Turning it into a string that is empty on success lets
    // every test compare against "".
    auto error = save::LoadGameText(into.g, text);
    return error ? *error : "";
}

// Every position a game rests in between two of the human's actions is kept and comes back
// exactly: record, board, generator and the weights of its player count.
TEST(SavedGame, EveryPositionOfAGameComesBackExactly) {
    for (int players : {3, 4, 5}) {
        SCOPED_TRACE(::testing::Message() << players << " players");
        // Seeds 43, 44 and 45 give each player count a different deal.
        TestGame t(40 + players);
        Game& g = t.g;
        // These menu clicks come before StartGame, so some saves carry settings other than the
        // defaults.
        if (players == 4) MenuClick(g, "EasyMode");
        if (players == 5) MenuClick(g, "ShowScores");
        StartGame(g, players);
        int steps = 0;
        do {
            // The cap stops the test if a game never reaches its end.
            ASSERT_LT(++steps, 20000);
            ASSERT_TRUE(save::GameInProgress(g));
            const std::string text = save::SaveGameText(g);
            // The target has seed 999. A matching generator therefore proves that the state came
            // from the save, not from the seed.
            TestGame back(999);
            ASSERT_EQ(Restore(back, text), "") << "state " << g.GameState;
            // Saving the restored game again must give the same text, so nothing was dropped or
            // altered on the way in.
            ASSERT_EQ(save::SaveGameText(back.g), text);
            ASSERT_EQ(back.g.Rnd, g.Rnd);
            ASSERT_EQ(back.g.board, g.board);
            ASSERT_EQ(back.g.NetPlayers, players);
            ASSERT_EQ(back.g.LotWeights, g.LotWeights);
            ASSERT_EQ(back.g.SunWeights, g.SunWeights);
            ASSERT_EQ(back.g.Difficulty, g.Difficulty);
        } while (AutoplayStep(g) && g.GameState != 13);
        EXPECT_FALSE(save::GameInProgress(g));
    }
}

// A game restored mid-way plays on with the same draws as the game that never stopped.
TEST(SavedGame, ARestoredGamePlaysOnAsTheUnbrokenOne) {
    for (int players : {3, 5}) {
        TestGame unbroken(77);
        StartGame(unbroken.g, players);
        // Sixty steps bring the game well past its deal before the save is taken.
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(AutoplayStep(unbroken.g));
        const std::string kept = save::SaveGameText(unbroken.g);
        ASSERT_TRUE(AutoplayGame(unbroken.g));

        // A different seed and another count's weights make matching results possible only if the
        // save restores both the generator and the weights.
        TestGame restored(12345);
        // Weights of another player count were loaded by the settings of the new run.
        LoadPlayerNet(restored.g, players == 3 ? 4 : 3);
        ASSERT_EQ(Restore(restored, kept), "");
        ASSERT_TRUE(AutoplayGame(restored.g));
        EXPECT_EQ(restored.g.History, unbroken.g.History);
        EXPECT_EQ(restored.g.Score, unbroken.g.Score);
        EXPECT_EQ(restored.g.board.StatusHistory.caption, unbroken.g.board.StatusHistory.caption);
    }
}

TEST(SavedGame, AFinishedOrUnstartedGameIsNotInProgress) {
    TestGame t;
    EXPECT_FALSE(save::GameInProgress(t.g));
    StartGame(t.g, 3);
    EXPECT_TRUE(save::GameInProgress(t.g));
    ASSERT_TRUE(AutoplayGame(t.g));
    EXPECT_FALSE(save::GameInProgress(t.g));
    TestGame back;
    // The text saved from a finished game must be refused by the loader.
    EXPECT_NE(Restore(back, save::SaveGameText(t.g)), "");
}

struct Hostile {
    const char* name;
    std::function<void(Json&)> change;  // applied to a good save
    // A default-constructed empty string means no whole text is given, so the case is built from
    // change instead.
    std::string text = {};              // or the whole text, when not empty
};

// A three-player game some way in, with tiles held and suns moved.
std::string GoodSave() {
    TestGame t(5);
    StartGame(t.g, 3);
    // This helper returns a string, so it uses EXPECT: the ASSERT macros need a function returning
    // void.
    for (int i = 0; i < 80; ++i) AutoplayStep(t.g);
    EXPECT_TRUE(save::GameInProgress(t.g));
    return save::SaveGameText(t.g);
}

TEST(SavedGame, HostileSavesAreRefusedAndChangeNothing) {
    const std::string good = GoodSave();
    // These return references into the parsed object, so a case's change edits the record or board
    // in place.
    auto rec = [](Json& j) -> Json& { return j["record"]; };
    auto brd = [](Json& j) -> Json& { return j["board"]; };
    const std::vector<Hostile> cases = {
        {"empty", nullptr, " "},
        {"garbage", nullptr, std::string("\x00\xff{garbage", 10)},
        {"truncated", nullptr, good.substr(0, good.size() / 2)},
        {"deeply nested", nullptr, std::string(200000, '[')},
        {"too large", nullptr, std::string(save::kMaxSaveSize + 1, ' ')},
        {"not an object", nullptr, "[1, 2, 3]"},
        {"invalid UTF-8 in a name", nullptr,
         [&] {
             std::string s = good;
             // Seven is the length of "\"Doris\"", the default name in the save. The replacement
             // keeps the quotes but puts bytes that are not valid UTF-8 between them.
             s.replace(s.find("\"Doris\""), 7, "\"\xff\xfe\"");
             return s;
         }()},
        {"another format", [](Json& j) { j["format"] = "Ujo settings"; }},
        {"another version", [](Json& j) { j["version"] = save::kSaveVersion + 1; }},
        {"a version before the first", [](Json& j) { j["version"] = 0; }},
        {"version as text", [](Json& j) { j["version"] = "1"; }},
        {"generator damaged", [](Json& j) { j["random"] = "12345"; }},
        {"generator missing", [](Json& j) { j.erase("random"); }},
        {"record missing", [](Json& j) { j.erase("record"); }},
        {"field missing", [&](Json& j) { rec(j).erase("GameState"); }},
        {"state out of range", [&](Json& j) { rec(j)["GameState"] = 99; }},
        {"game over", [&](Json& j) { rec(j)["CurPlayer"] = 0; }},
        {"six players", [&](Json& j) { rec(j)["NumPlayers"] = 6; }},
        {"mover in an empty seat", [&](Json& j) { rec(j)["CurPlayer"] = 4; }},
        {"winner beyond any seat", [&](Json& j) { rec(j)["Winner"] = 6; }},
        {"fraction for a count", [&](Json& j) { rec(j)["Epoch"] = 1.5; }},
        {"text for a number", [&](Json& j) { rec(j)["NumPlayers"] = "3"; }},
        {"huge score", [&](Json& j) { rec(j)["Score"][0] = 100000; }},
        {"score beyond any integer",
         [&](Json& j) { rec(j)["Score"][0] = 18446744073709551615ull; }},
        {"track of another count", [&](Json& j) { rec(j)["UjoTrackLen"] = 9; }},
        {"negative holding", [&](Json& j) { rec(j)["Tiles"][0][0] = -1; }},
        {"too many pharaohs", [&](Json& j) { rec(j)["Tiles"][0][1] = 26; }},
        {"bag of earthquakes", [&](Json& j) { rec(j)["Bag"] = std::string(3, 'W'); }},
        {"too many Ujo tiles",
         [&](Json& j) {
             rec(j)["Bag"] = std::string(30, 'A');
             rec(j)["UjoCount"] = 1;
         }},
        {"stranger in the bag", [&](Json& j) { rec(j)["Bag"] = "BZ"; }},
        {"bag overfull", [&](Json& j) { rec(j)["Bag"] = std::string(181, 'B'); }},
        {"Ujo on the block", [&](Json& j) { rec(j)["Block"] = "A"; }},
        {"block overfull", [&](Json& j) { rec(j)["Block"] = "BBBBBBBBB"; }},
        {"holding in an empty seat", [&](Json& j) { rec(j)["Tiles"][4][4] = 1; }},
        {"discard of a Pharaoh",
         [&](Json& j) {
             rec(j)["DiscardList"][0] = 1;
             rec(j)["DiscardList"][1] = 1;
         }},
        {"duplicate sun", [&](Json& j) { rec(j)["Suns"][3][1] = rec(j)["Suns"][3][0]; }},
        {"unsorted sun slots",
         [&](Json& j) {
             Json& suns = rec(j)["Suns"];
             std::swap(suns[2][0], suns[3][0]);
         }},
        {"sun beyond the dealt set", [&](Json& j) { rec(j)["SunOnBlock"] = 14; }},
        {"sun in an empty seat", [&](Json& j) { rec(j)["Suns"][3][4] = 7; }},
        {"a bid by nobody", [&](Json& j) { rec(j)["Bid"][0] = 3; }},
        {"profiles not a permutation",
         [&](Json& j) { rec(j)["PharProfile"][2] = rec(j)["PharProfile"][1]; }},
        {"weights out of range", [&](Json& j) { rec(j)["LotValue"][1] = 1e30; }},
        {"name too long", [&](Json& j) { rec(j)["PlayerName"][0] = std::string(2000, 'x'); }},
        {"name beyond the name rule",
         [&](Json& j) { rec(j)["PlayerName"][0] = std::string(65, 'x'); }},
        {"name with a line break", [&](Json& j) { rec(j)["PlayerName"][0] = "Zoe\r\nPlayers: 3"; }},
        {"empty name", [&](Json& j) { rec(j)["PlayerName"][0] = ""; }},
        {"array of a wrong shape", [&](Json& j) { rec(j)["Tiles"].erase(0); }},
        {"board missing", [](Json& j) { j.erase("board"); }},
        {"control moved", [&](Json& j) { brd(j)["button1"]["left"] = 500; }},
        {"turn marker between rows", [&](Json& j) { brd(j)["TurnMarker"]["top"] = 100; }},
        {"unknown picture", [&](Json& j) { brd(j)["tile"][0]["picture"] = "large:99"; }},
        {"colour by name", [&](Json& j) { brd(j)["Box1"]["fill"] = "red"; }},
        {"control missing", [&](Json& j) { brd(j).erase("status"); }},
        {"a control that does not exist",
         [&](Json& j) { brd(j)["SunTiles"][13] = brd(j)["SunTiles"][1]; }},
        {"caption too long",
         [&](Json& j) { brd(j)["status"]["caption"] = std::string(20000, 'x'); }},
        {"menu flag as a number", [&](Json& j) { brd(j)["menu"]["EasyMode"]["checked"] = 1; }},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        // Each change gets a fresh parse of the good save, so cases never affect one another.
        if (c.change) {
            Json j = Json::parse(good);
            c.change(j);
            text = j.dump();
        }
        TestGame t(3);
        // A snapshot of a fresh game's record and board. Comparing against it afterwards shows
        // that a refused load wrote nothing, not even partly.
        const std::string before = save::RecordJson(t.g).dump() + save::BoardJson(t.g.board).dump();
        EXPECT_NE(Restore(t, text), "");
        EXPECT_EQ(save::RecordJson(t.g).dump() + save::BoardJson(t.g.board).dump(), before);
        // The generator must still equal that of a new game with the same seed.
        EXPECT_EQ(t.g.Rnd, TestGame(3).g.Rnd);
    }
    TestGame t(3);
    // Accepting the unchanged good save shows that each refusal came from its change, not from the
    // base text.
    EXPECT_EQ(Restore(t, good), "");  // the good save itself is taken
}

}  // namespace
}  // namespace ujo
