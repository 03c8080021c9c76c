// Plays the human's side of a game through the real widgets of the board window, with the mouse,
// the way a cautious player would: draw unless the block is full, pass every auction unless a
// bid is required, and give up the first tiles offered when discards are owed.
#pragma once

#include <functional>

namespace ujoui {

class BoardWindow;

// One action of the human in the current state (one or two clicks). `measured` is called around
// the click that hands the game on, so that timing tools can time it; with Expert Opponents the
// computer players may still be thinking when that click returns (BoardWindow::Thinking), and
// the caller waits for them. Every other click waits for them here. Returns false when the game
// waits for nothing the human can do (no game, or the game is over).
bool DriveStep(BoardWindow& w,
               const std::function<void(const std::function<void()>&)>& measured = nullptr);

void ClickWidget(BoardWindow& w, const char* name, int index = -1);
void DoubleClickWidget(BoardWindow& w, const char* name, int index = -1);

}  // namespace ujoui
