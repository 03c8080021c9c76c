/*
 * Builds one table of the record's fields, and every public reader and writer here walks it in the
 * same order. Each row knows how to resolve the field by name and indices for the console and how
 * to write it as JSON. Rows that carry limits also know how to read the field back and check it. A
 * dump and a save therefore list their keys identically, and a read stops at the first field that
 * is missing or fails its check. Fields without limits, fixed tables and weights are written but
 * never read. The rest of the file turns colours, controls, the board and generator states into
 * text or JSON, and parses the two texts back.
 */
#include "save/record_json.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace ujo::save {

namespace {

// What a saved game may hold in a field: the bounds of its numbers or the length of its text. A
// field without limits is not part of a saved game.
struct Limits {
    // False in a default Limits, which is what the builders take when no limits are passed; such a
    // field gets no reader and is left out of GameFieldsJson and ReadGameFields.
    bool saved = false;
    // Inclusive bounds for numbers, held as doubles because ReadValue compares every number as a
    // double; Text leaves them 0, and strings never look at them.
    double lo = 0, hi = 0;
    // Used only for text, counted in bytes of the string; Ints and Reals leave it 0.
    std::size_t maxLength = 0;
};

// For example, Ints(3, 5) accepts 3, 4 and 5, and refuses 2, 6 and 4.5.
constexpr Limits Ints(int lo, int hi) {
    return {true, static_cast<double>(lo), static_cast<double>(hi), 0};
}
// A range symmetric about zero: Reals(100) accepts -100 through 100.
constexpr Limits Reals(double bound) {
    return {true, -bound, bound, 0};
}
constexpr Limits Text(std::size_t maxLength) {
    return {true, 0, 0, maxLength};
}

// Picks the console kind at compile time from the field's type: int16 is Int, float is Real, and
// every other type (std::string among the fields here) falls through to Text.
template <class T>
constexpr FieldRef::Kind KindOf() {
    if constexpr (std::is_same_v<T, int16>) return FieldRef::Kind::Int;
    if constexpr (std::is_same_v<T, float>) return FieldRef::Kind::Real;
    return FieldRef::Kind::Text;
}

template <class T>
Json ValueJson(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
        // Nine significant digits give the float back exactly without the noise of its double.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        // Parsing the printed digits back gives the JSON the short decimal: 0.1f is written as
        // 0.100000001, not 0.100000001490116119384765625.
        return Json(std::strtod(buf, nullptr));
    } else {
        return Json(v);
    }
}

// One value of a saved field, checked against its limits; the problem, if any.
template <class T>
std::optional<std::string> ReadValue(const Json& j, T& out, const Limits& limits) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return "is not a text";
        const auto& s = j.get_ref<const std::string&>();
        if (s.size() > limits.maxLength) return "is too long";
        out = s;
    } else {
        if constexpr (std::is_same_v<T, int16>) {
            // An int16 field wants a JSON integer, so a value written as 3.0 is refused even
            // though it is whole.
            if (!j.is_number_integer()) return "is not a whole number";
        } else {
            if (!j.is_number()) return "is not a number";
        }
        // Every number is checked as a double before the cast, so a value too large for int16 is
        // caught by the range check instead of wrapping.
        const double v = j.get<double>();
        // isfinite comes first because every comparison with NaN is false, so NaN would slip past
        // both bounds.
        if (!std::isfinite(v) || v < limits.lo || v > limits.hi) return "is out of range";
        // Written only once the value has passed, so the failing element keeps its old value;
        // elements read earlier in the same call are already replaced.
        out = static_cast<T>(v);
    }
    return std::nullopt;
}

// Names an element in a problem text the way the console indexes it, for example At("Bid", 3)
// gives "Bid(3)".
std::string At(std::string_view name, int i) {
    return std::string(name) + "(" + std::to_string(i) + ")";
}
std::string At(std::string_view name, int i, int k) {
    return std::string(name) + "(" + std::to_string(i) + "," + std::to_string(k) + ")";
}

using Reader = std::function<std::optional<std::string>(Game&, const Json&)>;

