// Saved games edited by hand, each valid JSON: every one is refused with a message in the player's
// words, or taken and then played to the end with every invariant holding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/expert.h"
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

// The save as the version before kept it: Easy Mode and the choice waiting on Confirm only on
// the board.
void AsVersion2(Json& j) {
    j["version"] = 2;
    for (const char* field : {"EasyMode", "PendingChoice", "PendingSun"}) Rec(j).erase(field);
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

// One tile fewer in the first holding of a computer player, so that every tile is still
// accounted for.
void TakeOneHolding(Json& j) {
    for (auto& row : Rec(j)["Tiles"]) {
        for (std::size_t p = 1; p < row.size(); ++p) {
            if (row[p].get<int>() > 0) {
                row[p] = row[p].get<int>() - 1;
                return;
            }
        }
    }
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
    auto laterTurn = [](Game& g) { return In(g, state::Turn) && g.Epoch == 2; };
    return {
        {"no face-up sun for the human at his turn", turn, 3, HumanSunsFaceDown,
         "the player to move has no face-up sun"},
        {"a bid waiting on a sun the human has not got", BidAwaitingConfirm, 4,
         [](Json& j) { Rec(j)["PendingSun"] = SunNotHeld(j); },
         "the bid waits on a sun the human has not got face up"},
        {"a pass waiting with a sun", BidAwaitingConfirm, 3,
         [](Json& j) { Rec(j)["PendingChoice"] = static_cast<int>(Choice::Pass); },
         "the pending sun goes with no bid"},
        {"a choice waiting at the human's turn", turn, 3,
         [](Json& j) { Rec(j)["PendingChoice"] = static_cast<int>(Choice::Call); },
         "a choice waits in a state that takes none"},
        {"a Confirm showing another choice", BidAwaitingConfirm, 3,
         [](Json& j) { Control(j, "confirm")["caption"] = "Confirm Pass"; }, nullptr},
        {"an older save's bid waiting on a sun the human has not got", BidAwaitingConfirm, 4,
         [](Json& j) {
             AsVersion2(j);
             const std::string sun = std::to_string(SunNotHeld(j));
             Control(j, "SunNumbers", 0)["caption"] = sun;
             Control(j, "confirm")["caption"] = "Confirm Bid " + sun;
         },
         "the bid waits on a sun the human has not got face up"},
        {"an older save's bid not matching its Confirm", BidAwaitingConfirm, 3,
         [](Json& j) {
             AsVersion2(j);
             Control(j, "confirm")["caption"] = "Confirm Bid 1";
         },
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
             Rec(j)["PendingChoice"] = static_cast<int>(Choice::Draw);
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
        // Edits the invariants let pass, which the game's log does not.
        {"a score raised", turn, 4, [](Json& j) { Rec(j)["Score"][2] = 30; },
         "Score disagrees with the game's log"},
        {"a holding made smaller", laterTurn, 3, TakeOneHolding,
         "Tiles disagrees with the game's log"},
        {"the generator's state changed", turn, 3,
         [](Json& j) { j["random"] = "0123456789abcdef"; },
         "the generator's state disagrees with the game's log"},
        {"the status line rewritten", auction, 5,
         [](Json& j) { Control(j, "status")["caption"] = "You have won the game."; }, nullptr},
        {"Continue shown at the human's turn", turn, 3,
         [](Json& j) { Control(j, "continue")["visible"] = true; }, nullptr},
        {"a computer player's sun relabelled", turn, 4,
         [](Json& j) { Control(j, "SunTiles", SNums(3, 4))["tooltip"] = "Worth nothing"; },
         nullptr},
        {"a history line added", laterTurn, 3,
         [](Json& j) { Rec(j)["History"] = Rec(j)["History"].get<std::string>() + "I won.\r\n"; },
         nullptr},
        {"an old save's track dot filled wrong", turn, 3,
         [](Json& j) {
             j["version"] = 1;
             j.erase("log");
             Control(j, "UjoDot", 7)["fill"] = "#c00000";
         },
         nullptr},
        {"a decision of the log changed", auction, 3,
         [](Json& j) { j["log"]["decisions"][0]["random"] = "0000000000000001"; },
         "the game does not follow its log"},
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
        // The board and the histories are the ones the rules drew, whatever the file said.
        TestGame unedited(3);
        ASSERT_EQ(save::LoadGameText(unedited.g, good), std::nullopt);
        EXPECT_EQ(t.g.board, unedited.g.board);
        EXPECT_EQ(t.g.History, unedited.g.History);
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
        // The fields added since come back as the board showed them: Easy Mode from its mark, the
        // choice waiting on Confirm from the button's caption.
        const Json resaved = Json::parse(save::SaveGameText(t.g));
        EXPECT_EQ(resaved["record"]["EasyMode"] == 1,
                  expected["board"]["menu"]["EasyMode"]["checked"].get<bool>());
        EXPECT_EQ(resaved["board"]["confirm"]["caption"], expected["board"]["confirm"]["caption"]);
        for (const char* field : {"EasyMode", "PendingChoice", "PendingSun"})
            expected["record"][field] = resaved["record"][field];
        // Menu items added since (Expert Opponents, Full Screen) come back unchecked.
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

// A clock that moves a second at every look, and a date of its own: the histories of a game carry
// times the loader cannot know.
class TickingPorts : public QuietPorts {
  public:
    std::string TimeText() override {
        ++seconds_;
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d PM", 1 + seconds_ / 3600 % 12,
                      seconds_ / 60 % 60, seconds_ % 60);
        return text;
    }
    std::string DateText() override { return "12/13/2026"; }

  private:
    int seconds_ = 0;
};

const char* const kWithdrawn = "God's tile chosen and withdrawn";

// The first tile type the human may give up in his discards.
int FirstDiscardable(const Game& g) {
    for (int t = 1; t <= kHeldTypes; ++t) {
        const int kind = IsCivilization(t) ? 1 : IsMonument(t) ? 2 : 0;
        if (kind != 0 && g.DiscardsOwed(kind) > 0 && g.Tiles(t, 1) > 0) return t;
    }
    return 0;
}

// The position g rests in, and beside it each choice the human can leave pending there: a draw,
// a call, a bid, a pass, a God's tile awaiting Confirm, a discard half chosen, a choice withdrawn,
// a hint asked.
std::vector<std::pair<const char*, Game>> PendingChoices(const Game& g) {
    std::vector<std::pair<const char*, Game>> out{{"as it stands", g}};
    auto add = [&](const char* name, const std::function<void(Game&)>& act) {
        Game v = g;
        act(v);
        out.emplace_back(name, std::move(v));
    };
    if (In(g, state::Turn)) {
        // As the window clicks: a hidden or disabled button does nothing.
        add("draw awaiting Confirm", [](Game& v) { ClickControl(v, "button1"); });
        add("call awaiting Confirm", [](Game& v) { ClickControl(v, "button2"); });
        add("hint asked", [](Game& v) { MenuClick(v, "hint"); });
        if (g.Tiles(kGod, 1) > 0 && !g.Block.empty()) {
            add("God's tile awaiting Confirm", [](Game& v) {
                GodStart(v);
                for (int i = 1; i <= static_cast<int>(v.Block.size()) && In(v, state::GodPick); ++i)
                    GodChoose(v, i);
            });
            add(kWithdrawn, [](Game& v) {
                GodStart(v);
                ClickControl(v, "button1");
            });
        }
    }
    if (In(g, state::Auction)) {
        add("pass awaiting Confirm", [](Game& v) { ClickControl(v, "button1"); });
        add("bid awaiting Confirm and a hint", [](Game& v) {
            BidAwaitingConfirm(v);
            MenuClick(v, "hint");
        });
    }
    if (In(g, state::AfterGod))
        add("pass after a God awaiting Confirm", [](Game& v) { ClickControl(v, "button1"); });
    if (In(g, state::Discard) && g.DiscardsOwed(1) + g.DiscardsOwed(2) >= 2)
        add("discard half chosen", [](Game& v) { DiscardPick(v, FirstDiscardable(v)); });
    return out;
}

// Saves as the window writes them after every action of whole games, with every pending choice
// beside each position: each comes back exactly as saved, the board the replay of its log draws.
TEST(HostileSaves, SavesAtEveryActionComeBackAsSaved) {
    ExpertSettings smallSearch;
    smallSearch.rollouts = 2;
    smallSearch.threads = 1;
    const ComputerPlayers smallSearchers(nullptr, &smallSearch);
    struct Played {
        int players;
        std::uint64_t seed;
        const char* options;
    };
    const Played games[] = {
        {3, 21, "ExpertOpponents"}, {4, 22, "EasyMode"}, {5, 23, "SkipContinue"}};
    for (const Played& p : games) {
        SCOPED_TRACE(p.options);
        TickingPorts ports;
        Game g;
        g.ports = &ports;
        g.seats = &smallSearchers;
        StartUp(g, nullptr, p.seed);
        MenuClick(g, p.options);
        StartGame(g, p.players);
        long saves = 0;
        for (int step = 0; save::GameInProgress(g); ++step) {
            ASSERT_LT(step, 5000);
            for (const auto& [choice, v] : PendingChoices(g)) {
                SCOPED_TRACE(::testing::Message()
                             << choice << " at step " << step << ", state " << v.GameState);
                const std::string text = save::SaveGameText(v);
                TestGame back(999);
                back.g.seats = &smallSearchers;
                const auto problem = save::LoadSavedGame(back.g, text);
                ASSERT_FALSE(problem) << problem->detail;
                ++saves;
                ASSERT_EQ(back.g.Rnd, v.Rnd);
                if (std::string_view(choice) != kWithdrawn) {
                    ASSERT_EQ(back.g.board, v.board);
                    ASSERT_EQ(save::SaveGameText(back.g), text);
                    continue;
                }
                // A withdrawn choice leaves traces the log does not keep: the board comes back
                // as the rules draw the position, the status history as it was.
                Board expected = g.board;
                expected.StatusHistory = v.board.StatusHistory;
                const Json difference =
                    Json::diff(save::BoardJson(back.g.board), save::BoardJson(expected));
                ASSERT_TRUE(difference.empty()) << difference.dump();
            }
            if (!AutoplayStep(g)) break;
        }
        EXPECT_GT(saves, 100);
    }
}

TEST(HostileSaves, MessagesNameTheKindOfProblem) {
    const std::string good = SaveWhere(3, [](Game& g) { return In(g, state::Turn); });
    TestGame t(3);
    const auto notJson = save::LoadSavedGame(t.g, "{");
    ASSERT_TRUE(notJson);
    EXPECT_EQ(notJson->message, "This file is not a saved Ujo game.");
    EXPECT_EQ(notJson->detail.rfind("the file is not JSON", 0), 0u) << notJson->detail;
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
