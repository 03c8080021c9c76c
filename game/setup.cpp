// Starting a game: confirmation, weights, seating, profiles, suns, history header, track, and the
// reset of the board and the record that hands the first turn out.
#include <array>

#include "game/display.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

namespace {

// Sun sets by player count: set k, slots 4, 3, 2, 1.
constexpr int kSunSets[3][5][4] = {
    {{13, 8, 5, 2}, {12, 9, 6, 3}, {11, 10, 7, 4}, {}, {}},
    {{13, 6, 2, 0}, {12, 7, 3, 0}, {11, 8, 4, 0}, {10, 9, 5, 0}, {}},
    {{16, 7, 2, 0}, {15, 8, 3, 0}, {14, 9, 4, 0}, {13, 10, 5, 0}, {12, 11, 6, 0}},
};

// Pharaoh-valuation rows of the computer profiles, by player count, profiles 2..N.
constexpr float kPharParams[3][4][5] = {
    {{-0.46f, -1.35f, 3.65f, 2.01f, 1.6f}, {-0.47f, -1.35f, 3.55f, 1.96f, 1.56f}},
    {{-0.37f, -1.43f, 3.96f, 1.96f, 1.7f},
     {-0.4f, -1.44f, 3.4f, 2.12f, 1.92f},
     {-0.4f, -1.5f, 3.18f, 1.85f, 1.4f}},
    {{-0.84f, -1.5f, 3.01f, 2.07f, 1.36f},
     {-0.84f, -1.81f, 2.82f, 2.07f, 1.35f},
     {-0.84f, -1.96f, 3.36f, 1.24f, 1.45f},
     {-0.84f, -2.02f, 2.82f, 2.07f, 1.53f}},
};

// A random permutation of lo..lo+n-1 over entries first..first+n-1, each entry drawn again until it
// differs from those before it.
template <class Table>
void DrawPermutation(Game& g, Table& t, int first, int n, int lo) {
    // Rejection sampling: each entry draws uniformly from lo..lo+n-1 with Draw(n, lo) and redraws
    // while the value is already taken. The number of Rnd calls therefore varies from seed to
    // seed, and every later draw depends on it. For example, with n = 3 and lo = 1, draws 2, 2, 3,
    // 1 fill the entries with 2, 3, 1.
    for (int i = first; i < first + n; ++i) {
        bool repeat = true;
        while (repeat) {
            t(i) = static_cast<int16>(g.Rnd.Draw(n, lo));
            repeat = false;
            for (int j = first; j < i; ++j) repeat = repeat || t(j) == t(i);
        }
    }
}

// With three players a single draw gives profile 2 or 3 to player 2, and player 3 takes the other.
// With four or five players, players 2..n get a permutation of profiles 2..n.
void DrawProfiles(Game& g, int n) {
    if (n == 3) {
        g.PharProfile(2) = static_cast<int16>(g.Rnd.Draw(2, 2));
        g.PharProfile(3) = g.PharProfile(2) == 2 ? 3 : 2;
    } else {
        DrawPermutation(g, g.PharProfile, 2, n - 1, 2);
    }
}

}  // namespace

void Start3PGame(Game& g) {
    StartGame(g, 3);
}
void Start4PGame(Game& g) {
    StartGame(g, 4);
}
void Start5PGame(Game& g) {
    StartGame(g, 5);
}

void StartGame(Game& g, int n) {
    // The confirmation is asked only while a game is running, that is when CurPlayer is nonzero.
    // Cancel leaves the record exactly as it was.
    if (g.CurPlayer != 0 &&
        !g.ports->MessageBox("Are you sure you wish to end the current game?", kTitle, true)) {
        return;
    }
    // Tables are reloaded only when the player count differs from that of the weights already
    // loaded.
    if (g.NetPlayers != n) g.seats->LoadTables(g, n);
    g.NumPlayers = static_cast<int16>(n);
    LogGameStart(g);

    Arr<int16, 1, 5> order{};
    // With five players the profiles are drawn before the seating order, otherwise after it.
    // Swapping these changes which game a given seed produces.
    if (n == 5) DrawProfiles(g, n);
    DrawPermutation(g, order, 1, n, 1);
    if (n != 5) DrawProfiles(g, n);

    // Profile p reads row p - 2 of its player count. For example, four players and profile 3 read
    // kPharParams[1][1]. Rows beyond n - 1 are never read.
    for (int profile = 2; profile <= n; ++profile) {
        for (int k = 1; k <= 5; ++k)
            g.PharParams(profile, k) = kPharParams[n - 3][profile - 2][k - 1];
    }

    // order is a permutation of players 1..n. Player order(1) moves first, and player order(k)
    // receives sun set k.
    g.CurPlayer = order(1);
    for (int p = 1; p <= 5; ++p) {
        for (int s = 1; s <= 4; ++s) g.Suns(s, p) = 0;
    }
    // Slot s takes column 4 - s, so slot 4 gets the highest sun of the set. With three players,
    // set 1 puts 13, 8, 5, 2 in slots 4, 3, 2, 1. With four or five players, slot 1 gets 0, which
    // means empty.
    for (int k = 1; k <= n; ++k) {
        for (int s = 4; s >= 1; --s)
            g.Suns(s, order(k)) = static_cast<int16>(kSunSets[n - 3][k - 1][4 - s]);
    }

    static const char* const kCountWord[] = {"Three", "Four", "Five"};
    g.History = std::string(kCountWord[n - 3]) + " Player Ujo Version " + kVersion + "\r\n";
    if (g.EasyModeOn()) g.History += "Easy Mode\r\n";
    g.History += "Game started on " + g.ports->DateText() + " at " + g.ports->TimeText() +
                 "\r\n--------------\r\n\r\n";

    Board& b = g.board;
    // The track holds n + 5 steps: 8, 9 or 10.
    g.UjoTrackLen = static_cast<int16>(n + 5);
    b.UjoTrackLabel.caption = "0 / " + NumText(g.UjoTrackLen);
    b.UjoDot(8).fill = n == 3 ? kBlack : kWhite;
    b.UjoDot(9).fill = n == 3 ? kBlack : n == 4 ? kWindowText : kWhite;
    const bool scores = b.menu.ShowScores.checked;
    // Seats 4 and 5 show their boxes and names only at player counts that include them. Their
    // scores also need Show Scores checked.
    b.Box4.visible = n >= 4;
    b.pName(4).visible = n >= 4;
    b.pScore(4).visible = n >= 4 && scores;
    b.Box5.visible = n == 5;
    b.pName(5).visible = n == 5;
    b.pScore(5).visible = n == 5 && scores;

    startnewgame(g);
}

