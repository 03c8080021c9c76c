// Saved games edited by hand, each valid JSON: every one is refused with a message in the player's
// words, or taken and then played to the end with every invariant holding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ai/computer_turn.h"
#include "game/facts.h"
#include "game/invariants.h"
#include "game/states.h"
#include "play_on.h"
#include "save/game_save.h"
#include "save/record_json.h"
#include "test_support.h"

namespace ujo {
namespace {

using save::Json;
using testing::TestGame;

// The first position of a seeded game, played by the automatic player, that `wanted` accepts.
std::string SaveWhere(int players, const std::function<bool(Game&)>& wanted) {
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        TestGame t(seed);
        StartGame(t.g, players);
        for (int step = 0; step < 5000 && t.g.GameState != state::GameOver; ++step) {
            if (wanted(t.g)) return save::SaveGameText(t.g);
            if (!AutoplayStep(t.g)) break;
        }
    }
    ADD_FAILURE() << "no game reaches the wanted position";
    return "";
}

bool In(const Game& g, int s) {
    return g.GameState == s;
}

// The human's bid chosen and waiting for Confirm: the first sun of his that beats the high bid.
bool BidAwaitingConfirm(Game& g) {
    if (!In(g, state::Auction)) return false;
    for (int s = 1; s <= 4; ++s) {
        if (g.Suns(s, 1) > HighBid(g)) {
            DblClickControl(g, "SunNumbers", SNums(1, s));
            return In(g, state::ConfirmBid);
        }
    }
    return false;
}

Json& Rec(Json& j) {
    return j["record"];
}
Json& Control(Json& j, const char* name, int index = -1) {
    return index < 0 ? j["board"][name] : j["board"][name][static_cast<std::size_t>(index)];
}

// The human's suns all turned face down, in the order the slots keep (ascending by value).
void HumanSunsFaceDown(Json& j) {
    std::vector<int> suns;
    for (int s = 0; s < 4; ++s) {
        const int v = Rec(j)["Suns"][static_cast<std::size_t>(s)][0].get<int>();
        if (v != 0) suns.push_back(-std::abs(v));
    }
    std::sort(suns.begin(), suns.end());
    std::size_t next = 0;
    for (int s = 0; s < 4; ++s) {
        Json& slot = Rec(j)["Suns"][static_cast<std::size_t>(s)][0];
        if (slot.get<int>() != 0) slot = suns[next++];
    }
}

// A sun the human does not hold: the one on the block.
int SunNotHeld(Json& j) {
    return Rec(j)["SunOnBlock"].get<int>();
}

// The track filled with Ujo tiles taken from the bag, so that every tile is still accounted for.
void FillTrack(Json& j, int count) {
    std::string bag = Rec(j)["Bag"].get<std::string>();
    for (int n = Rec(j)["UjoCount"].get<int>(); n < count; ++n) bag.erase(bag.find('A'), 1);
    Rec(j)["Bag"] = bag;
    Rec(j)["UjoCount"] = count;
}

// The block filled to its eight tiles from the bag.
void FillBlock(Json& j) {
    std::string bag = Rec(j)["Bag"].get<std::string>();
    std::string block = Rec(j)["Block"].get<std::string>();
    for (std::size_t i = 0; i < bag.size() && block.size() < 8;) {
        if (bag[i] == 'A') {
            ++i;
            continue;
        }
        block += bag[i];
        bag.erase(i, 1);
    }
    Rec(j)["Bag"] = bag;
    Rec(j)["Block"] = block;
}

struct Edit {
    const char* name;
    std::function<bool(Game&)> where;  // the position edited
    int players;
    std::function<void(Json&)> change;
    const char* refusal;  // the problem's detail, or nullptr for a save taken and played on
};

std::vector<Edit> Edits() {
    auto turn = [](Game& g) { return In(g, state::Turn); };
    auto auction = [](Game& g) { return In(g, state::Auction); };
    auto won = [](Game& g) { return In(g, state::AuctionOver) && g.Winner != 0; };
    auto epochOver = [](Game& g) { return In(g, state::EpochOver); };
    return {
        {"no face-up sun for the human at his turn", turn, 3, HumanSunsFaceDown,
         "the player to move has no face-up sun"},
        {"a bid waiting on a sun the human has not got", BidAwaitingConfirm, 4,
         [](Json& j) {
             const std::string sun = std::to_string(SunNotHeld(j));
             Control(j, "SunNumbers", 0)["caption"] = sun;
             Control(j, "confirm")["caption"] = "Confirm Bid " + sun;
         },
         "the bid waits on a sun the human has not got face up"},
        {"a bid waiting on a sun that does not match the Confirm", BidAwaitingConfirm, 3,
         [](Json& j) { Control(j, "confirm")["caption"] = "Confirm Bid 1"; },
         "the bid waits on no sun"},
        {"a sun label that disagrees with the slot", auction, 3,
         [](Json& j) { Control(j, "SunNumbers", SNums(1, 4))["caption"] = "13"; }, nullptr},
        {"the bid to beat shown wrong", auction, 4,
         [](Json& j) { Control(j, "SunNumbers", 0)["caption"] = "0"; }, nullptr},
        {"a grey label on a face-up sun", turn, 5,
         [](Json& j) { Control(j, "SunNumbers", SNums(2, 4))["fore"] = "#c0c0c0"; }, nullptr},
        {"the track and epoch labels wrong", turn, 3,
         [](Json& j) {
             Control(j, "UjoTrackLabel")["caption"] = "7 / 8";
             Control(j, "EpochLabel")["caption"] = "Epoch 3";
         },
         nullptr},
        {"the Ujo track full with five players", turn, 5, [](Json& j) { FillTrack(j, 10); },
         "the track is full while the epoch runs"},
        {"the third epoch over and the game going on", epochOver, 3,
         [](Json& j) { Rec(j)["Epoch"] = 3; }, "the last epoch is over but the game goes on"},
        {"an empty bag", turn, 3, [](Json& j) { Rec(j)["Bag"] = ""; },
         "the bag lacks the Ujo tiles the epochs still need"},
        {"a bag without Ujo tiles", turn, 4,
         [](Json& j) {
             std::string bag = Rec(j)["Bag"].get<std::string>();
             std::erase(bag, 'A');
             Rec(j)["Bag"] = bag;
         },
         "the bag lacks the Ujo tiles the epochs still need"},
        {"discards owed outside the discard step", turn, 3,
         [](Json& j) { Rec(j)["DiscardsOwed"][0] = 2; },
         "discards are owed outside the discard step"},
        {"discards owed with nothing held", turn, 3,
         [](Json& j) {
             Rec(j)["GameState"] = state::Discard;
             Rec(j)["DiscardsOwed"][1] = 2;
             for (int t = kObelisk; t <= kStatues; ++t)
                 Rec(j)["Tiles"][static_cast<std::size_t>(t - 1)][0] = 0;
         },
         "more discards are owed than tiles are held"},
        {"a winner whose bid is 0", won, 3,
         [](Json& j) {
             const std::size_t w = Rec(j)["Winner"].get<std::size_t>();
             Rec(j)["Bid"][w] = 0;
         },
         "the auction's winner has no face-up sun for his bid"},
        {"a bid outside the bidder's face-up suns", auction, 5,
         [](Json& j) { Rec(j)["Bid"][2] = SunNotHeld(j); },
         "a bid is not a face-up sun of the bidder"},
        {"a draw waiting on a full block", turn, 3,
         [](Json& j) {
             Rec(j)["GameState"] = state::ConfirmTurn;
             FillBlock(j);
             Control(j, "confirm")["caption"] = "Confirm Draw Tile";
         },
         "a draw waits on a full block"},
        {"a God exchange without a God", turn, 3,
         [](Json& j) {
             Rec(j)["GameState"] = state::ConfirmGod;
             Rec(j)["Tiles"][kGod - 1][0] = 0;
             Rec(j)["GodPick"] = kPharaoh;
         },
         "a God is used by a player without one"},
        {"a God taking a God", turn, 3, [](Json& j) { Rec(j)["GodPick"] = kGod; },
         "the God's pick is no tile it may take"},
        {"a computer player at the human's turn", turn, 4, [](Json& j) { Rec(j)["CurPlayer"] = 3; },
         "the human acts on another player's turn"},
        {"a flag neither set nor clear", turn, 3, [](Json& j) { Rec(j)["VoluntaryCall"] = 5; },
         "VoluntaryCall is out of range"},
        {"a negative score", turn, 3, [](Json& j) { Rec(j)["Score"][1] = -4; },
         "a score is negative"},
    };
}

TEST(HostileSaves, EachIsRefusedInThePlayersWordsOrPlayedToTheEnd) {
    for (const Edit& e : Edits()) {
        SCOPED_TRACE(e.name);
        const std::string good = SaveWhere(e.players, e.where);
        ASSERT_FALSE(good.empty());
        Json j = Json::parse(good);
        e.change(j);
        TestGame t(3);
        const std::string before = save::SaveGameText(t.g);
        const auto problem = save::LoadSavedGame(t.g, j.dump());
        if (e.refusal) {
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->detail, e.refusal);
            // A sentence for the player: no field names, the detail goes to the log.
            EXPECT_EQ(problem->message.back(), '.');
            EXPECT_EQ(problem->message.find("record"), std::string::npos);
            EXPECT_EQ(save::SaveGameText(t.g), before) << "a refused save changed the game";
            continue;
        }
        ASSERT_FALSE(problem) << problem->detail;
        EXPECT_EQ(CheckGame(t.g), std::nullopt);
        const auto played = testing::PlayOn(t.g, 20000);
        EXPECT_EQ(played.problem, "");
        EXPECT_TRUE(played.finished);
    }
}

