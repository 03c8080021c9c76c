// The end of an epoch and the start of the next.
#include <algorithm>
#include <cstdlib>

#include "game/display.h"
#include "game/rules.h"
#include "game/states.h"

namespace ujo {

// Score captions show the full score for player 1, with Display Scores, or in the last epoch;
// otherwise they show the epoch's change in brackets, such as "[12]", and that label is made
// visible.
void EpochIsOver(Game& g) {
    CalculateScores(g, g.Epoch);
    Board& b = g.board;
    for (int i = 1; i <= g.NumPlayers; ++i) {
        if (b.menu.ShowScores.checked || i == 1 || g.Epoch == 3) {
            b.pScore(i).caption = NumText(g.Score(i));
        } else {
            b.pScore(i).caption = "[" + NumText(g.ScoreChange(i)) + "]";
            b.pScore(i).visible = true;
        }
    }
    // Holdings of kFlood through kGold are zeroed after epochs 1 and 2 only; after the third they
    // stay.
    if (g.Epoch < 3) {
        for (int p = 1; p <= g.NumPlayers; ++p) {
            for (int t = kFlood; t <= kGold; ++t) g.Tiles(t, p) = 0;
        }
    }
    g.GameState = state::EpochOver;
    SetGameState(g);
}

// Turning every sun face up with abs and then sorting puts each player's highest sun in slot 4.
void NewEpoch(Game& g) {
    Board& b = g.board;
    int maxSun = 0;
    for (int p = 1; p <= g.NumPlayers; ++p) {
        for (int s = 1; s <= 4; ++s) {
            g.Suns(s, p) = static_cast<int16>(std::abs(g.Suns(s, p)));
            maxSun = std::max<int>(maxSun, g.Suns(s, p));
        }
    }
    for (int p = 1; p <= g.NumPlayers; ++p) SortSuns(g, p);
    RedrawSunLabels(g);  // every sun is face up now: all numbers show, in black
    if (!b.menu.ShowScores.checked) {
        for (int p = 2; p <= g.NumPlayers; ++p) b.pScore(p).visible = false;
    }
    for (int p = 1; p <= g.NumPlayers; ++p) {
        for (int t = kFlood; t <= kGold; ++t) {
            b.tile(TNums(p, t)).visible = false;
            b.NumOfTile(TNums(p, t)).visible = false;
        }
    }
    g.Block.clear();
    ClearBlockSlots(g);
    for (int p = 1; p <= g.NumPlayers; ++p) {
        // The player whose slot 4 holds the overall highest sun starts; on a tie the later player
        // in seat order wins, because the loop overwrites.
        if (g.Suns(4, p) == maxSun) g.CurPlayer = static_cast<int16>(p);
    }
    g.Epoch = static_cast<int16>(g.Epoch + 1);
    g.UjoCount = 0;
    b.UjoTrackLabel.caption = "0 /" + Str(g.UjoTrackLen);
    for (int i = 0; i <= 7; ++i) b.UjoDot(i).fill = kWhite;
    // Dots 8 and 9 are reset only when the track is that long.
    if (g.UjoTrackLen >= 9) b.UjoDot(8).fill = kWhite;
    if (g.UjoTrackLen >= 10) b.UjoDot(9).fill = kWhite;
    b.EpochLabel.caption = "Epoch" + Str(g.Epoch);
    if (g.CurPlayer != 1) {
        g.seats->TakeTurn(g);
    } else {
        g.GameState = state::Turn;
        SetGameState(g);
    }
}

}  // namespace ujo