// One row of the field table. dims is the number of indices the console must give. resolve maps
// those indices to a FieldRef, or to nullopt when they are out of range. json writes the whole
// field.
struct FieldDef {
    std::string_view name;
    int dims;
    std::function<std::optional<FieldRef>(Game&, const std::vector<int>&)> resolve;
    std::function<Json(const Game&)> json;
    Reader read;    // empty for a field that is not saved
    int since = 1;  // the first save version that holds it
};

// Wraps a plain member through its member pointer. A reader exists only when limits are given, and
// its problem text begins with the field's name, as in "CurPlayer is out of range".
template <class T>
FieldDef Scalar(std::string_view name, T Game::*m, Limits limits = {}, int since = 1) {
    Reader read;
    if (limits.saved) {
        read = [name, m, limits](Game& g, const Json& j) -> std::optional<std::string> {
            if (auto e = ReadValue(j, g.*m, limits)) return std::string(name) + " " + *e;
            return std::nullopt;
        };
    }
    return {name,
            0,
            [m](Game& g, const std::vector<int>&) -> std::optional<FieldRef> {
                return FieldRef{KindOf<T>(), &(g.*m)};
            },
            [m](const Game& g) { return ValueJson(g.*m); },
            read,
            since};
}

// Arr<T, L, H> is indexed from L to H inclusive while the JSON list starts at 0, so element k sits
// at position k - L. With L = 1 and H = 5 the list must hold exactly 5 entries, and index 1 is
// entry 0.
template <class T, int L, int H>
FieldDef Array(std::string_view name, Arr<T, L, H> Game::*m, Limits limits = {}) {
    Reader read;
    if (limits.saved) {
        read = [name, m, limits](Game& g, const Json& j) -> std::optional<std::string> {
            // The length must match exactly; a longer or shorter list is refused, never padded or
            // cut.
            if (!j.is_array() || j.size() != H - L + 1)
                return std::string(name) + " has a wrong shape";
            for (int k = L; k <= H; ++k) {
                if (auto e = ReadValue(j[static_cast<std::size_t>(k - L)], (g.*m)(k), limits))
                    return At(name, k) + " " + *e;
            }
            return std::nullopt;
        };
    }
    return {name, 1,
            [m](Game& g, const std::vector<int>& i) -> std::optional<FieldRef> {
                // Only i[0] is read, which is safe because ResolveField has already checked that
                // exactly one index was given.
                if (i[0] < L || i[0] > H) return std::nullopt;
                return FieldRef{KindOf<T>(), &(g.*m)(i[0])};
            },
            [m](const Game& g) {
                Json a = Json::array();
                for (int k = L; k <= H; ++k) a.push_back(ValueJson((g.*m)(k)));
                return a;
            },
            read};
}

// As Array, with the JSON a list over the first index of lists over the second. Each row's shape
// is checked before its values, so a bad row stops the read midway.
template <class T, int L1, int H1, int L2, int H2>
FieldDef Array2(std::string_view name, Arr2<T, L1, H1, L2, H2> Game::*m, Limits limits = {}) {
    Reader read;
    if (limits.saved) {
        read = [name, m, limits](Game& g, const Json& j) -> std::optional<std::string> {
            if (!j.is_array() || j.size() != H1 - L1 + 1)
                return std::string(name) + " has a wrong shape";
            for (int k = L1; k <= H1; ++k) {
                const Json& row = j[static_cast<std::size_t>(k - L1)];
                if (!row.is_array() || row.size() != H2 - L2 + 1)
                    return std::string(name) + " has a wrong shape";
                for (int i = L2; i <= H2; ++i) {
                    if (auto e =
                            ReadValue(row[static_cast<std::size_t>(i - L2)], (g.*m)(k, i), limits))
                        return At(name, k, i) + " " + *e;
                }
            }
            return std::nullopt;
        };
    }
    return {name, 2,
            [m](Game& g, const std::vector<int>& i) -> std::optional<FieldRef> {
                // Both indices are checked against their own bounds, and ResolveField guarantees
                // that two were given.
                if (i[0] < L1 || i[0] > H1 || i[1] < L2 || i[1] > H2) return std::nullopt;
                return FieldRef{KindOf<T>(), &(g.*m)(i[0], i[1])};
            },
            [m](const Game& g) {
                Json a = Json::array();
                for (int k = L1; k <= H1; ++k) {
                    Json row = Json::array();
                    for (int j = L2; j <= H2; ++j) row.push_back(ValueJson((g.*m)(k, j)));
                    a.push_back(row);
                }
                return a;
            },
            read};
}

