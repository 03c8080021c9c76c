/*
 * Tests the board's display helpers: two-character count captions, the index functions and
 * FindControl's bounds, control rectangles and what shows before the first game, tooltips and
 * holding counts after StartGame, and the order SortSuns gives a player's suns.
 */
#include <gtest/gtest.h>

#include "game/display.h"
#include "test_support.h"

namespace ujo {
namespace {

TEST(Board, CountLabels) {
    struct Case {
        int count;
        const char* caption;
    };
    // Counts below 10 gain a leading space so captions stay two characters wide, 0 included.
    for (const Case& c : {Case{1, " 1"}, Case{2, " 2"}, Case{9, " 9"}, Case{10, "10"},
                          Case{23, "23"}, Case{0, " 0"}}) {
        Control label;
        SetCountCaption(label, c.count);
        EXPECT_EQ(label.caption, c.caption);
    }
}

TEST(Board, IndexFunctions) {
    // The cases fit TNums(p, t) = (p − 1) · 18 + t and SNums(p, s) = (p − 1) · 4 + s, for example
    // 5, 18 → 90 and 5, 4 → 20.
    EXPECT_EQ(TNums(1, 1), 1);
    EXPECT_EQ(TNums(2, 1), 19);
    EXPECT_EQ(TNums(5, 18), 90);
    EXPECT_EQ(SNums(1, 4), 4);
    EXPECT_EQ(SNums(5, 4), 20);
    Board b;
    // An index outside a control array's range, or an index given with a single control's name,
    // yields nullptr.
    EXPECT_EQ(FindControl(b, "SunTiles", 13), nullptr);
    EXPECT_EQ(FindControl(b, "SunNumbers", 17), nullptr);
    EXPECT_NE(FindControl(b, "SunTiles", 14), nullptr);
    EXPECT_EQ(FindControl(b, "tile", 91), nullptr);
    EXPECT_EQ(FindControl(b, "button1", 0), nullptr);
}

TEST(Board, Geometry) {
    Board b;
    struct Case {
        const Control& c;
        int left, top, width, height;
    };
    // Each row gives the expected left, top, width and height in pixels.
    const Case cases[] = {
        {b.button1, 16, 16, 73, 73},
        {b.continue_, 16, 16, 153, 105},
        {b.BlockImages(1), 16, 320, 72, 72},
        {b.BlockImages(8), 96, 560, 72, 72},
        {b.BlockImages(0), 56, 240, 72, 72},
        {b.UjoDot(9), 45, 198, 15, 15},
        {b.Box3, 184, 264, 681, 121},
        {b.pScore(2), 248, 161, 60, 50},
        {b.SunTiles(SNums(2, 1)), 304, 144, 52, 52},
        {b.SunNumbers(SNums(2, 1)), 313, 150, 33, 33},
        {b.tile(TNums(1, kPharaoh)), 192, 72, 52, 52},
        {b.tile(TNums(1, kGold)), 360, 72, 52, 52},
        {b.tile(TNums(1, kStatues)), 808, 72, 52, 52},
        {b.tile(TNums(1, kAstronomy)), 528, 16, 52, 52},
        {b.tile(TNums(3, kGod)), 808, 272, 52, 52},
        {b.NumOfTile(TNums(1, kGod)), 841, 49, 17, 17},
        {b.status, 0, 648, 873, 49},
        {b.StatusHistory, 0, 560, 872, 113},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.c.left, c.left);
        EXPECT_EQ(c.c.top, c.top);
        EXPECT_EQ(c.c.width, c.width);
        EXPECT_EQ(c.c.height, c.height);
    }
    // Before the first game only the background and the status line show.
    EXPECT_TRUE(b.Image1.visible);
    EXPECT_TRUE(b.status.visible);
    EXPECT_FALSE(b.button1.visible);
    EXPECT_FALSE(b.Box1.visible);
    EXPECT_EQ(b.status.tooltip, "Double-click to expand.");
}

TEST(Board, StartUpToolTipsAndHoldings) {
    testing::TestGame t;
    Game& g = t.g;
    EXPECT_EQ(g.board.tile(TNums(3, kPharaoh)).tooltip, TileTipText(2));
    EXPECT_EQ(g.board.NumOfTile(TNums(5, kStatues)).tooltip, TileTipText(19));
    EXPECT_EQ(g.board.SunTiles(0).tooltip, TileTipText(24));
    EXPECT_EQ(g.board.SunNumbers(0).tooltip, TileTipText(24));
    // StartGame comes before the holdings are changed so that a game is running while
    // RefreshHolding updates the board.
    StartGame(g, 3);
    g.Tiles(kNile, 2) = 1;
    // A single tile shows only its image. Its count label appears once the holding grows, here at
    // 10.
    RefreshHolding(g, 2, kNile);
    EXPECT_TRUE(g.board.tile(TNums(2, kNile)).visible);
    EXPECT_FALSE(g.board.NumOfTile(TNums(2, kNile)).visible);
    g.Tiles(kNile, 2) = 10;
    RefreshHolding(g, 2, kNile);
    EXPECT_TRUE(g.board.NumOfTile(TNums(2, kNile)).visible);
    EXPECT_EQ(g.board.NumOfTile(TNums(2, kNile)).caption, "10");
    EXPECT_EQ(g.board.BlockImages(0).tooltip, TileTipText(24));
}

TEST(Board, SortingSuns) {
    testing::TestGame t;
    Game& g = t.g;
    g.NumPlayers = 3;
    // Expected results put zeros first and the remaining suns in ascending signed order, so {5,
    // −9, 0, 2} becomes {0, −9, 2, 5}.
    const int16 before[][4] = {{5, -9, 0, 2}, {0, 0, 3, -1}, {13, 8, 5, 2}, {-4, 0, -2, 7}};
    const int16 after[][4] = {{0, -9, 2, 5}, {0, 0, -1, 3}, {2, 5, 8, 13}, {0, -4, -2, 7}};
    for (std::size_t k = 0; k < std::size(before); ++k) {
        for (int s = 1; s <= 4; ++s) g.Suns(s, 1) = before[k][s - 1];
        SortSuns(g, 1);
        for (int s = 1; s <= 4; ++s) EXPECT_EQ(g.Suns(s, 1), after[k][s - 1]) << k << " " << s;
    }
}

}  // namespace
}  // namespace ujo
