/*
 * Sets board positions directly in the game record, then calls the engine's display helpers so the
 * widgets show what was written.
 */
#include "ui/tools/scenes.h"

#include "game/display.h"
#include "game/rules.h"

namespace ujoui::scenes {

void Hold(ujo::Game& g, int p, std::initializer_list<std::pair<int, int>> holdings) {
    for (auto [type, count] : holdings) {
        // Counts are assigned, not added, so a type listed twice keeps its last count.
        g.Tiles(type, p) = static_cast<ujo::int16>(count);
        ujo::RefreshHolding(g, p, type);
    }
}

void Block(ujo::Game& g, const std::string& letters, int ujos) {
    g.Block = letters;
    ujo::RedrawBlock(g);
    g.UjoCount = static_cast<ujo::int16>(ujos);
    // Only the first ujos dots are filled; with ujos of 2 the label reads "2 / " followed by the
    // track length.
    for (int i = 0; i < ujos; ++i) g.board.UjoDot(i).fill = ujo::kDarkRed;
    g.board.UjoTrackLabel.caption = std::to_string(ujos) + " / " + std::to_string(g.UjoTrackLen);
}

void MidGame(ujo::Game& g) {
    Hold(g, 1, {{1, 2}, {2, 3}, {5, 1}, {7, 1}, {10, 1}, {11, 1}, {4, 1}});
    Hold(g, 2, {{1, 1}, {3, 2}, {6, 2}, {13, 1}, {14, 1}});
    Hold(g, 3, {{2, 4}, {8, 1}, {9, 1}, {4, 2}, {10, 2}});
    // Seats 4 and 5 get holdings only when the game has that many players.
    if (g.NumPlayers >= 4) Hold(g, 4, {{1, 3}, {5, 1}, {12, 2}, {18, 1}});
    if (g.NumPlayers >= 5) Hold(g, 5, {{2, 1}, {3, 1}, {16, 1}, {9, 2}});
    Block(g, "BCKF", 2);
    g.CurPlayer = 1;
    g.GameState = 1;
    ujo::SetGameState(g);
    ujo::SetStatus(g, "Bob drew a Flood tile.");
    ujo::SetStatus(g,
                   "You may choose to draw a tile, call Ujo, or double-click your God tile to "
                   "use it.");
}

}  // namespace ujoui::scenes