// Weights are numbered 0 to kRecords inclusive, so kRecords + 1 values are written. The row has no
// reader, so a save's weights are never read back.
template <int In, int H>
FieldDef Weights(std::string_view name, NetWeights<In, H> Game::*m) {
    constexpr int kLast = NetWeights<In, H>::kRecords;
    return {name,
            1,
            [m](Game& g, const std::vector<int>& i) -> std::optional<FieldRef> {
                if (i[0] < 0 || i[0] > kLast) return std::nullopt;
                return FieldRef{FieldRef::Kind::Real, &(g.*m)(i[0])};
            },
            [m](const Game& g) {
                Json a = Json::array();
                for (int k = 0; k <= kLast; ++k) a.push_back(ValueJson((g.*m)(k)));
                return a;
            },
            {}};
}

// Goes through the SunWeights accessor rather than a member pointer, with a second index from 0 to
// 3; like Weights, it is dumped but never read.
FieldDef SunWeightsField(std::string_view name) {
    constexpr int kLast = SunNetWeights::kRecords;
    return {name,
            2,
            [](Game& g, const std::vector<int>& i) -> std::optional<FieldRef> {
                if (i[0] < 0 || i[0] > kLast || i[1] < 0 || i[1] > 3) return std::nullopt;
                return FieldRef{FieldRef::Kind::Real, &g.SunWeights(i[0], i[1])};
            },
            [](const Game& g) {
                Json a = Json::array();
                for (int k = 0; k <= kLast; ++k) {
                    Json row = Json::array();
                    for (int e = 0; e <= 3; ++e) row.push_back(ValueJson(g.SunWeights(k, e)));
                    a.push_back(row);
                }
                return a;
            },
            {}};
}

// A field of a few coded values (a choice, a flag), saved as a whole number from 0 to `hi` since
// `since`. The console shows it; only the game's own actions set it.
template <class T>
FieldDef Coded(std::string_view name, T Game::*m, int hi, int since) {
    // Reads into a local int16 and casts only after the check against 0..hi, so the member never
    // takes a value outside that range.
    Reader read = [name, m, hi](Game& g, const Json& j) -> std::optional<std::string> {
        int16 v = 0;
        if (auto e = ReadValue(j, v, Ints(0, hi))) return std::string(name) + " " + *e;
        g.*m = static_cast<T>(v);
        return std::nullopt;
    };
    return {name,
            0,
            [m](Game& g, const std::vector<int>&) -> std::optional<FieldRef> {
                // ReadOnlyText with a null pointer: the console can show the number but has
                // nothing to write through.
                return FieldRef{FieldRef::Kind::ReadOnlyText, nullptr,
                                std::to_string(static_cast<int>(g.*m))};
            },
            [m](const Game& g) { return Json(static_cast<int>(g.*m)); },
            read,
            since};
}

// Serves fixed texts from a lookup function over lo..hi. They do not depend on the game, are never
// read back, and the console can only view them.
FieldDef Table(std::string_view name, int lo, int hi, const std::string& (*text)(int)) {
    return {name,
            1,
            [lo, hi, text](Game&, const std::vector<int>& i) -> std::optional<FieldRef> {
                if (i[0] < lo || i[0] > hi) return std::nullopt;
                return FieldRef{FieldRef::Kind::ReadOnlyText, nullptr, text(i[0])};
            },
            [lo, hi, text](const Game&) {
                Json a = Json::array();
                for (int k = lo; k <= hi; ++k) a.push_back(text(k));
                return a;
            },
            {}};
}

// The limits of a saved game are the ranges the game itself keeps; the texts are bounded far
// above anything a game writes, so that a save cannot make the program swallow a flood.
constexpr int kMaxScore = 9999;
constexpr double kMaxParam = 100;  // pharaoh-valuation parameters are single digits
constexpr double kMaxValue = 1e6;  // network values and valuations stay far below
constexpr std::size_t kMaxName = 1024;
constexpr std::size_t kMaxLine = 16 * 1024;
constexpr std::size_t kMaxHistory = 1024 * 1024;

