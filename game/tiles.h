// The tile catalogue: 23 tile types stored as the letters "A".."W", their groups, the full bag,
// and the three text tables through which every message and tool tip names a tile.
#pragma once

#include <string>
#include <string_view>

namespace ujo {

enum TileType : int {
    kUjo = 0,
    kPharaoh = 1,
    kNile = 2,
    kFlood = 3,
    kGod = 4,
    kAstronomy = 5,
    kArt = 6,
    kAgriculture = 7,
    kWriting = 8,
    kReligion = 9,
    kGold = 10,
    kObelisk = 11,
    kPalace = 12,
    kSphinx = 13,
    kPyramid = 14,
    kFortress = 15,
    kStepPyramid = 16,
    kTemple = 17,
    kStatues = 18,
    kFuneral = 19,
    kDrought = 20,
    kUnrest = 21,
    kEarthquake = 22,
};

inline constexpr int kTileTypes = 23;
inline constexpr int kHeldTypes = 18;
inline constexpr int kBagSize = 180;

// Tiles of each type in a full bag, indexed by type.
inline constexpr int kTileCount[kTileTypes] = {30, 25, 25, 12, 8, 5, 5, 5, 5, 5, 5, 5,
                                               5,  5,  5,  5,  5, 5, 5, 2, 2, 4, 2};

constexpr int TypeOfLetter(char letter) {
    return letter - 'A';
}
constexpr char LetterOfType(int type) {
    return static_cast<char>('A' + type);
}

constexpr bool IsCivilization(int type) {
    return type >= 5 && type <= 9;
}
constexpr bool IsMonument(int type) {
    return type >= 11 && type <= 18;
}
constexpr bool IsDisaster(int type) {
    return type >= 19 && type <= 22;
}
constexpr bool IsHeld(int type) {
    return type >= 1 && type <= 18;
}
// Tiles of these types stay with their holder from one epoch into the next.
constexpr bool IsKept(int type) {
    return type == kPharaoh || type == kNile || IsMonument(type);
}

// The 180 letters of a new game's bag, grouped by type in type order.
const std::string& FullBag();

// Text tables, indexed from 1 as the rules index them; index 0 and indices out of range give "".
const std::string& TileNameText(int type);     // 1..22, with its article: "a Pharaoh"
const std::string& MonumentPluralText(int k);  // 1..8, plural of monument type 10 + k
const std::string& TileTipText(int k);         // 1..24: tool tip of type k - 1; 24 = a sun

// Read-only views of the text tables as record fields, so that rule code reads TileName(t).
struct TileNameTable {
    const std::string& operator()(int i) const { return TileNameText(i); }
    bool operator==(const TileNameTable&) const = default;
};
struct MonumentPluralTable {
    const std::string& operator()(int i) const { return MonumentPluralText(i); }
    bool operator==(const MonumentPluralTable&) const = default;
};
struct TileTipTable {
    const std::string& operator()(int i) const { return TileTipText(i); }
    bool operator==(const TileTipTable&) const = default;
};

}  // namespace ujo
