/*
 * Gives the console named access to the record's fields through one table of definitions, each
 * holding a name, its number of indices and two functions over a Game. One function turns checked
 * indices into a typed pointer into the record; the other renders every value of the field as
 * JSON. ResolveField and RecordJson both walk the same table, built once on first use. RecordJson
 * therefore writes its keys in table order, and the ordered_json type keeps that order.
 */
#include "tools/console/fields.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace ujo::console {

namespace {

// Maps a field's element type to its kind: int16 gives Int and float gives Real. Every other type,
// such as std::string, gives Text.
template <class T>
constexpr FieldRef::Kind KindOf() {
    if constexpr (std::is_same_v<T, int16>) return FieldRef::Kind::Int;
    if constexpr (std::is_same_v<T, float>) return FieldRef::Kind::Real;
    return FieldRef::Kind::Text;
}

// For a float, the value is printed and read back as a double instead of being widened directly.
// For 0.1f the widened double is 0.100000001490116…, while "%.9g" yields 0.100000001, which is
// what the JSON then holds.
template <class T>
nlohmann::ordered_json ValueJson(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
        // Nine significant digits give the float back exactly without the noise of its double.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        return nlohmann::ordered_json(std::strtod(buf, nullptr));
    } else {
        return nlohmann::ordered_json(v);
    }
}

// dims is the exact number of indices resolve expects. ResolveField checks it before calling
// resolve, so each resolve can read i[0] and i[1] without a size check.
struct FieldDef {
    std::string_view name;
    int dims;
    std::function<std::optional<FieldRef>(Game&, const std::vector<int>&)> resolve;
    std::function<nlohmann::ordered_json(Game&)> json;
};

// A field with no indices: resolve ignores the index vector and always succeeds with the member's
// address.
template <class T>
FieldDef Scalar(std::string_view name, T Game::*m) {
    return {name, 0,
            [m](Game& g, const std::vector<int>&) -> std::optional<FieldRef> {
                return FieldRef{KindOf<T>(), &(g.*m)};
            },
            [m](Game& g) { return ValueJson(g.*m); }};
}

// One index in L..H inclusive; anything outside gives nullopt. The JSON list starts at L, so its
// element 0 is record index L: for an array over 1..5, index 0 is refused and list position 0
// holds index 1.
template <class T, int L, int H>
FieldDef Array(std::string_view name, Arr<T, L, H> Game::*m) {
    return {name, 1,
            [m](Game& g, const std::vector<int>& i) -> std::optional<FieldRef> {
                if (i[0] < L || i[0] > H) return std::nullopt;
                return FieldRef{KindOf<T>(), &(g.*m)(i[0])};
            },
            [m](Game& g) {
                nlohmann::ordered_json a = nlohmann::ordered_json::array();
                for (int k = L; k <= H; ++k) a.push_back(ValueJson((g.*m)(k)));
                return a;
            }};
}

template <class T, int L1, int H1, int L2, int H2>
FieldDef Array2(std::string_view name, Arr2<T, L1, H1, L2, H2> Game::*m) {
    return {name, 2,
            [m](Game& g, const std::vector<int>& i) -> std::optional<FieldRef> {
                if (i[0] < L1 || i[0] > H1 || i[1] < L2 || i[1] > H2) return std::nullopt;
                return FieldRef{KindOf<T>(), &(g.*m)(i[0], i[1])};
            },
            [m](Game& g) {
                nlohmann::ordered_json a = nlohmann::ordered_json::array();
                for (int k = L1; k <= H1; ++k) {
                    nlohmann::ordered_json row = nlohmann::ordered_json::array();
                    for (int j = L2; j <= H2; ++j) row.push_back(ValueJson((g.*m)(k, j)));
                    a.push_back(row);
                }
                return a;
            }};
}

// Weight tables are indexed from 0 through kRecords inclusive, so the JSON list has kRecords + 1
// entries. Every entry is a float, so the kind is always Real.
template <int In, int H>
FieldDef Weights(std::string_view name, NetWeights<In, H> Game::*m) {
    constexpr int kLast = NetWeights<In, H>::kRecords;
    return {name, 1,
            [m](Game& g, const std::vector<int>& i) -> std::optional<FieldRef> {
                if (i[0] < 0 || i[0] > kLast) return std::nullopt;
                return FieldRef{FieldRef::Kind::Real, &(g.*m)(i[0])};
            },
            [m](Game& g) {
                nlohmann::ordered_json a = nlohmann::ordered_json::array();
                for (int k = 0; k <= kLast; ++k) a.push_back(ValueJson((g.*m)(k)));
                return a;
            }};
}