const std::vector<FieldDef>& Fields() {
    // The order of this list is the key order of every JSON written and the order in which
    // ReadGameFields checks fields. Fields whose last argument is 3 are required only in saves of
    // version 3 or later.
    static const std::vector<FieldDef> fields = {
        Scalar("NumPlayers", &Game::NumPlayers, Ints(3, 5)),
        Scalar("CurPlayer", &Game::CurPlayer, Ints(1, 5)),
        Scalar("GameState", &Game::GameState, Ints(1, 12)),
        Scalar("Epoch", &Game::Epoch, Ints(1, 3)),
        Scalar("NetPlayers", &Game::NetPlayers),
        Scalar("Difficulty", &Game::Difficulty),
        Coded("EasyMode", &Game::EasyMode, 1, 3),
        Scalar("Bag", &Game::Bag, Text(kBagSize)),
        Scalar("Block", &Game::Block, Text(8)),
        Array2("Tiles", &Game::Tiles, Ints(0, kBagSize)),
        Scalar("UjoCount", &Game::UjoCount, Ints(0, 10)),
        Scalar("UjoTrackLen", &Game::UjoTrackLen, Ints(8, 10)),
        Array2("Suns", &Game::Suns, Ints(-16, 16)),
        Scalar("SunOnBlock", &Game::SunOnBlock, Ints(1, 16)),
        Array("Bid", &Game::Bid, Ints(0, 16)),
        Scalar("Winner", &Game::Winner, Ints(0, 5)),
        Scalar("VoluntaryCall", &Game::VoluntaryCall, Ints(kTrue, kFalse)),
        Array("DiscardsOwed", &Game::DiscardsOwed, Ints(0, 8)),
        Array("DiscardList", &Game::DiscardList, Ints(0, kHeldTypes)),
        Scalar("DiscardAfterGod", &Game::DiscardAfterGod, Ints(kTrue, kFalse)),
        Scalar("GodPick", &Game::GodPick, Ints(0, kTileTypes - 1)),
        Coded("PendingChoice", &Game::PendingChoice, static_cast<int>(Choice::Discard), 3),
        Scalar("PendingSun", &Game::PendingSun, Ints(0, 16), 3),
        Array("Score", &Game::Score, Ints(-kMaxScore, kMaxScore)),
        Array("ScoreChange", &Game::ScoreChange, Ints(-kMaxScore, kMaxScore)),
        Array("PlayerName", &Game::PlayerName, Text(kMaxName)),
        Scalar("History", &Game::History, Text(kMaxHistory)),
        Scalar("LastStatusLine", &Game::LastStatusLine, Text(kMaxLine)),
        Table("TileName", 1, 22, &TileNameText),
        Table("MonumentPlural", 1, 8, &MonumentPluralText),
        Table("TileTip", 1, 24, &TileTipText),
        Array("PharProfile", &Game::PharProfile, Ints(0, 5)),
        Array2("PharParams", &Game::PharParams, Reals(kMaxParam)),
        Weights("LotWeights", &Game::LotWeights),
        SunWeightsField("SunWeights"),
        Array("Neuron", &Game::Neuron, Reals(kMaxValue)),
        Array("SunNeuron", &Game::SunNeuron, Reals(kMaxValue)),
        Array("LotValue", &Game::LotValue, Reals(kMaxValue)),
        Array("BlockSunValue", &Game::BlockSunValue, Reals(kMaxValue)),
        Array("SunNextValue", &Game::SunNextValue, Reals(kMaxValue)),
        Array("SunBidValue", &Game::SunBidValue, Reals(kMaxValue)),
    };
    return fields;
}

}  // namespace

// Searches the table in order and uses the first row of that name. A wrong number of indices fails
// here, before resolve runs, which is what lets each resolve read i[0] or i[1] unchecked.
std::optional<FieldRef> ResolveField(Game& g, std::string_view name, const std::vector<int>& idx) {
    for (const FieldDef& f : Fields()) {
        if (f.name != name) continue;
        if (static_cast<int>(idx.size()) != f.dims) return std::nullopt;
        return f.resolve(g, idx);
    }
    return std::nullopt;
}