// Texts the record determines come from the record, whatever the file says.
TEST(HostileSaves, TheBoardsTextsAreDrawnFromTheRecord) {
    const std::string good = SaveWhere(3, [](Game& g) { return In(g, state::Auction); });
    Json j = Json::parse(good);
    const Json original = j;
    Control(j, "SunNumbers", SNums(1, 4))["caption"] = "13";
    Control(j, "UjoTrackLabel")["caption"] = "8 / 8";
    Control(j, "pName", 2)["caption"] = "Nobody";
    TestGame t(3);
    ASSERT_EQ(save::LoadGameText(t.g, j.dump()), std::nullopt);
    EXPECT_EQ(save::SaveGameText(t.g), good);
}

// Saves as the window writes them, kept in the fuzz corpus: every one still loads, comes back
// exactly and plays to the end.
TEST(HostileSaves, SavesWrittenByTheWindowStillLoad) {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(UJO_SOURCE_DIR) /
                                                             "tests/fuzz/corpus/save")) {
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        TestGame t(3);
        ASSERT_EQ(save::LoadGameText(t.g, text), std::nullopt);
        // These saves are of the first version: they come back as the current one, without a log.
        EXPECT_FALSE(save::ReviewAvailable(t.g));
        Json expected = Json::parse(text);
        expected["version"] = save::kSaveVersion;
        expected["log"] = Json{{"available", false}};
        // Menu items added since (Expert Opponents, Full Screen) come back unchecked.
        const Json resaved = Json::parse(save::SaveGameText(t.g));
        for (const auto& [name, item] : resaved["board"]["menu"].items()) {
            if (expected["board"]["menu"].contains(name)) continue;
            EXPECT_FALSE(item["checked"].get<bool>()) << name;
            expected["board"]["menu"][name] = item;
        }
        // (The new items stand in their menu places, so the comparison ignores key order.)
        const Json difference = Json::diff(expected, resaved);
        EXPECT_TRUE(difference.empty()) << difference.dump();
        const auto played = testing::PlayOn(t.g, 20000);
        EXPECT_EQ(played.problem, "");
        EXPECT_TRUE(played.finished);
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(HostileSaves, MessagesNameTheKindOfProblem) {
    const std::string good = SaveWhere(3, [](Game& g) { return In(g, state::Turn); });
    TestGame t(3);
    const auto notJson = save::LoadSavedGame(t.g, "{");
    ASSERT_TRUE(notJson);
    EXPECT_EQ(notJson->message, "This file is not a saved Ujo game.");
    EXPECT_EQ(notJson->detail, "the file is not JSON");
    Json j = Json::parse(good);
    j["version"] = 99;
    const auto version = save::LoadSavedGame(t.g, j.dump());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->message, "This game was saved by another version of Ujo.");
    j = Json::parse(good);
    FillTrack(j, 8);
    const auto damaged = save::LoadSavedGame(t.g, j.dump());
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->message, "The saved game is damaged and cannot be continued.");
    EXPECT_EQ(damaged->detail, "the track is full while the epoch runs");
}

}  // namespace
}  // namespace ujo
