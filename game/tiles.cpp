/*
 * Builds the tile tables behind the tiles.h accessors. The full bag is assembled once from the
 * per-type counts. The name, monument-plural and tool-tip tables are fixed arrays indexed from 1,
 * with index 0 left empty. Each accessor checks its range and returns a reference to kEmpty
 * outside it, so a caller always gets a string it can read.
 */
#include "game/tiles.h"

#include <array>

namespace ujo {

namespace {

// Letters are appended in type order, so the bag starts with the 30 'A' (Ujo) tiles, then the 25
// 'B' tiles, and so on; with the counts in tiles.h the total is 180.
std::string BuildFullBag() {
    std::string bag;
    for (int t = 0; t < kTileTypes; ++t)
        bag.append(static_cast<std::size_t>(kTileCount[t]), LetterOfType(t));
    return bag;
}

// Shared result for out-of-range lookups; as a static object, the references returned to it stay
// valid.
const std::string kEmpty;

const std::array<std::string, 23> kTileName = {
    "",          "a Pharaoh",      "a Nile",    "a Flood",    "a God",          "an Astronomy",
    "an Art",    "an Agriculture", "a Writing", "a Religion", "a Gold",         "an Obelisk",
    "a Palace",  "a Sphinx",       "a Pyramid", "a Fortress", "a Step Pyramid", "a Temple",
    "a Statues", "a Funeral",      "a Drought", "an Unrest",  "an Earthquake",
};

const std::array<std::string, 9> kMonumentPlural = {
    "",           "Obelisks",      "Palaces", "Sphinxes", "Pyramids",
    "Fortresses", "Step Pyramids", "Temples", "Statues",
};

// Civilization and monument tips share one text each and differ only in the name in parentheses,
// e.g. CivTip("Art") starts "CIVILIZATION (Art): ...".
std::string CivTip(const char* name) {
    return std::string("CIVILIZATION (") + name +
           "): Player loses 5 points if no Civilization tiles are possessed.  +5/10/15 points if "
           "3/4/5 different Civilization tiles are possessed.";
}

std::string MonumentTip(const char* name) {
    return std::string("MONUMENT (") + name +
           "): End of game: +1 point for each different Monument to 6.  +10/15 points for 7/8 "
           "different Monuments.  +5/10/15 points for 3/4/5 of the same Monument.  Kept across "
           "epochs.";
}

// Index k holds the tip of tile type k - 1, one place past kTileName's layout, so index 1 is the
// Ujo tile and the extra last index 24 is the sun.
const std::array<std::string, 25> kTileTip = {
    "",
    "UJO TILE: A Ujo tile begins an auction.",
    "PHARAOH: Most Pharaohs: +5 points.  Fewest Pharaohs: -2 points.  Kept across epochs.",
    "NILE: +1 point if Flood tile is possessed.  Kept across epochs.",
    "FLOOD: +1 point.  Allows points for all Nile tiles.",
    "GOD: +2 points.  May be discarded to gain 1 tile from auction block.",
    CivTip("Astronomy"),
    CivTip("Art"),
    CivTip("Agriculture"),
    CivTip("Writing"),
    CivTip("Religion"),
    "GOLD: +3 points.",
    MonumentTip("Obelisk"),
    MonumentTip("Palace"),
    MonumentTip("Sphinx"),
    MonumentTip("Pyramid"),
    MonumentTip("Fortress"),
    MonumentTip("Step Pyramid"),
    MonumentTip("Temple"),
    MonumentTip("Statues"),
    "FUNERAL: -2 Pharaoh tiles.",
    "DROUGHT: -2 Flood tiles, or Nile tiles if player has no Floods.",
    "UNREST: -2 Civilization tiles.",
    "EARTHQUAKE: -2 Monument tiles.",
    "SUN: End of game: +5 points for greatest sum of all suns.  -5 points for lowest sum of all "
    "suns.",
};

}  // namespace

const std::string& FullBag() {
    // Built on the first call only; later calls return the same string.
    static const std::string bag = BuildFullBag();
    return bag;
}

const std::string& TileNameText(int type) {
    return type >= 1 && type <= 22 ? kTileName[static_cast<std::size_t>(type)] : kEmpty;
}

const std::string& MonumentPluralText(int k) {
    return k >= 1 && k <= 8 ? kMonumentPlural[static_cast<std::size_t>(k)] : kEmpty;
}

const std::string& TileTipText(int k) {
    return k >= 1 && k <= 24 ? kTileTip[static_cast<std::size_t>(k)] : kEmpty;
}

}  // namespace ujo