// Writes every row, including fixed tables, weights and the fields that have no reader.
Json RecordJson(const Game& g) {
    Json j = Json::object();
    for (const FieldDef& f : Fields()) j[std::string(f.name)] = f.json(g);
    return j;
}

// Only rows with a reader, the same set ReadGameFields reads, so a save written here reads back
// field for field.
Json GameFieldsJson(const Game& g) {
    Json j = Json::object();
    for (const FieldDef& f : Fields()) {
        if (f.read) j[std::string(f.name)] = f.json(g);
    }
    return j;
}

// Fields newer than version are skipped, not required. Keys in the JSON that name no readable
// field are ignored. The first missing or failing field ends the read.
std::optional<std::string> ReadGameFields(Game& g, const Json& j, int version) {
    if (!j.is_object()) return "the record is not an object";
    for (const FieldDef& f : Fields()) {
        if (!f.read || f.since > version) continue;
        auto it = j.find(std::string(f.name));
        if (it == j.end()) return std::string(f.name) + " is missing";
        if (auto e = f.read(g, *it)) return e;
    }
    return std::nullopt;
}

std::string ColorText(Color c) {
    char buf[8];
    // Only the low 24 bits are kept, in lowercase hex: 0x12ABCDEF is written "#abcdef".
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
}

std::optional<Color> ParseColor(const std::string& s) {
    // Demands a hash and exactly six hex digits, checked before strtoul, which would otherwise
    // take leading spaces or a sign.
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    for (std::size_t i = 1; i < 7; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    }
    return static_cast<Color>(std::strtoul(s.c_str() + 1, nullptr, 16));
}

Json ControlJson(const Control& c) {
    Json j = Json::object();
    j["visible"] = c.visible;
    j["enabled"] = c.enabled;
    j["caption"] = c.caption;
    j["tooltip"] = c.tooltip;
    j["fore"] = ColorText(c.fore);
    j["back"] = ColorText(c.back);
    j["fill"] = ColorText(c.fill);
    j["picture"] = PictureText(c.picture);
    j["left"] = c.left;
    j["top"] = c.top;
    return j;
}

Json MenuItemJson(const MenuItem& m) {
    Json j = Json::object();
    // Every menu item is written as visible; nothing of the MenuItem decides it.
    j["visible"] = true;
    j["enabled"] = m.enabled;
    j["checked"] = m.checked;
    return j;
}

Json BoardJson(const Board& board) {
    // The lookups only find controls; they change nothing.
    Board& b = const_cast<Board&>(board);
    Json j = Json::object();
    for (const ControlName& n : kControlNames) {
        // A negative lo marks a single control, written as one object rather than a list.
        if (n.lo < 0) {
            j[std::string(n.name)] = ControlJson(*FindControl(b, n.name));
            continue;
        }
        Json a = Json::array();
        for (int i = n.lo; i <= n.hi; ++i) {
            Control* c = FindControl(b, n.name, i);
            // A slot with no control becomes JSON null, so the list keeps one entry per index and
            // entry i - lo stays aligned with index i.
            a.push_back(c ? ControlJson(*c) : Json());
        }
        j[std::string(n.name)] = a;
    }
    Json menu = Json::object();
    for (std::string_view name : kMenuItemNames)
        menu[std::string(name)] = MenuItemJson(*FindMenuItem(b, name));
    j["menu"] = menu;
    return j;
}

std::string GeneratorText(std::uint64_t state) {
    char buf[24];
    // Zero-padded to sixteen digits, the exact length ParseGeneratorText demands.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(state));
    return buf;
}

std::optional<std::uint64_t> ParseGeneratorText(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    const std::string& s = j.get_ref<const std::string&>();
    // Exactly sixteen hex digits, checked before strtoull, so it never meets a sign, spaces or a
    // prefix, and the value always fits in 64 bits.
    if (s.size() != 16) return std::nullopt;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    return std::strtoull(s.c_str(), nullptr, 16);
}

}  // namespace ujo::save
