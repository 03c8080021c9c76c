// The text format of the weight tables: records of a 5-character decimal field followed by CR LF.
// The engine's loader, the build-time check, the generator and the trainer all read and write
// tables through this one module, so that what is written is exactly what is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ujo {

inline constexpr int kRecordLength = 7;  // 5-character field + CR LF
inline constexpr int kFieldLength = 5;

// A kind of table: the divisor from stored value to weight, and the number of records its
// destination holds (never more are stored, whatever the length of the text).
struct TableKind {
    double scale;
    int records;
    double minStored;  // range of the stored values of trained tables
    double maxStored;
};
inline constexpr TableKind kLotTable{100.0, 941, -223.0, 179.0};
inline constexpr TableKind kSunTable{10.0, 545, -27.5, 192.0};

// The lenient decimal conversion of a field: leading blanks skipped, an optional "-", then digits
// with at most one decimal point; conversion stops at the first other character. No digits = 0.
double ParseField(std::string_view field);

// The largest magnitude a field can hold: three digits.
inline constexpr double kMaxFieldMagnitude = 999.0;

// The strict reading of a field, for tables from outside the program: the whole field must be a
// number (leading blanks, an optional "-", digits with at most one decimal point) no larger than
// a field holds. Its value is the lenient conversion's; nothing when the field is not such a
// number.
std::optional<double> ParseFieldStrict(std::string_view field);

// Checks every record of a table's text the way ParseTable reads it: each field a number as
// ParseFieldStrict takes it, each followed by CR LF (the last record's may be cut short). False
// with `error` naming the first bad record (1-based) and its text.
bool CheckTableText(std::string_view text, std::string& error);

// Records in a text of this length: length / 7 taken to the nearest integer, so a block whose
// last record lacks its CR LF still counts that record.
int RecordCount(std::size_t length);

// Parses the records of `text`, stores value / kind.scale into dest[0], dest[1], ... as single
// precision, and returns the number stored: RecordCount(text.size()), capped at kind.records.
int ParseTable(std::string_view text, const TableKind& kind, float* dest);

// Writes a stored value as its 5-character field into out[0..4]: the sign column (blank for zero
// or positive, "-" for negative) and the finest of the shapes .ddd, d.dd, dd.d, ddd. that holds
// the value rounded to that shape. Returns false (and writes nothing) when |value| rounds to 1000
// or more, which no field can hold.
bool FormatField(double stored, char* out);

// Appends one record (field + CR LF) for a stored value; false when it does not fit a field.
bool AppendRecord(std::string& text, double stored);

// The text of a whole table from weights (weight x kind.scale is stored); false when a value
// does not fit a field. Parsing the result gives back the weights rounded to the field grid.
bool WriteTable(const float* weights, int count, const TableKind& kind, std::string& text);

}  // namespace ujo
