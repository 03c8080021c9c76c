/*
 * Weight-table text is read and written as fixed 7-byte records. FindNumber locates a field's
 * number for both the lenient ParseField and the strict ParseFieldStrict. CheckTableText validates
 * every record that RecordCount finds, and ParseTable turns the same records into weights divided
 * by the kind's scale. FormatField, AppendRecord and WriteTable produce text that these readers
 * take back.
 */
#include "ai/table_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ujo {

namespace {

// Where a field's number stands: after leading blanks and an optional "-", the run [from, end)
// of digits with at most one decimal point.
struct NumberSpan {
    // `digits` is set only once a digit is seen, so a field of only blanks, "-" or "." reads as no
    // number.
    bool negative = false;
    bool digits = false;
    std::size_t from = 0, end = 0;
};

NumberSpan FindNumber(std::string_view field) {
    NumberSpan n;
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    // The "-" is taken only right after the blanks, so "- 5" stops at the blank with no digits.
    if (i < field.size() && field[i] == '-') {
        n.negative = true;
        ++i;
    }
    n.from = i;
    bool point = false;
    // The run ends at the first character that is neither a digit nor the first point, so "1.2.3"
    // spans "1.2".
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c >= '0' && c <= '9') {
            n.digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    n.end = i;
    return n;
}

}  // namespace

double ParseField(std::string_view field) {
    const NumberSpan n = FindNumber(field);
    if (!n.digits) return 0.0;
    // At most 15 characters of the number are converted, correctly rounded.
    const std::string_view number = field.substr(n.from, std::min<std::size_t>(n.end - n.from, 15));
    double value = 0.0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return n.negative ? -value : value;
}

std::optional<double> ParseFieldStrict(std::string_view field) {
    const NumberSpan n = FindNumber(field);
    // Any trailing character, a blank included, makes the field unreadable: "1.5 x" and "1.5  "
    // both fail.
    if (!n.digits || n.end != field.size()) return std::nullopt;
    const double value = ParseField(field);
    // The negated test also refuses a value that is not a number; "12345" parses to 12345 and is
    // refused.
    if (!(std::fabs(value) <= kMaxFieldMagnitude)) return std::nullopt;
    return value;
}

namespace {

// A record's bytes for a message: printable characters as they are, others as \xNN.
std::string Shown(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Backslash and quote are escaped too, so the quoted text in a message cannot be misread.
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            s += ch;
        } else {
            s += "\\x";
            s += kHex[c >> 4];
            s += kHex[c & 15];
        }
    }
    return s;
}

}  // namespace

bool CheckTableText(std::string_view text, std::string& error) {
    const int count = RecordCount(text.size());
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * kRecordLength;
        // The min keeps substr's start within the text, since substr throws beyond its end.
        const std::string_view record = text.substr(std::min(at, text.size()), kRecordLength);
        const std::string_view field = record.substr(0, kFieldLength);
        const std::string where = "record " + std::to_string(i + 1) + " \"";
        if (field.size() < kFieldLength) {
            error = where + Shown(record) + "\" is cut short";
            return false;
        }
        // What follows the field must be a prefix of CR LF: "\r\n", "\r" or nothing, the last two
        // only possible for a final record cut short.
        if (!std::string_view("\r\n").starts_with(record.substr(kFieldLength))) {
            error = where + Shown(record) + "\" does not end in CR LF";
            return false;
        }
        if (!ParseFieldStrict(field)) {
            error = where + Shown(field) + "\" is not a number from -999 to 999";
            return false;
        }
    }
    return true;
}

int RecordCount(std::size_t length) {
    // Rounds length/7 to the nearest integer: 3 bytes give 0 records, 5 give 1, 14 give 2.
    return static_cast<int>((2 * length + kRecordLength) / (2 * kRecordLength));
}

int ParseTable(std::string_view text, const TableKind& kind, float* dest) {
    int count = RecordCount(text.size());
    // The cap keeps the writes inside the kind.records slots of dest.
    if (count > kind.records) count = kind.records;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * kRecordLength;
        const std::string_view field =
            at < text.size() ? text.substr(at, kFieldLength) : std::string_view{};
        // Stored values become weights by the kind's scale: " 1.25" in a lot table gives 0.0125.
        dest[i] = static_cast<float>(ParseField(field) / kind.scale);
    }
    return count;
}

bool FormatField(double stored, char* out) {
    const double magnitude = std::fabs(stored);
    // The finest shape whose rounded value still has three digits: .ddd, d.dd, dd.d, ddd.
    for (int decimals = 3; decimals >= 0; --decimals) {
        // 12.345 gives 12345 and 1235 (both too many digits), then 123 at one decimal, written "
        // 12.3"; 999.6 rounds to 1000 even at zero decimals, so false.
        const long long digits = std::llround(magnitude * std::pow(10.0, decimals));
        if (digits >= 1000) continue;
        char d[3] = {static_cast<char>('0' + digits / 100),
                     static_cast<char>('0' + digits / 10 % 10),
                     static_cast<char>('0' + digits % 10)};
        // A negative value that rounds to zero gets a blank, so -0.0001 writes " .000".
        out[0] = (digits != 0 && stored < 0) ? '-' : ' ';
        const int intDigits = 3 - decimals;  // digits before the point
        int k = 1;
        for (int j = 0; j < 3; ++j) {
            // The point goes before digit intDigits: 0.5 becomes " .500" and 7 becomes "  7.00".
            if (j == intDigits) out[k++] = '.';
            out[k++] = d[j];
        }
        if (intDigits == 3) out[k++] = '.';
        return true;
    }
    return false;
}

bool AppendRecord(std::string& text, double stored) {
    char field[kFieldLength];
    if (!FormatField(stored, field)) return false;
    text.append(field, kFieldLength);
    text += "\r\n";
    return true;
}

bool WriteTable(const float* weights, int count, const TableKind& kind, std::string& text) {
    text.clear();
    text.reserve(static_cast<std::size_t>(count) * kRecordLength);
    for (int i = 0; i < count; ++i) {
        // On failure the text holds only the records written before the value that did not fit.
        if (!AppendRecord(text, static_cast<double>(weights[i]) * kind.scale)) return false;
    }
    return true;
}

}  // namespace ujo
