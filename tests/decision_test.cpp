#include "ai/decision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <thread>

#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/expert.h"
#include "ai/search.h"
#include "ai/weight_set.h"
#include "game/facts.h"
#include "game/lot.h"
#include "game/rules.h"
#include "game/states.h"
#include "save/record_json.h"
#include "test_support.h"
#include "tools/common/headless_game.h"
#include "tools/common/opening_bids.h"

namespace ujo {
namespace {

using testing::TestGame;

// Carries out a decision by clicking the board's controls as a player would.
void ClickDecision(Game& g, const Decision& d) {
    switch (d.kind) {
        case DecisionKind::Draw:
        case DecisionKind::Call:
            ClickControl(g, d.kind == DecisionKind::Draw ? "button1" : "button2");
            if (g.GameState == state::ConfirmTurn) ClickControl(g, "confirm");
            break;
        case DecisionKind::GodExchange:
            DblClickControl(g, "tile", kGod);
            DblClickControl(g, "BlockImages",
                            static_cast<int>(g.Block.find(LetterOfType(d.type))) + 1);
            ClickControl(g, "confirm");
            break;
        case DecisionKind::Pass:
            if (g.GameState == state::ConfirmBid) ClickControl(g, "button1");
            ClickControl(g, "button1");
            if (g.GameState == state::ConfirmBid || g.GameState == state::AfterGod)
                ClickControl(g, "confirm");
            break;
        case DecisionKind::Bid:
            for (int s = 1; s <= 4; ++s) {
                if (g.Suns(s, 1) == d.sun) DblClickControl(g, "SunNumbers", s);
            }
            if (g.GameState == state::ConfirmBid) ClickControl(g, "confirm");
            break;
        case DecisionKind::Discard:
            for (int i = 0; i < d.discardCount; ++i) {
                DblClickControl(g, "tile", d.discards[static_cast<std::size_t>(i)]);
            }
            ClickControl(g, "confirm");
            break;
    }
}

std::vector<Decision> ClickableDecisions(const Game& g) {
    std::vector<Decision> out;
    const Board& b = g.board;
    auto add = [&](DecisionKind kind, int type = 0, int sun = 0) {
        Decision d;
        d.kind = kind;
        d.type = type;
        d.sun = sun;
        out.push_back(d);
    };
    const int state = g.GameState;
    if (state == state::Turn || state == state::ConfirmTurn || state == state::AfterGod) {
        if (state != state::AfterGod && b.button1.visible && b.button1.enabled) {
            add(DecisionKind::Draw);
        }
        if (state != state::AfterGod && b.button2.visible && b.button2.enabled) {
            add(DecisionKind::Call);
        }
        if (state == state::AfterGod) add(DecisionKind::Pass);
        // A God is offered when double-clicking it opens the choice, and a block tile counts
        // when choosing it readies the exchange; each kind of tile once.
        std::string seen;
        for (std::size_t i = 0; i < g.Block.size(); ++i) {
            if (seen.find(g.Block[i]) != std::string::npos) continue;
            seen += g.Block[i];
            Game c = g;
            DblClickControl(c, "tile", kGod);
            if (c.GameState != state::GodPick && c.GameState != state::AfterGod) break;
            DblClickControl(c, "BlockImages", static_cast<int>(i) + 1);
            if (c.GodPick != 0) add(DecisionKind::GodExchange, TypeOfLetter(g.Block[i]));
        }
    } else if (state == state::Auction) {
        if (b.button1.visible && b.button1.enabled) add(DecisionKind::Pass);
        for (int s = 1; s <= 4; ++s) {
            Game c = g;
            testing::RecordingPorts quiet;
            c.ports = &quiet;
            DblClickControl(c, "SunNumbers", s);
            if (c.GameState == state::ConfirmBid) add(DecisionKind::Bid, 0, g.Suns(s, 1));
        }
    }
    return out;
}

// The decisions of seeded games at every point where the human decides, with the kinds of
// positions each game passed through.
struct Visit {
    int turns = 0, gods = 0, afterGod = 0, auctions = 0, mustBid = 0, discards = 0;
};

template <class Check>
Visit VisitDecisions(int players, int games, Check check) {
    Visit v;
    for (int seed = 1; seed <= games; ++seed) {
        TestGame t(static_cast<std::uint64_t>(seed));
        StartGame(t.g, players);
        for (int step = 0; step < 5000 && t.g.GameState != state::GameOver; ++step) {
            const Game& g = t.g;
            const int s = g.GameState;
            if (s == state::Turn) {
                ++v.turns;
                if (g.Tiles(kGod, 1) > 0 && !g.Block.empty()) ++v.gods;
            }
            if (s == state::AfterGod) ++v.afterGod;
            if (s == state::Auction) {
                ++v.auctions;
                if (!g.board.button1.enabled) ++v.mustBid;
            }
            if (s == state::Discard) ++v.discards;
            if (!HumanDecisions(g).empty()) check(g);
            // Now and then the human spends one of two Gods, so that the choice after an exchange
            // is met too.
            if (s == state::Turn && g.Tiles(kGod, 1) > 0 && !g.Block.empty() && step % 3 == 0) {
                t.g.Tiles(kGod, 1) = 2;
                const auto options = HumanDecisions(g);
                const auto god = std::find_if(options.begin(), options.end(), [](auto& d) {
                    return d.kind == DecisionKind::GodExchange;
                });
                if (god != options.end() && ApplyHumanDecision(t.g, *god)) continue;
            }
            AutoplayStep(t.g);
        }
    }
    return v;
}

TEST(Decisions, ListExactlyWhatTheControlsAllow) {
    for (int players = 3; players <= 5; ++players) {
        const Visit v = VisitDecisions(players, 6, [](const Game& g) {
            if (g.GameState == state::Discard) return;  // below
            std::vector<Decision> listed = HumanDecisions(g);
            const std::vector<Decision> clickable = ClickableDecisions(g);
            ASSERT_EQ(listed.size(), clickable.size()) << "state " << g.GameState;
            for (const Decision& d : clickable) {
                EXPECT_NE(std::find(listed.begin(), listed.end(), d), listed.end())
                    << "state " << g.GameState << ": " << DescribeDecision(g, d);
            }
        });
        // The games met every kind of position the list covers.
        EXPECT_GT(v.turns, 0);
        EXPECT_GT(v.gods, 0) << players;
        EXPECT_GT(v.afterGod + v.auctions, 0);
    }
}

TEST(Decisions, ApplyingEqualsClicking) {
    Visit seen;
    for (int players = 3; players <= 5; ++players) {
        const Visit v = VisitDecisions(players, 5, [](const Game& g) {
            for (const Decision& d : HumanDecisions(g)) {
                Game api = g, clicked = g;
                ASSERT_TRUE(ApplyHumanDecision(api, d));
                ClickDecision(clicked, d);
                EXPECT_EQ(save::RecordJson(api), save::RecordJson(clicked))
                    << "state " << g.GameState << ": " << DescribeDecision(g, d);
            }
        });
        seen.discards += v.discards;
        seen.mustBid += v.mustBid;
        seen.afterGod += v.afterGod;
    }
    EXPECT_GT(seen.discards, 0);
    EXPECT_GT(seen.mustBid, 0);
    EXPECT_GT(seen.afterGod, 0);
}

TEST(Decisions, DiscardSetsAreEveryWayToPayWhatIsOwed) {
    TestGame t(3);
    StartGame(t.g, 3);
    Game& g = t.g;
    g.GameState = state::Discard;
    g.Tiles.fill(0);
    g.Tiles(5, 1) = 2;   // two of one civilization
    g.Tiles(6, 1) = 1;   // one of another
    g.Tiles(12, 1) = 1;  // a monument
    g.DiscardsOwed(1) = 2;
    g.DiscardsOwed(2) = 1;
    const std::vector<Decision> sets = HumanDecisions(g);
    std::vector<std::string> texts;
    for (const Decision& d : sets) texts.push_back(DescribeDecision(g, d));
    const std::string a = g.TileName(5), b = g.TileName(6), m = g.TileName(12);
    EXPECT_EQ(texts, (std::vector<std::string>{"Discard " + a + ", " + a + ", " + m,
                                               "Discard " + a + ", " + b + ", " + m}));
    // A decision that is not on the list is refused and changes nothing.
    Decision wrong = sets[0];
    wrong.discards[2] = 13;
    Game before = g;
    EXPECT_FALSE(ApplyHumanDecision(g, wrong));
    EXPECT_EQ(save::RecordJson(g), save::RecordJson(before));
}

// Lots that a computer player won and must pay Unrest or Earthquake for, taken from seeded games
// of 3, 4 and 5 players, each just before the winner takes it.
std::vector<Game> ComputerDiscardLots(QuietPorts& ports) {
    std::vector<Game> lots;
    for (std::uint64_t seed = 1; lots.size() < 9 && seed < 200; ++seed) {
        Game g;
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, seed);
        StartGame(g, 3 + static_cast<int>(seed % 3));
        for (int step = 0; step < 4000 && g.GameState != state::GameOver; ++step) {
            if (g.GameState == state::AuctionOver && g.Winner > 1) {
                Game probe = g;
                const OwedDiscards owed = TakeLotTiles(probe);
                if (owed.civ + owed.mon > 0) {
                    lots.push_back(g);
                    break;
                }
            }
            AutoplayStep(g);
        }
    }
    return lots;
}

// The lot's taking split at the discards: every listed set pays exactly what is owed, the rules'
// set is among them, and carrying it out through the decision gives the game the rules give.
TEST(Decisions, AComputerWinnersDiscardsAreListedAndApplyAsTheRules) {
    QuietPorts ports;
    const std::vector<Game> lots = ComputerDiscardLots(ports);
    ASSERT_GE(lots.size(), 6u);
    for (const Game& lot : lots) {
        Game byRules = lot;
        continue_Click(byRules);

        Game split = lot;
        const int w = split.Winner;
        const OwedDiscards owed = TakeLotTiles(split);
        const std::vector<Decision> sets = ComputerDiscardDecisions(split, w, owed.civ, owed.mon);
        const Decision rule = DiscardSet(RuleDiscardPicks(split, w, owed.civ, owed.mon));
        ASSERT_FALSE(sets.empty());
        EXPECT_NE(std::find(sets.begin(), sets.end(), rule), sets.end());
        for (const Decision& d : sets) {
            EXPECT_EQ(d.discardCount, owed.civ + owed.mon);
            int civ = 0;
            for (int i = 0; i < d.discardCount; ++i)
                civ += IsCivilization(d.discards[static_cast<std::size_t>(i)]) ? 1 : 0;
            EXPECT_EQ(civ, owed.civ);
        }
        ApplyDecision(split, DecisionPoint::ComputerDiscard, w, rule);
        EXPECT_EQ(save::RecordJson(split), save::RecordJson(byRules));
    }
}

// The human's discards in a seeded game, his monuments made five of one kind and one of another
// with one monument owed: giving up the single costs a point of kinds, breaking the five costs the
// five points a set of five has over four.
Game MonumentDiscard(QuietPorts& ports) {
    for (std::uint64_t seed = 1; seed < 400; ++seed) {
        Game g;
        g.ports = &ports;
        g.seats = &BuiltInPlayers();
        StartUp(g, nullptr, seed);
        StartGame(g, 3);
        for (int step = 0; step < 4000 && g.GameState != state::GameOver; ++step) {
            if (g.GameState == state::Discard && g.Epoch >= 2) {
                for (int t = kObelisk; t <= kStatues; ++t) g.Tiles(t, 1) = 0;
                g.Tiles(kObelisk, 1) = 5;
                g.Tiles(kObelisk + 1, 1) = 1;
                g.DiscardsOwed(1) = 0;
                g.DiscardsOwed(2) = 1;
                return g;
            }
            AutoplayStep(g);
        }
    }
    ADD_FAILURE() << "no discard of the human found";
    return {};
}

// The expert's discard choice finds the plainly better set whether the screening alone decides
// (a narrow closeness) or the full search among the close sets does (a wide one); the rules' set,
// listed first, is the worse one here.
TEST(Expert, DiscardChoiceTakesThePlainlyBetterSet) {
    QuietPorts ports;
    const Game g = MonumentDiscard(ports);
    std::vector<Decision> options = HumanDecisions(g);
    ASSERT_EQ(options.size(), 2u);
    ASSERT_EQ(options[0].discards[0], kObelisk);
    const auto before = save::RecordJson(g);
    for (const double closeness : {0.5, 20.0}) {
        SCOPED_TRACE(closeness);
        ExpertSettings s;
        s.rollouts = 48;
        s.threads = 1;
        s.timeCapSeconds = 1e9;
        s.closeMargin = closeness;
        int searches = 0;
        s.searched = [&](double) { ++searches; };
        const Decision d = ChooseDiscards(g, DecisionPoint::Human, 1, options, 3, s);
        EXPECT_EQ(d, options[1]);
        EXPECT_EQ(searches, 1);
    }
    EXPECT_EQ(save::RecordJson(g), before);
}

// An auction of the second epoch in which the human has a choice of suns, its lot made of
// disasters only: any sun he gives for it buys him losses, so passing is plainly best.
Game DisasterAuction(testing::RecordingPorts& ports) {
    Game g;
    g.ports = &ports;
    g.seats = &BuiltInPlayers();
    StartUp(g, nullptr, 12);
    StartGame(g, 3);
    for (int step = 0; step < 4000; ++step) {
        if (g.Epoch >= 2 && g.GameState == state::Auction && HumanDecisions(g).size() > 2) break;
        AutoplayStep(g);
    }
    EXPECT_EQ(g.GameState, state::Auction);
    g.Block = "TTUUVVWW";
    return g;
}

TEST(Search, PicksThePlainlyBestOption) {
    testing::RecordingPorts ports;
    const Game g = DisasterAuction(ports);
    const std::vector<Decision> options = HumanDecisions(g);
    ASSERT_GE(options.size(), 2u);
    ASSERT_EQ(options.front().kind, DecisionKind::Pass);
    SearchBudget budget;
    budget.rollouts = 24;
    const SearchResult r = ScoreOptions(g, DecisionPoint::Human, 1, options, 5, budget);
    ASSERT_EQ(r.options.size(), options.size());
    EXPECT_EQ(r.best, 0);
    EXPECT_FALSE(r.cancelled || r.timedOut);
    for (std::size_t i = 1; i < r.options.size(); ++i) {
        EXPECT_EQ(r.options[i].rollouts, 24);
        EXPECT_GT(r.options[0].mean - r.options[i].mean,
                  2 * std::hypot(r.options[0].se, r.options[i].se));
    }
}

TEST(Search, LeavesTheGameAloneAndRepeatsOnAnyThreadCount) {
    testing::RecordingPorts ports;
    const Game g = DisasterAuction(ports);
    const auto before = save::RecordJson(g);
    const std::uint64_t draws = g.Rnd.State();
    const std::vector<Decision> options = HumanDecisions(g);
    SearchBudget one;
    one.rollouts = 10;
    one.threads = 1;
    SearchBudget two = one;
    two.threads = 2;
    const SearchResult a = ScoreOptions(g, DecisionPoint::Human, 1, options, 9, one);
    const SearchResult b = ScoreOptions(g, DecisionPoint::Human, 1, options, 9, two);
    EXPECT_EQ(g.Rnd.State(), draws);
    EXPECT_EQ(save::RecordJson(g), before);
    ASSERT_EQ(a.options.size(), b.options.size());
    for (std::size_t i = 0; i < a.options.size(); ++i) {
        EXPECT_EQ(a.options[i].mean, b.options[i].mean);
        EXPECT_EQ(a.options[i].se, b.options[i].se);
    }
    // Another seed meets other draws.
    const SearchResult c = ScoreOptions(g, DecisionPoint::Human, 1, options, 10, one);
    ASSERT_GE(c.options.size(), 2u);
    EXPECT_NE(a.options[1].mean, c.options[1].mean);
}

TEST(Search, CancellingStopsBetweenRollouts) {
    testing::RecordingPorts ports;
    const Game g = DisasterAuction(ports);
    const std::vector<Decision> options = HumanDecisions(g);
    SearchBudget budget;
    budget.rollouts = 1000000;
    budget.timeCapSeconds = 600;
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    SearchResult r;
    std::thread search([&] {
        r = ScoreOptions(g, DecisionPoint::Human, 1, options, 1, budget, &cancel,
                         [&](int finished, int) { done = finished; });
    });
    while (done.load() < 8) std::this_thread::yield();
    cancel = true;
    search.join();
    EXPECT_TRUE(r.cancelled);
    ASSERT_FALSE(r.options.empty());
    // Every option keeps the same, completed rollouts.
    for (const OptionScore& o : r.options) {
        EXPECT_EQ(o.rollouts, r.options.front().rollouts);
        EXPECT_LT(o.rollouts, 1000000);
    }
}

// A bid's options' rollouts meet once the auction is over, and one that finds the game as an
// earlier option's left it takes that rollout's result: every option still scores, rollout by
// rollout and bit for bit, what its rollouts played out alone give. Both bidders: the human (in
// Analyse Position and the review) and a computer player (Expert Opponents).
TEST(Search, MeetingRolloutsScoreAsEachPlayedAlone) {
    struct Bid {
        Game g;
        DecisionPoint point;
        int seat;
        std::vector<Decision> options;
    };
    for (const int players : {3, 5}) {
        SCOPED_TRACE(players);
        HeadlessGame headless(31);
        Game& g = headless.g;
        OpeningBidWatch watch;
        g.seats = &watch;
        StartGame(g, players);
        std::vector<Bid> bids;
        for (int step = 0; step < 4000 && bids.size() < 4 && AutoplayStep(g); ++step) {
            if (g.GameState == state::Auction && HumanDecisions(g).size() > 2)
                bids.push_back({g, DecisionPoint::Human, 1, HumanDecisions(g)});
        }
        ASSERT_EQ(bids.size(), 4u);
        int computers = 0;
        for (const Game& at : watch.positions) {
            for (int p = 2; p <= players && computers < 4; ++p) {
                std::vector<Decision> options = ComputerBidDecisions(at, p);
                if (options.size() < 3) continue;
                bids.push_back({at, DecisionPoint::ComputerBid, p, std::move(options)});
                ++computers;
                break;
            }
        }
        ASSERT_EQ(computers, 4);
        for (const Bid& bid : bids) {
            SearchBudget budget;
            budget.rollouts = 6;
            budget.timeCapSeconds = 1e9;
            const SearchResult r =
                ScoreOptions(bid.g, bid.point, bid.seat, bid.options, 17, budget);
            ASSERT_EQ(r.options.size(), bid.options.size());
            for (std::size_t i = 0; i < bid.options.size(); ++i) {
                ASSERT_EQ(r.options[i].rollouts, budget.rollouts);
                for (int k = 0; k < budget.rollouts; ++k) {
                    Game copy = RolloutStart(bid.g);
                    const double alone =
                        PlayRollout(copy, bid.point, bid.seat, bid.options[i],
                                    MixSeed(17, static_cast<std::uint64_t>(k)), budget);
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.options[i].values[k]),
                              std::bit_cast<std::uint64_t>(alone))
                        << "seat " << bid.seat << ", option " << i << ", rollout " << k;
                }
            }
        }
    }
}

// Expert games: the same seed plays the same game on one thread or two, the option off plays as
// the rules alone, and the searched game differs from it somewhere.
std::string PlayExpert(int players, std::uint64_t seed, bool expert, int threads) {
    HeadlessGame headless(seed);
    Game& g = headless.g;
    ExpertSettings settings;
    settings.rollouts = 6;
    settings.threads = threads;
    settings.timeCapSeconds = 1e9;
    g.expertOpponents = expert;
    const ComputerPlayers searchers(nullptr, &settings);
    g.seats = &searchers;
    StartGame(g, players);
    EXPECT_TRUE(AutoplayGame(g));
    return g.History;
}

TEST(Expert, RepeatsOnAnyThreadCountAndChangesPlay) {
    for (int players : {3, 5}) {
        const std::string one = PlayExpert(players, 21, true, 1);
        EXPECT_EQ(one, PlayExpert(players, 21, true, 2));
        EXPECT_NE(one, PlayExpert(players, 21, false, 1));
    }
}

}  // namespace
}  // namespace ujo
