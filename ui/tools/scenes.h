// Board positions for the screenshot and timing tools, arranged through the engine's record and
// display helpers, so that the real window shows them as in play.
#pragma once

#include "game/record.h"

namespace ujoui::scenes {

// Gives player p the listed holdings (type, count) and shows them.
void Hold(ujo::Game& g, int p, std::initializer_list<std::pair<int, int>> holdings);
// Puts tiles on the block ("BCK"), advances the track to `ujos` drawn Ujo tiles.
void Block(ujo::Game& g, const std::string& letters, int ujos);
// A game in the middle of its first epoch with the human to move.
void MidGame(ujo::Game& g);

}  // namespace ujoui::scenes
