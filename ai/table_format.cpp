#include "ai/table_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ujo {

double ParseField(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    bool negative = false;
    if (i < field.size() && field[i] == '-') {
        negative = true;
        ++i;
    }
    // Collect the accepted digits and point, then convert them correctly rounded.
    char buf[16];
    std::size_t n = 0;
    bool point = false;
    bool digits = false;
    for (; i < field.size() && n < sizeof buf - 1; ++i) {
        const char c = field[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        buf[n++] = c;
    }
    if (!digits) return 0.0;
    double value = 0.0;
    std::from_chars(buf, buf + n, value);
    return negative ? -value : value;
}

int RecordCount(std::size_t length) {
    return static_cast<int>((2 * length + kRecordLength) / (2 * kRecordLength));
}

int ParseTable(std::string_view text, const TableKind& kind, float* dest) {
    int count = RecordCount(text.size());
    if (count > kind.records) count = kind.records;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * kRecordLength;
        const std::string_view field =
            at < text.size() ? text.substr(at, kFieldLength) : std::string_view{};
        dest[i] = static_cast<float>(ParseField(field) / kind.scale);
    }
    return count;
}

bool FormatField(double stored, char* out) {
    const double magnitude = std::fabs(stored);
    // The finest shape whose rounded value still has three digits: .ddd, d.dd, dd.d, ddd.
    for (int decimals = 3; decimals >= 0; --decimals) {
        const long long digits = std::llround(magnitude * std::pow(10.0, decimals));
        if (digits >= 1000) continue;
        char d[3] = {static_cast<char>('0' + digits / 100),
                     static_cast<char>('0' + digits / 10 % 10),
                     static_cast<char>('0' + digits % 10)};
        out[0] = (digits != 0 && stored < 0) ? '-' : ' ';
        const int intDigits = 3 - decimals;  // digits before the point
        int k = 1;
        for (int j = 0; j < 3; ++j) {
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
        if (!AppendRecord(text, static_cast<double>(weights[i]) * kind.scale)) return false;
    }
    return true;
}

}  // namespace ujo