void startnewgame(Game& g) {
    // GameStarted is skipped when no ports are set.
    if (g.ports) g.ports->GameStarted();
    EnableShowHistory(g);
    EnableTakeBack(g);
    Board& b = g.board;
    for (int i = 0; i <= 9; ++i) b.UjoDot(i).visible = true;
    for (int i = 0; i <= 7; ++i) b.UjoDot(i).fill = kWhite;

    g.Bag = FullBag();

    b.BlockImages(0).tooltip = g.TileTip(24);
    b.SunOnBlockNumber.tooltip = g.TileTip(24);

    b.ButtonBox.visible = true;
    b.TurnMarker.visible = true;
    b.continue_.caption = "Continue";
    b.button1.enabled = false;
    b.button2.enabled = false;
    b.confirm.enabled = false;

    b.TrackBox.visible = true;
    b.EpochLabel.visible = true;
    b.EpochLabel.caption = "Epoch 1";
    b.BlockImages(0).visible = true;
    b.BlockImages(9).visible = true;
    b.SunOnBlockNumber.visible = true;
    b.SunOnBlockNumber.caption = "1";
    b.TrackLabel.visible = true;
    b.UjoTrackLabel.visible = true;

    g.Block.clear();
    b.BlockBox.visible = true;
    if (b.menu.ShowShadow.checked) b.ShadowBack.visible = true;

    // Each seated player shows sun slots from FirstSunSlot(g) to 4, captioned with the values just
    // dealt. Slots 2..4 of unused seats are hidden.
    const int first = FirstSunSlot(g);
    for (int p = 1; p <= 5; ++p) {
        if (p > g.NumPlayers) {
            for (int s = 2; s <= 4; ++s) {
                b.SunNumbers(SNums(p, s)).visible = false;
                b.SunTiles(SNums(p, s)).visible = false;
            }
            continue;
        }
        for (int s = first; s <= 4; ++s) {
            Control& number = b.SunNumbers(SNums(p, s));
            number.visible = true;
            number.caption = NumText(g.Suns(s, p));
            number.fore = kBlack;
            number.tooltip = g.TileTip(24);
            Control& sun = b.SunTiles(SNums(p, s));
            sun.visible = true;
            sun.tooltip = g.TileTip(24);
        }
        // When slot 1 is not in play, its number and picture are hidden for players 1..3.
        if (first == 2 && p <= 3) {
            b.SunNumbers(SNums(p, 1)).visible = false;
            b.SunTiles(SNums(p, 1)).visible = false;
        }
    }

    ClearBlockSlots(g);

    b.Box1.visible = true;
    if (b.menu.ShowShadow.checked) b.ShadowBack.visible = true;
    b.Box2.visible = true;
    b.Box3.visible = true;

    // All 90 tile pictures and their counts are hidden until tiles are won.
    for (int i = 1; i <= 90; ++i) {
        b.tile(i).visible = false;
        b.NumOfTile(i).visible = false;
    }

    // The human's score (seat 1) is shown whatever Show Scores says. Every seated player starts at
    // 10, and unused seats at 0.
    b.pScore(1).visible = true;
    b.pScore(1).caption = "10";
    for (int p = 1; p <= g.NumPlayers; ++p) {
        b.pName(p).visible = true;
        if (b.menu.ShowScores.checked || p == 1) {
            b.pScore(p).visible = true;
            b.pScore(p).caption = "10";
        } else {
            b.pScore(p).visible = false;
        }
        g.Score(p) = 10;
    }
    for (int p = g.NumPlayers + 1; p <= 5; ++p) g.Score(p) = 0;

    g.Epoch = 1;
    g.Tiles.fill(0);
    g.SunOnBlock = 1;
    g.UjoCount = 0;
    g.Bid.fill(0);
    g.VoluntaryCall = kFalse;
    g.DiscardsOwed.fill(0);
    g.DiscardList.fill(0);
    g.DiscardAfterGod = kFalse;
    g.GodPick = 0;

    // This assignment replaces the status history text, so each game's history begins with this
    // line.
    b.StatusHistory.caption =
        g.ports->TimeText() + ": New" + Str(g.NumPlayers) + "-player game started.";

    // Player 1 is the human: when seated first, the game waits in the Turn state. Otherwise the
    // computer player's turn runs at once and carries the game on.
    if (g.CurPlayer == 1) {
        g.GameState = state::Turn;
        SetGameState(g);
    } else {
        g.seats->TakeTurn(g);
    }
}

}  // namespace ujo
