// ujo-gen-weights: writes the twelve provisional weight tables (p3data..p5data: nnet, sun1, sun2,
// sun3) until trained tables replace them. Usage: ujo-gen-weights <dir>  (normally data/weights).
//
// The tables are hand-designed, not trained, and fully deterministic (a fixed splitmix64 seed per
// table, no platform distributions), so running the tool again rewrites the same bytes.
//
// Lot network. Each of hidden units 2..11 carries one group of the meaningful inputs near the
// linear part of its sigmoid, with the weight of input j chosen so that one unit of that input is
// worth about `points` to the output after the output activation (slope about 6.78 points per unit
// of the output sum around a worth of 0): Pharaoh standing gains and losses, Niles and Floods,
// Gods, monument types, pairs and extra monuments, civilization types. Disasters need no units of
// their own: they show as negative changes in these inputs. Output weights alternate in sign
// (with the input weights negated to match) so that the units' resting outputs cancel. Unit 1
// holds the telling records (its weights from inputs 1..3), unit 20 a constant that, with the
// output bias (fixed at 0.428 for three players), puts the worth of a lot that changes nothing at
// 0 on a typical mid-game position. Every other weight is small noise (|w| <= 0.002).
//
// Sun network. Hidden units 2..7 read the six thermometer inputs 14..19 (other players' suns
// above this one), unit 8 the player's own higher suns, unit 1 (holding the three-player epoch-1
// telling records) the players holding higher suns; the output bias puts the best sun at about
// 9, 8, 7 points in epochs 1, 2, 3, and each higher sun of another player takes about a third of
// a unit off the output sum, so the worth falls with the sun's rank to the floor of 1.
//
// Every weight is rounded to the 5-character field grid as it is made, and the calibrations use
// the rounded weights, so the tables behave exactly as designed after loading.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ai/table_format.h"
#include "game/net_shape.h"

namespace {

using ujo::TableKind;

class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    // Uniform in [-1, 1).
    double Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) / 4503599627370496.0 - 1.0;
    }

  private:
    std::uint64_t state_;
};

// A weight as the engine will load it: clamped to the trained range, rounded to the field grid.
float Quantise(double weight, const TableKind& kind) {
    double stored = weight * kind.scale;
    if (stored < kind.minStored) stored = kind.minStored;
    if (stored > kind.maxStored) stored = kind.maxStored;
    char field[ujo::kFieldLength];
    ujo::FormatField(stored, field);
    return static_cast<float>(ujo::ParseField(std::string_view(field, ujo::kFieldLength)) /
                              kind.scale);
}

double Sigmoid(double x) {
    return 1.0 / (1.0 + std::pow(ujo::kHiddenBase, -x));
}

struct Telling {
    double w1, w2, w3;
};

// The telling records 1..3 of a table: the weights the game fixes, or `otherwise` where it fixes
// none.
Telling TellingOf(int players, int table, double otherwise) {
    return {ujo::FixedWeightOf(players, table, 1).value_or(otherwise),
            ujo::FixedWeightOf(players, table, 2).value_or(otherwise),
            ujo::FixedWeightOf(players, table, 3).value_or(otherwise)};
}

// ---- lot network ----

struct Feature {
    int unit;
    int input;
    double points;
};

// Worth in points of one unit of each meaningful input.
constexpr Feature kLotFeatures[] = {
    {2, 18, 1.0},  {2, 17, 0.3},  {2, 35, 0.4}, {2, 36, 0.5},  // Pharaoh standing
    {3, 19, 1.2},  {3, 37, 0.8},  {3, 38, 0.5},                // Niles on the block
    {4, 20, 0.8},  {4, 21, 1.0},                               // Floods, Niles gaining Floods
    {5, 16, 1.5},                                              // Gods on the block
    {6, 22, 0.5},  {6, 24, 1.0},                               // monuments, epoch 1
    {7, 41, 0.7},  {7, 43, 1.5},                               // monuments, epoch 2
    {8, 44, 1.0},  {8, 46, 2.5},                               // monuments, epoch 3
    {9, 25, 2.0},  {9, 26, 1.0},                               // pairs no longer in the bag, extras
    {10, 27, 2.5}, {10, 28, 1.5},                              // first and second civilization type
    {11, 29, 2.0}, {11, 30, 0.3},                              // further types, surplus
};

