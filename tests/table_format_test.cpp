/*
 * Tests the fixed-width text tables of network weights, where each record is a five-character
 * field followed by CRLF. ParseField reads a field leniently, and FormatField writes a value in
 * the finest of the shapes .ddd, d.dd, dd.d or ddd. that holds it. ParseTable divides each field
 * by its table kind's scale and stores at most that kind's record count. WriteTable reverses this,
 * so reading a table and writing it again reproduces the text.
 */
#include "ai/table_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ujo {
namespace {

TEST(TableFormat, LenientFieldConversion) {
    const struct {
        const char* field;
        double value;
    } cases[] = {
        {" 54.8", 54.8}, {"-4.33", -4.33}, {" .299", 0.299}, {"-.770", -0.77}, {" 140.", 140},
        {"-122.", -122}, {"  7.5", 7.5},   {"     ", 0},     {"-    ", 0},     {"1.2.3", 1.2},
        {" 12a4", 12},   {" -3.1", -3.1},  {"- 3.1", 0},     {".", 0},         {"", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseField(c.field), c.value) << c.field;
}

TEST(TableFormat, RecordCountRoundsLengthOverSeven) {
    const struct {
        std::size_t length;
        int count;
    } cases[] = {{0, 0},
                 {3, 0},
                 {4, 1},
                 {7, 1},
                 {7 * 941, 941},
                 {7 * 941 - 2, 941},
                 {7 * 941 - 3, 941},
                 {7 * 941 - 4, 940},
                 {7 * 545 - 2, 545},
                 {7 * 545 + 3, 545}};
    // Records are seven characters long, and the count rounds to the nearest whole record,
    // floor((length + 3) / 7). For example, 4 gives 1 and 7 * 941 - 4 gives 940.
    for (const auto& c : cases) EXPECT_EQ(RecordCount(c.length), c.count) << c.length;
}

TEST(TableFormat, ScalesByTableKind) {
    float w[3] = {};
    // The lot scale turns 140 into 1.40, so it divides by 100. The sun scale turns -0.77 into
    // -0.077, so it divides by 10.
    ASSERT_EQ(ParseTable(" 140.\r\n-.770\r\n 54.8\r\n", kLotTable, w), 3);
    EXPECT_EQ(w[0], 1.40f);
    EXPECT_EQ(w[1], -0.0077f);
    EXPECT_EQ(w[2], 0.548f);
    ASSERT_EQ(ParseTable("-.770\r\n", kSunTable, w), 1);
    EXPECT_EQ(w[0], -0.077f);
}

TEST(TableFormat, BlockWithoutFinalLineBreakKeepsItsLastRecord) {
    float w[4] = {9, 9, 9, 9};
    // The last record, which has no CRLF, is still stored, and the slot after it keeps its 9.
    EXPECT_EQ(ParseTable(" 1.00\r\n-2.00\r\n 3.50", kSunTable, w), 3);
    EXPECT_EQ(w[2], 0.35f);
    EXPECT_EQ(w[3], 9.0f);
}

// However long the text, no more records are stored than the destination holds.
TEST(TableFormat, LongBlockIsCappedAtItsDestination) {
    for (const TableKind* kind : {&kLotTable, &kSunTable}) {
        std::string text;
        // Ten records more than the destination holds, with ten spare slots preset to -5 so that
        // any overrun would show.
        for (int i = 0; i < kind->records + 10; ++i) text += " 1.00\r\n";
        std::vector<float> dest(static_cast<std::size_t>(kind->records) + 10, -5.0f);
        EXPECT_EQ(ParseTable(text, *kind, dest.data()), kind->records);
        EXPECT_EQ(dest[static_cast<std::size_t>(kind->records) - 1],
                  static_cast<float>(1.0 / kind->scale));
        EXPECT_EQ(dest[static_cast<std::size_t>(kind->records)], -5.0f);
    }
}

// Every value of every shape writes as that shape and reads back as the same value, both as a
// stored value and as a scaled single-precision weight.
TEST(TableFormat, WriterRoundTripsEveryRepresentableField) {
    const struct {
        int decimals;
        int first;  // smallest three-digit value that needs this shape
        const char* shape;
    } shapes[] = {{3, 0, ".ddd"}, {2, 100, "d.dd"}, {1, 100, "dd.d"}, {0, 100, "ddd."}};
    for (const auto& s : shapes) {
        for (int digits = s.first; digits <= 999; ++digits) {
            for (const int sign : {1, -1}) {
                // Zero is written only as " .000", so a negative zero is skipped.
                if (digits == 0 && sign < 0) continue;
                const double stored = sign * digits / std::pow(10.0, s.decimals);
                char field[5];
                ASSERT_TRUE(FormatField(stored, field)) << stored;
                const std::string f(field, 5);
                EXPECT_EQ(f[0], sign < 0 ? '-' : ' ') << f;
                // The point sits at index 4 - decimals: index 1 for .ddd and index 4 for ddd.
                EXPECT_EQ(f.find('.'), static_cast<std::size_t>(4 - s.decimals)) << s.shape << f;
                EXPECT_DOUBLE_EQ(ParseField(f), stored) << f;
                for (const TableKind* kind : {&kLotTable, &kSunTable}) {
                    const std::string record = f + "\r\n";
                    float w = 0;
                    ParseTable(record, *kind, &w);
                    std::string again;
                    // Scaling down and back up must return the same record under both table kinds.
                    ASSERT_TRUE(WriteTable(&w, 1, *kind, again));
                    EXPECT_EQ(again, record);
                }
            }
        }
    }
}

TEST(TableFormat, WriterRoundsToTheFinestShapeThatHoldsTheValue) {
    const struct {
        double stored;
        const char* field;
    } cases[] = {
        {0.5, " .500"},     {0.9996, " 1.00"},  {9.996, " 10.0"},  {99.96, " 100."},
        {-0.0004, " .000"}, {-0.0005, "-.001"}, {12.345, " 12.3"}, {-223, "-223."},
        {192, " 192."},     {0, " .000"},
    };
    for (const auto& c : cases) {
        char field[5];
        ASSERT_TRUE(FormatField(c.stored, field));
        EXPECT_EQ(std::string(field, 5), c.field) << c.stored;
    }
    char field[5] = {'x', 'x', 'x', 'x', 'x'};
    // 999.5 rounds to 1000, which fits no shape, so the call fails and field stays untouched.
    EXPECT_FALSE(FormatField(999.5, field));
    EXPECT_FALSE(FormatField(-1000, field));
    EXPECT_EQ(field[0], 'x');
    std::string text;
    // AppendRecord writes one field followed by CRLF.
    EXPECT_TRUE(AppendRecord(text, -4.33));
    EXPECT_EQ(text, "-4.33\r\n");
}

}  // namespace
}  // namespace ujo
