/*
 * Checks the embedded weight tables against their source files and against the table format's
 * parser and writer, then checks the loaders. Every case runs for player counts 3 to 5 and for all
 * four blocks. The loader tests spot-check known lot and sun weights and the zeros at index 0.
 * They also check that loading one player count's set leaves nothing of the one loaded before.
 */
#include "ai/weights.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ai/ai.h"
#include "ai/table_format.h"
#include "game/net_shape.h"

namespace ujo {
namespace {

// Block order is both the second index of kWeightTables and the file name under pNdata/, so the
// two must stay in step.
const char* const kBlockNames[4] = {"nnet", "sun1", "sun2", "sun3"};

std::string ReadSource(int players, int block) {
    // For players 4 and block 2 this opens UJO_SOURCE_DIR/data/weights/p4data/sun2; a file that
    // cannot be opened yields an empty string, so the comparison fails instead of the test
    // crashing.
    std::ifstream in(std::string(UJO_SOURCE_DIR) + "/data/weights/p" + std::to_string(players) +
                         "data/" + kBlockNames[block],
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every embedded table is its source file byte for byte, has its record count with CR LF after
// every record, lies inside the trained range and rewrites byte for byte through the writer.
TEST(Weights, EveryTableLoadsInRangeAndRewritesExactly) {
    for (int players = 3; players <= 5; ++players) {
        for (int block = 0; block < 4; ++block) {
            SCOPED_TRACE(std::to_string(players) + " " + kBlockNames[block]);
            // Player counts 3 to 5 map to rows 0 to 2.
            const std::string_view text = kWeightTables[players - 3][block];
            const TableKind& kind = block == kNnetBlock ? kLotTable : kSunTable;
            EXPECT_EQ(text, ReadSource(players, block));
            // The size is asserted before the loop so that every substr below stays inside the
            // text.
            ASSERT_EQ(text.size(), static_cast<std::size_t>(kind.records) * kRecordLength);
            for (int i = 0; i < kind.records; ++i) {
                // Each record is five field bytes followed by CR LF, seven bytes in all; record 2,
                // for example, is bytes 14 to 18 with CR LF at 19 and 20.
                const std::string_view field = text.substr(static_cast<std::size_t>(i) * 7, 5);
                ASSERT_EQ(text.substr(static_cast<std::size_t>(i) * 7 + 5, 2), "\r\n") << i;
                const double stored = ParseField(field);
                EXPECT_GE(stored, kind.minStored) << i;
                EXPECT_LE(stored, kind.maxStored) << i;
            }
            std::vector<float> w(static_cast<std::size_t>(kind.records));
            // Parsing to floats and writing back must reproduce the text exactly, so the writer's
            // formatting has to invert the parser for every stored value.
            ASSERT_EQ(ParseTable(text, kind, w.data()), kind.records);
            std::string again;
            ASSERT_TRUE(WriteTable(w.data(), kind.records, kind, again));
            EXPECT_EQ(again, text);
        }
    }
}

TEST(Weights, LoadersPlaceTheTellingRecords) {
    const struct {
        int players;
        float lot1, lot2, lot3;
    } cases[] = {
        {3, 0.548f, -0.146f, 0.441f},
        {4, -0.127f, -0.388f, -0.0545f},
        {5, 0.311f, 0.096f, 0.353f},
    };
    for (const auto& c : cases) {
        Game g;
        LoadPlayerNet(g, c.players);
        EXPECT_EQ(g.NetPlayers, c.players);
        // EXPECT_EQ on floats: the loaded value must equal the float literal exactly, not merely
        // come close.
        EXPECT_EQ(g.LotWeights(1), c.lot1);
        EXPECT_EQ(g.LotWeights(2), c.lot2);
        EXPECT_EQ(g.LotWeights(3), c.lot3);
        EXPECT_EQ(g.LotWeights(0), 0.0f);
        for (int e = 0; e <= 3; ++e) EXPECT_EQ(g.SunWeights(0, e), 0.0f);
    }
    // Load3PlayerNet is checked directly as well, at a lot record far into the table and at epoch
    // 1 of sun slots 1 to 3.
    Game g;
    Load3PlayerNet(g);
    EXPECT_EQ(g.LotWeights(941), 0.428f);
    EXPECT_EQ(g.SunWeights(1, 1), -0.340f);
    EXPECT_EQ(g.SunWeights(2, 1), -0.305f);
    EXPECT_EQ(g.SunWeights(3, 1), -0.323f);
}

// A set replaces the previous one entirely: loading 3 after 5 equals loading 3 alone.
TEST(Weights, LoadingReplacesTheWholeSet) {
    Game fresh;
    Load3PlayerNet(fresh);
    Game g;
    Load5PlayerNet(g);
    // The 5-player set must differ from the 3-player one; otherwise the final equalities would
    // prove nothing about replacement.
    EXPECT_NE(g.LotWeights, fresh.LotWeights);
    Load4PlayerNet(g);
    EXPECT_EQ(g.NetPlayers, 4);
    Load3PlayerNet(g);
    EXPECT_EQ(g.NetPlayers, 3);
    EXPECT_EQ(g.LotWeights, fresh.LotWeights);
    EXPECT_EQ(g.SunWeights, fresh.SunWeights);
}

}  // namespace
}  // namespace ujo