constexpr double kFinSlope = 6.776;   // d FinActive / dx where FinActive = 0
constexpr double kFinZero = -0.4356;  // FinActive(kFinZero) = 0
constexpr double kFeatureOutWeight = 1.6;
constexpr int kConstantUnit = 20;

int LotIndex(int unit, int input) {
    return (unit - 1) * ujo::kLotInputs + input;
}

// A typical mid-game position with nothing on the block: the resting inputs of the calibration.
std::vector<double> LotRestInputs() {
    std::vector<double> x(ujo::kLotInputs + 1, 0.0);
    x[1] = -1;
    x[2] = 1;
    x[3] = 1;
    x[4] = 1;
    x[7] = 2;
    x[8] = 1;
    x[10] = -1;
    x[11] = 3.0;
    x[12] = 3.67;
    x[13] = 4.33;
    x[31] = 6;
    x[32] = 2;
    x[33] = 1;
    x[34] = -1;
    x[39] = -1;
    x[40] = -1;
    return x;
}

double LotHidden(const std::vector<float>& w, const std::vector<double>& x, int unit) {
    double sum = 0;
    for (int j = 1; j <= ujo::kLotInputs; ++j) sum += w[LotIndex(unit, j)] * x[j];
    return Sigmoid(sum);
}

std::vector<float> MakeLot(int players, std::uint64_t seed) {
    const Telling telling = TellingOf(players, 0, 0.0);
    const std::optional<double> fixedBias = ujo::FixedWeightOf(players, 0, ujo::kLotRecords);
    const TableKind& kind = ujo::kLotTable;
    Noise noise(seed);
    std::vector<float> w(ujo::kLotRecords + 1, 0.0f);
    for (int i = 1; i <= ujo::kLotRecords; ++i) w[i] = Quantise(0.002 * noise.Next(), kind);
    w[1] = Quantise(telling.w1, kind);
    w[2] = Quantise(telling.w2, kind);
    w[3] = Quantise(telling.w3, kind);
    const int hidden = ujo::kLotInputs * ujo::kLotHidden;
    for (int h = 1; h <= ujo::kLotHidden; ++h) w[hidden + h] = Quantise(0.05 * noise.Next(), kind);
    w[hidden + 1] = Quantise(0.2, kind);
    for (int unit = 2; unit <= 11; ++unit) {
        const double sign = unit % 2 == 0 ? 1.0 : -1.0;
        w[hidden + unit] = Quantise(sign * kFeatureOutWeight, kind);
        w[LotIndex(unit, 1)] = 0;
    }
    for (const Feature& f : kLotFeatures) {
        const double out = w[hidden + f.unit];
        w[LotIndex(f.unit, f.input)] = Quantise(f.points * 4.0 / (out * kFinSlope), kind);
    }
    for (int j = 1; j <= ujo::kLotInputs; ++j) w[LotIndex(kConstantUnit, j)] = 0;

    // Output sum at rest = sum over units of out(h) * h - bias; make it kFinZero.
    const std::vector<double> rest = LotRestInputs();
    double others = 0;
    for (int h = 1; h <= ujo::kLotHidden; ++h) {
        if (h != kConstantUnit) others += w[hidden + h] * LotHidden(w, rest, h);
    }
    if (fixedBias) {
        w[ujo::kLotRecords] = Quantise(*fixedBias, kind);
        // The constant unit rests at 0.5.
        w[hidden + kConstantUnit] = Quantise(2.0 * (kFinZero + w[ujo::kLotRecords] - others), kind);
    } else {
        w[hidden + kConstantUnit] = Quantise(0.5, kind);
        w[ujo::kLotRecords] = Quantise(others + 0.5 * w[hidden + kConstantUnit] - kFinZero, kind);
    }
    return w;
}

