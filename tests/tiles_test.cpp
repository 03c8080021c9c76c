/*
 * Checks the tile tables: the full bag's 180 letters in type order, the conversions between
 * letters and types, how many types fall in each group, and the names, monument plurals and
 * tooltips looked up by type number.
 */
#include "game/tiles.h"

#include <gtest/gtest.h>

#include <map>

namespace ujo {
namespace {

TEST(Tiles, FullBagHoldsEveryTypeInTypeOrder) {
    const std::string& bag = FullBag();
    // The size is checked first so that a wrong count fails with a short message before the long
    // string comparison runs.
    ASSERT_EQ(bag.size(), 180u);
    EXPECT_EQ(
        bag,
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAABBBBBBBBBBBBBBBBBBBBBBBBBCCCCCCCCCCCCCCCCCCCCCCCCCDDDDDD"
        "DDDDDDEEEEEEEEFFFFFGGGGGHHHHHIIIIIJJJJJKKKKKLLLLLMMMMMNNNNNOOOOOPPPPPQQQQQRRRRRSSSSSTTUU"
        "VVVVWW");
}

TEST(Tiles, LettersAndGroups) {
    EXPECT_EQ(TypeOfLetter('A'), kUjo);
    EXPECT_EQ(TypeOfLetter('W'), kEarthquake);
    EXPECT_EQ(LetterOfType(kGold), 'K');
    std::map<std::string, int> groups;
    // Each predicate's bool adds 0 or 1, so each map entry ends as the number of types in that
    // group across all kTileTypes.
    for (int t = 0; t < kTileTypes; ++t) {
        groups["civ"] += IsCivilization(t);
        groups["mon"] += IsMonument(t);
        groups["dis"] += IsDisaster(t);
        groups["held"] += IsHeld(t);
        groups["kept"] += IsKept(t);
    }
    // The first += creates its key even when it adds zero, so the expected map must list all five
    // groups with their counts.
    EXPECT_EQ(groups, (std::map<std::string, int>{
                          {"civ", 5}, {"mon", 8}, {"dis", 4}, {"held", 18}, {"kept", 10}}));
}

TEST(Tiles, TextTables) {
    struct Case {
        const std::string& text;
        const char* expected;
    };
    // Names carry their own article, "a" or "an", and type 0 gives an empty name.
    const Case cases[] = {
        {TileNameText(1), "a Pharaoh"},
        {TileNameText(5), "an Astronomy"},
        {TileNameText(18), "a Statues"},
        {TileNameText(22), "an Earthquake"},
        {TileNameText(0), ""},
        {MonumentPluralText(3), "Sphinxes"},
        {MonumentPluralText(8), "Statues"},
        {TileTipText(1), "UJO TILE: A Ujo tile begins an auction."},
        {TileTipText(2),
         "PHARAOH: Most Pharaohs: +5 points.  Fewest Pharaohs: -2 points.  Kept across epochs."},
        {TileTipText(8),
         "CIVILIZATION (Agriculture): Player loses 5 points if no Civilization tiles are "
         "possessed.  +5/10/15 points if 3/4/5 different Civilization tiles are possessed."},
        {TileTipText(17),
         "MONUMENT (Step Pyramid): End of game: +1 point for each different Monument to 6.  "
         "+10/15 points for 7/8 different Monuments.  +5/10/15 points for 3/4/5 of the same "
         "Monument.  Kept across epochs."},
        {TileTipText(24),
         "SUN: End of game: +5 points for greatest sum of all suns.  -5 points for lowest sum of "
         "all suns."},
    };
    // Comparing a std::string with a const char* compares the text, not the pointers.
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace ujo