// Two indices: the record from 0 through kRecords, and the second index from 0 through 3. The JSON
// gives one list of four values per record.
FieldDef SunWeightsField(std::string_view name) {
    constexpr int kLast = SunNetWeights::kRecords;
    return {name, 2,
            [](Game& g, const std::vector<int>& i) -> std::optional<FieldRef> {
                if (i[0] < 0 || i[0] > kLast || i[1] < 0 || i[1] > 3) return std::nullopt;
                return FieldRef{FieldRef::Kind::Real, &g.SunWeights(i[0], i[1])};
            },
            [](Game& g) {
                nlohmann::ordered_json a = nlohmann::ordered_json::array();
                for (int k = 0; k <= kLast; ++k) {
                    nlohmann::ordered_json row = nlohmann::ordered_json::array();
                    for (int e = 0; e <= 3; ++e) row.push_back(ValueJson(g.SunWeights(k, e)));
                    a.push_back(row);
                }
                return a;
            }};
}

// A table of texts produced by a function, not stored in Game: resolve ignores the game and
// returns a null pointer with the text copied into roText. The JSON calls the function once for
// each index from lo to hi.
FieldDef Table(std::string_view name, int lo, int hi, const std::string& (*text)(int)) {
    return {name, 1,
            [lo, hi, text](Game&, const std::vector<int>& i) -> std::optional<FieldRef> {
                if (i[0] < lo || i[0] > hi) return std::nullopt;
                return FieldRef{FieldRef::Kind::ReadOnlyText, nullptr, text(i[0])};
            },
            [lo, hi, text](Game&) {
                nlohmann::ordered_json a = nlohmann::ordered_json::array();
                for (int k = lo; k <= hi; ++k) a.push_back(text(k));
                return a;
            }};
}

// The static vector is built on the first call and then shared by every lookup. Its order is the
// key order of RecordJson. If a name appeared twice, ResolveField would take the first entry,
// while RecordJson would let the later entry overwrite the key.
const std::vector<FieldDef>& Fields() {
    static const std::vector<FieldDef> fields = {
        Scalar("NumPlayers", &Game::NumPlayers),
        Scalar("CurPlayer", &Game::CurPlayer),
        Scalar("GameState", &Game::GameState),
        Scalar("Epoch", &Game::Epoch),
        Scalar("NetPlayers", &Game::NetPlayers),
        Scalar("Difficulty", &Game::Difficulty),
        Scalar("Bag", &Game::Bag),
        Scalar("Block", &Game::Block),
        Array2("Tiles", &Game::Tiles),
        Scalar("UjoCount", &Game::UjoCount),
        Scalar("UjoTrackLen", &Game::UjoTrackLen),
        Array2("Suns", &Game::Suns),
        Scalar("SunOnBlock", &Game::SunOnBlock),
        Array("Bid", &Game::Bid),
        Scalar("Winner", &Game::Winner),
        Scalar("VoluntaryCall", &Game::VoluntaryCall),
        Array("DiscardsOwed", &Game::DiscardsOwed),
        Array("DiscardList", &Game::DiscardList),
        Scalar("DiscardAfterGod", &Game::DiscardAfterGod),
        Scalar("GodPick", &Game::GodPick),
        Array("Score", &Game::Score),
        Array("ScoreChange", &Game::ScoreChange),
        Array("PlayerName", &Game::PlayerName),
        Scalar("History", &Game::History),
        Scalar("LastStatusLine", &Game::LastStatusLine),
        Table("TileName", 1, 22, &TileNameText),
        Table("MonumentPlural", 1, 8, &MonumentPluralText),
        Table("TileTip", 1, 24, &TileTipText),
        Array("PharProfile", &Game::PharProfile),
        Array2("PharParams", &Game::PharParams),
        Weights("LotWeights", &Game::LotWeights),
        SunWeightsField("SunWeights"),
        Array("Neuron", &Game::Neuron),
        Array("SunNeuron", &Game::SunNeuron),
        Array("LotValue", &Game::LotValue),
        Array("BlockSunValue", &Game::BlockSunValue),
        Array("SunNextValue", &Game::SunNextValue),
        Array("SunBidValue", &Game::SunBidValue),
    };
    return fields;
}

}  // namespace

// A linear search by name. An unknown name falls through to nullopt, and a wrong index count
// returns nullopt at once, without looking at later entries.
std::optional<FieldRef> ResolveField(Game& g, std::string_view name, const std::vector<int>& idx) {
    for (const FieldDef& f : Fields()) {
        if (f.name != name) continue;
        if (static_cast<int>(idx.size()) != f.dims) return std::nullopt;
        return f.resolve(g, idx);
    }
    return std::nullopt;
}

// Every field, Table fields included, is rendered on each call, so the result reflects the game's
// state at that moment.
nlohmann::ordered_json RecordJson(Game& g) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const FieldDef& f : Fields()) j[std::string(f.name)] = f.json(g);
    return j;
}

}  // namespace ujo::console
