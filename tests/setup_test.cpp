/*
 * Checks that starting a game deals seats, computer profiles and sun sets in the order the seeded
 * generator dictates. It also checks that the Ujo track and board rows match the player count,
 * that the history header and status lines are written, that weights reload only when the count
 * changes, and that a running game is abandoned only after confirmation. ExpectedDeal replays the
 * set-up's draws with its own Random, so each test compares the game against that replay or
 * against literal seed-1 deals. TestGame supplies the game and its ports, and tests set the ports'
 * date, time and message-box answers before calling StartGame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "test_support.h"

namespace ujo {
namespace {

using testing::TestGame;

// The seat order and profiles a seed must give, drawn here in the order the set-up draws them:
// seating then profiles with three or four players, profiles then seating with five.
struct Deal {
    std::vector<int> order;     // order[k - 1] receives sun set k
    std::vector<int> profiles;  // profiles of players 2..N
};

// Draws from r.Draw(n, lo) until count distinct values are collected, keeping them in draw order.
// A repeat is thrown away and drawn again, but it still advances r, so the replay must make
// exactly the same calls as the set-up to stay in step with it.
std::vector<int> DrawDistinct(Random& r, int count, int n, int lo) {
    std::vector<int> out;
    while (static_cast<int>(out.size()) < count) {
        int v;
        do {
            v = r.Draw(n, lo);
        } while (std::find(out.begin(), out.end(), v) != out.end());
        out.push_back(v);
    }
    return out;
}

// Seeds a fresh generator like the game's and repeats the set-up's draws. With five players the
// profiles are drawn first and the seating second; with three or four the seating comes first.
Deal ExpectedDeal(std::uint64_t seed, int n) {
    Random r;
    r.Seed(seed);
    Deal d;
    auto profiles = [&] {
        // With three players only one profile is drawn, and the other player takes whichever of 2
        // and 3 is left. A draw of 2 gives {2, 3}, and a draw of 3 gives {3, 2}.
        if (n == 3) {
            const int p2 = r.Draw(2, 2);
            d.profiles = {p2, p2 == 2 ? 3 : 2};
        } else {
            // Four or five players draw n - 1 distinct profiles, one for each computer player,
            // from Draw(n - 1, 2).
            d.profiles = DrawDistinct(r, n - 1, n - 1, 2);
        }
    };
    if (n == 5) profiles();
    d.order = DrawDistinct(r, n, n, 1);
    if (n != 5) profiles();
    return d;
}

// Sun values indexed [n - 3][k - 1], listed from slot 4 down to slot 1. A trailing 0 marks slot 1
// left empty with four or five players. For example, four-player set 1 holds 13, 6 and 2 in slots
// 4, 3 and 2. The three-player table's fourth and fifth rows are left zero.
constexpr int kSets[3][5][4] = {
    {{13, 8, 5, 2}, {12, 9, 6, 3}, {11, 10, 7, 4}},
    {{13, 6, 2, 0}, {12, 7, 3, 0}, {11, 8, 4, 0}, {10, 9, 5, 0}},
    {{16, 7, 2, 0}, {15, 8, 3, 0}, {14, 9, 4, 0}, {13, 10, 5, 0}, {12, 11, 6, 0}},
};

TEST(Setup, SeatsProfilesAndSunsFollowTheDrawOrder) {
    for (int n = 3; n <= 5; ++n) {
        for (std::uint64_t seed : {1u, 2u, 7u, 42u, 1234u}) {
            // Names the player count and seed in any failure, since the same checks run fifteen
            // times.
            SCOPED_TRACE(::testing::Message() << n << " players, seed " << seed);
            TestGame t(seed);
            StartGame(t.g, n);
            const Deal d = ExpectedDeal(seed, n);
            EXPECT_EQ(t.g.NumPlayers, n);
            EXPECT_EQ(t.g.CurPlayer, d.order[0]);  // the holder of sun set 1 moves first
            for (int p = 2; p <= n; ++p) EXPECT_EQ(t.g.PharProfile(p), d.profiles[p - 2]);
            for (int k = 1; k <= n; ++k) {
                for (int s = 1; s <= 4; ++s) {
                    // kSets lists slot 4 first, so slot s reads entry 4 - s: slot 4 reads index 0
                    // and slot 1 reads index 3.
                    EXPECT_EQ(t.g.Suns(s, d.order[k - 1]), kSets[n - 3][k - 1][4 - s]);
                }
            }
            // Seats beyond the player count must hold no suns at all.
            for (int p = n + 1; p <= 5; ++p) {
                for (int s = 1; s <= 4; ++s) EXPECT_EQ(t.g.Suns(s, p), 0);
            }
            // The track is five longer than the player count, giving 8, 9 or 10, which matches the
            // track labels checked further down.
            EXPECT_EQ(t.g.UjoTrackLen, n + 5);
            // Player 1 keeps profile 1 whatever the seed.
            EXPECT_EQ(t.g.PharProfile(1), 1);
        }
    }
}

// Literal deals for seed 1, so that a change of generator or of draw order shows at once.
TEST(Setup, SeedOneDealsLiterally) {
    struct Case {
        int n;
        std::vector<int> order;
        std::vector<int> profiles;
    };
    // These literals are seed 1's draws, written out so that the replay itself is pinned down.
    const Case cases[] = {
        {3, {3, 1, 2}, {3, 2}},
        {4, {4, 1, 2, 3}, {4, 2, 3}},
        {5, {5, 2, 4, 1, 3}, {5, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const Deal d = ExpectedDeal(1, c.n);
        EXPECT_EQ(d.order, c.order);
        EXPECT_EQ(d.profiles, c.profiles);
        // The same literals are checked against the game, so the replay and the set-up cannot
        // change together without a test failing.
        TestGame t(1);
        StartGame(t.g, c.n);
        EXPECT_EQ(t.g.CurPlayer, c.order[0]);
        for (int p = 2; p <= c.n; ++p) EXPECT_EQ(t.g.PharProfile(p), c.profiles[p - 2]);
    }
}

// Seeds with which the human moves first, so that no computer turn changes the fresh board.
constexpr std::uint64_t kHumanFirst[] = {9, 9, 7};  // three, four, five players

TEST(Setup, SunSetsProfilesTrackAndHeader) {
    TestGame t(kHumanFirst[1]);
    // The ports supply the date and time that appear in the header and in each status line.
    t.ports.date = "12/24/2026";
    t.ports.time = "08:15:02 PM";
    StartGame(t.g, 4);
    Game& g = t.g;
    // The header is four CRLF-ended lines: the title, the start stamp, a rule, and one blank line.
    EXPECT_EQ(g.History,
              "Four Player Ujo Version 1.2.0\r\nGame started on 12/24/2026 at 08:15:02 PM\r\n"
              "--------------\r\n\r\n");
    EXPECT_EQ(g.board.UjoTrackLabel.caption, "0 / 9");
    // With four players dots 8 and 9 take the fills listed for four players in the next test.
    EXPECT_EQ(g.board.UjoDot(8).fill, kWhite);
    EXPECT_EQ(g.board.UjoDot(9).fill, kWindowText);
    EXPECT_TRUE(g.board.Box4.visible);
    EXPECT_FALSE(g.board.Box5.visible);
    EXPECT_EQ(g.board.StatusHistory.caption,
              "08:15:02 PM: New 4-player game started.\r\n"
              "08:15:02 PM: You may choose to draw a tile or call Ujo.");
    for (int p = 2; p <= 4; ++p) {
        for (int k = 1; k <= 5; ++k) {
            // Parameters follow each computer's profile: profile q reads row q - 2, so these rows
            // cover profiles 2 to 4.
            const float rows[3][5] = {{-0.37f, -1.43f, 3.96f, 1.96f, 1.7f},
                                      {-0.4f, -1.44f, 3.4f, 2.12f, 1.92f},
                                      {-0.4f, -1.5f, 3.18f, 1.85f, 1.4f}};
            EXPECT_EQ(g.PharParams(g.PharProfile(p), k), rows[g.PharProfile(p) - 2][k - 1]);
        }
    }
    // The holder of 13 moves first; with four players slot 1 is empty for everyone.
    EXPECT_EQ(g.Suns(4, g.CurPlayer), 13);
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(g.Suns(1, p), 0);
}

TEST(Setup, RowsAndTrackByPlayerCount) {
    struct Case {
        int n;
        const char* track;
        Color dot8, dot9;
        bool box4, box5;
    };
    const Case cases[] = {{3, "0 / 8", kBlack, kBlack, false, false},
                          {4, "0 / 9", kWhite, kWindowText, true, false},
                          {5, "0 / 10", kWhite, kWhite, true, true}};
    for (const Case& c : cases) {
        // Each seed in kHumanFirst gives the human the first move. The ASSERT confirms this before
        // anything on the board is compared.
        TestGame t(kHumanFirst[c.n - 3]);
        StartGame(t.g, c.n);
        ASSERT_EQ(t.g.CurPlayer, 1);
        const Board& b = t.g.board;
        EXPECT_EQ(b.UjoTrackLabel.caption, c.track);
        EXPECT_EQ(b.UjoDot(8).fill, c.dot8);
        EXPECT_EQ(b.UjoDot(9).fill, c.dot9);
        EXPECT_EQ(b.Box4.visible, c.box4);
        EXPECT_EQ(b.pName(4).visible, c.box4);
        EXPECT_EQ(b.Box5.visible, c.box5);
        EXPECT_EQ(b.pScore(5).visible, c.box5);
        // Slot 1 carries a sun only with three players.
        EXPECT_EQ(b.SunTiles(SNums(1, 1)).visible, c.n == 3);
        // Player 2's slot-4 sun is shown through NumText of the value Suns holds.
        EXPECT_EQ(b.SunNumbers(SNums(2, 4)).caption, NumText(t.g.Suns(4, 2)));
        // Every seated player starts with a score of 10, and each empty seat keeps 0.
        for (int p = 1; p <= 5; ++p) EXPECT_EQ(t.g.Score(p), p <= c.n ? 10 : 0);
    }
}

TEST(Setup, EasyModeHeaderHasFiveLines) {
    TestGame t(9);
    MenuClick(t.g, "EasyMode");
    StartGame(t.g, 4);
    // Easy Mode adds its own line after the title. The stamp here comes from the ports' default
    // date and time.
    EXPECT_EQ(t.g.History,
              "Four Player Ujo Version 1.2.0\r\nEasy Mode\r\nGame started on 1/1/2026 at 12:00:00 "
              "PM\r\n--------------\r\n\r\n");
}

TEST(Setup, HiddenScoresShowOnlyTheHumans) {
    TestGame t(4);
    // The ShowScores click is made before the start, and afterwards only player 1's score is
    // visible.
    MenuClick(t.g, "ShowScores");
    StartGame(t.g, 5);
    EXPECT_TRUE(t.g.board.pScore(1).visible);
    for (int p = 2; p <= 5; ++p) EXPECT_FALSE(t.g.board.pScore(p).visible);
}

TEST(Setup, WeightsLoadOnlyWhenTheCountChanges) {
    TestGame t(2);
    StartGame(t.g, 4);
    EXPECT_EQ(t.g.NetPlayers, 4);
    // A marker value that a reload of the weights would overwrite.
    t.g.LotWeights(5) = 99.0f;  // a load would overwrite it
    // CurPlayer is cleared before each restart; the abandon test below sets it nonzero to get the
    // confirmation prompt.
    t.g.CurPlayer = 0;
    StartGame(t.g, 4);
    // Restarting with the same count leaves the weights untouched.
    EXPECT_EQ(t.g.LotWeights(5), 99.0f);
    t.g.CurPlayer = 0;
    StartGame(t.g, 3);
    // A different count changes NetPlayers to match.
    EXPECT_EQ(t.g.NetPlayers, 3);
}

TEST(Setup, NewGameAbandonsARunningOneOnlyAfterOk) {
    TestGame t(11);
    StartGame(t.g, 3);
    // Fills per-game state with nonzero values so that the test can see which of them a confirmed
    // restart clears.
    t.g.CurPlayer = 1;
    t.g.GameState = 5;
    t.g.Bid(2) = 9;
    t.g.DiscardsOwed(1) = 2;
    t.g.GodPick = 7;
    t.g.VoluntaryCall = kTrue;

    // The first answer cancels, so the player count, game state and bid must all stay as they
    // were.
    t.ports.answers = {false};
    StartGame(t.g, 5);
    // Exactly one box is shown, and it is an OK/Cancel question.
    ASSERT_EQ(t.ports.boxes.size(), 1u);
    EXPECT_EQ(t.ports.boxes[0].text, "Are you sure you wish to end the current game?");
    EXPECT_EQ(t.ports.boxes[0].title, "Ujo");
    EXPECT_TRUE(t.ports.boxes[0].okCancel);
    EXPECT_EQ(t.g.NumPlayers, 3);
    EXPECT_EQ(t.g.GameState, 5);
    EXPECT_EQ(t.g.Bid(2), 9);

    // Confirming starts the new game, clears the bids, owed discards, God pick and voluntary call,
    // and puts Epoch back to 1.
    t.ports.answers = {true};
    StartGame(t.g, 5);
    EXPECT_EQ(t.g.NumPlayers, 5);
    EXPECT_EQ(t.g.Bid(2), 0);
    EXPECT_EQ(t.g.DiscardsOwed(1), 0);
    EXPECT_EQ(t.g.GodPick, 0);
    EXPECT_EQ(t.g.VoluntaryCall, kFalse);
    EXPECT_EQ(t.g.Epoch, 1);
}

TEST(Setup, ThreePlayerProfilesAreTwoAndThree) {
    // For each of 20 seeds, the two computer profiles must be 2 and 3 in some order: they sum to 5
    // and differ.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        TestGame t(seed);
        StartGame(t.g, 3);
        EXPECT_EQ(t.g.PharProfile(2) + t.g.PharProfile(3), 5);
        EXPECT_NE(t.g.PharProfile(2), t.g.PharProfile(3));
    }
}

}  // namespace
}  // namespace ujo