// ---- sun network ----

int SunIndex(int unit, int input) {
    return (unit - 1) * ujo::kSunInputs + input;
}

std::vector<float> MakeSun(Telling telling, double thermoOut, double topWorth, std::uint64_t seed) {
    const TableKind& kind = ujo::kSunTable;
    Noise noise(seed);
    std::vector<float> w(ujo::kSunRecords + 1, 0.0f);
    for (int i = 1; i <= ujo::kSunRecords; ++i) w[i] = Quantise(0.002 * noise.Next(), kind);
    w[1] = Quantise(telling.w1, kind);
    w[2] = Quantise(telling.w2, kind);
    w[3] = Quantise(telling.w3, kind);
    const int hidden = ujo::kSunInputs * ujo::kSunHidden;
    for (int h = 1; h <= ujo::kSunHidden; ++h) w[hidden + h] = Quantise(0.05 * noise.Next(), kind);
    w[hidden + 1] = Quantise(1.0, kind);
    for (int k = 0; k < 6; ++k) {
        const int unit = 2 + k;
        w[SunIndex(unit, 1)] = 0;
        w[SunIndex(unit, 14 + k)] = Quantise(-0.5, kind);
        w[hidden + unit] = Quantise(thermoOut, kind);
    }
    w[SunIndex(8, 1)] = 0;
    w[SunIndex(8, 4)] = Quantise(-0.4, kind);
    w[hidden + 8] = Quantise(1.0, kind);

    // The best sun of the game: no sun above it anywhere; three suns in play per player.
    std::vector<double> x(ujo::kSunInputs + 1, 0.0);
    x[1] = -1;
    x[10] = 9;
    x[11] = 2;
    x[32] = 3;
    double sum = 0;
    for (int h = 1; h <= ujo::kSunHidden; ++h) {
        double z = 0;
        for (int j = 1; j <= ujo::kSunInputs; ++j) z += w[SunIndex(h, j)] * x[j];
        sum += w[hidden + h] * Sigmoid(z);
    }
    const double target =
        std::log(topWorth / (ujo::kSunOutputScale - topWorth)) / std::log(ujo::kSunOutputBase);
    w[ujo::kSunRecords] = Quantise(sum - target, kind);
    return w;
}

bool Write(const std::filesystem::path& path, const std::vector<float>& w, const TableKind& kind) {
    std::string text;
    if (!ujo::WriteTable(w.data() + 1, kind.records, kind, text)) return false;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ujo-gen-weights <dir>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    struct Set {
        int players;
        double thermoOut;
    };
    const Set sets[] = {{3, 2.5}, {4, 2.4}, {5, 2.0}};
    const double topWorth[3] = {9, 8, 7};
    bool ok = true;
    for (const Set& s : sets) {
        const std::filesystem::path holder = dir / ("p" + std::to_string(s.players) + "data");
        const std::uint64_t seed = 0x556A6F0000ull + static_cast<std::uint64_t>(s.players) * 16;
        ok = ok && Write(holder / "nnet", MakeLot(s.players, seed), ujo::kLotTable);
        for (int e = 1; e <= 3; ++e) {
            // Tables without fixed telling records start them at -0.3.
            const Telling t = TellingOf(s.players, e, -0.3);
            ok = ok && Write(holder / ("sun" + std::to_string(e)),
                             MakeSun(t, s.thermoOut, topWorth[e - 1], seed + e), ujo::kSunTable);
        }
    }
    if (!ok) {
        std::fprintf(stderr, "ujo-gen-weights: could not write the tables\n");
        return 1;
    }
    return 0;
}
