/*
 * Implements the trainer's side of the two table networks: a one-hidden-layer forward pass with
 * logistic activations in a chosen base, its gradient, box bounds, conversion to and from
 * WeightSet, and the round trip through the game's table writer and parser. Layer feeds both
 * Forward and Backward, so the gradient is taken at the same activations that give the output.
 * Quantise and SaveTables both write each table with WriteTableText and parse it back with
 * ReadBack, so their values end on whatever the text can hold. SaveTables also puts each table on
 * disk and compares the stored bytes.
 */
#include "tools/train/net.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ai/ai.h"
#include "ai/table_format.h"
#include "ai/weights.h"

namespace ujo::train {
namespace {

// Kept as natural logs because the slope of 1 / (1 + b^-a) is ln b · s · (1 - s).
const double kLnHiddenBase = std::log(kHiddenBase);
const double kLnLotOutputBase = std::log(kLotOutputBase);
const double kLnSunOutputBase = std::log(kSunOutputBase);

// A logistic in base kHiddenBase, the standard sigmoid of a · ln(kHiddenBase); a = 0 gives 0.5.
double Hidden(double a) {
    return 1.0 / (1.0 + std::pow(kHiddenBase, -a));
}

// The output activation and its slope for a table kind.
double OutputActivation(int table, double z, double& slope) {
    // Table 0 is the lot kind, any other table is the sun kind. The lot shift moves the output but
    // not the slope, and the sun output has no shift.
    if (table == 0) {
        const double s = 1.0 / (1.0 + std::pow(kLotOutputBase, -z));
        slope = kLotOutputScale * kLnLotOutputBase * s * (1.0 - s);
        return kLotOutputScale * s + kLotOutputShift;
    }
    const double s = 1.0 / (1.0 + std::pow(kSunOutputBase, -z));
    slope = kSunOutputScale * kLnSunOutputBase * s * (1.0 - s);
    return kSunOutputScale * s;
}

// Hidden activations and the output's argument z.
double Layer(int table, const Params& w, const float* x, double* h) {
    // Record layout: hidden row k at [k·inputs, (k+1)·inputs), then output weight k at
    // inputs·hidden + k, then the bias last. For example, 3 inputs and 2 hidden give 9 records:
    // rows at 0..2 and 3..5, output weights at 6 and 7, bias at 8. `h` needs room for s.hidden
    // values. Hidden units have no bias record.
    const NetShape s = ShapeOf(table);
    double z = 0;
    for (int k = 0; k < s.hidden; ++k) {
        const double* row = w.data() + k * s.inputs;
        double a = 0;
        for (int j = 0; j < s.inputs; ++j) a += row[j] * x[j];
        h[k] = Hidden(a);
        z += w[static_cast<std::size_t>(s.inputs * s.hidden + k)] * h[k];
    }
    z -= w[static_cast<std::size_t>(s.records() - 1)];  // the output's bias input is -1
    return z;
}

const TableKind& KindOf(int table) {
    return table == 0 ? kLotTable : kSunTable;
}

}  // namespace

double Forward(int table, const Params& w, const float* x) {
    // kMaxHidden must be at least the hidden count of either shape.
    double h[kMaxHidden];
    double slope;
    return OutputActivation(table, Layer(table, w, x, h), slope);
}

double Backward(int table, const Params& w, const float* x, double dOut, Params& grad,
                bool hiddenToo) {
    const NetShape s = ShapeOf(table);
    double h[kMaxHidden];
    double slope;
    // Runs the forward pass again to get the hidden activations and the output slope for this
    // input.
    const double out = OutputActivation(table, Layer(table, w, x, h), slope);
    // dz is d loss / d z by the chain rule through the output activation.
    const double dz = dOut * slope;
    const std::size_t outAt = static_cast<std::size_t>(s.inputs * s.hidden);
    for (int k = 0; k < s.hidden; ++k) {
        grad[outAt + static_cast<std::size_t>(k)] += dz * h[k];
        // When output-only, the hidden rows of `grad` are left untouched.
        if (!hiddenToo) continue;
        // Uses the current output weight: dz · w_k · ln b · h(1 - h) is d loss / d a_k.
        const double da =
            dz * w[outAt + static_cast<std::size_t>(k)] * kLnHiddenBase * h[k] * (1.0 - h[k]);
        double* g = grad.data() + k * s.inputs;
        for (int j = 0; j < s.inputs; ++j) g[j] += da * x[j];
    }
    // The bias enters z as -w, so its gradient is -dz.
    grad[static_cast<std::size_t>(s.records() - 1)] -= dz;
    return out;
}

double BackwardOutput(int table, const Params& w, const float* x, double dOut, Params& grad) {
    return Backward(table, w, x, dOut, grad, false);
}

void Bounds::Project(Params& w) const {
    // Clamps each entry to [lo, hi], so a pinned record is forced to its fixed value. lo and hi
    // must be at least as long as w.
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = std::min(hi[i], std::max(lo[i], w[i]));
}

Bounds BoundsFor(int players, int table) {
    const TableKind& kind = KindOf(table);
    const std::size_t n = static_cast<std::size_t>(ShapeOf(table).records());
    // The stored field limits divided by the kind's scale, so the bounds are in the same units as
    // the parameters.
    Bounds b{std::vector<double>(n, kind.minStored / kind.scale),
             std::vector<double>(n, kind.maxStored / kind.scale)};
    for (const FixedWeight& f : kFixedWeights) {
        // FixedWeight records are 1-based. A later entry for the same record overwrites an earlier
        // one.
        if (f.players == players && f.table == table) {
            b.lo[static_cast<std::size_t>(f.record - 1)] = f.weight;
            b.hi[static_cast<std::size_t>(f.record - 1)] = f.weight;
        }
    }
    return b;
}

TableSet FromWeightSet(const WeightSet& ws) {
    TableSet t;
    t.w[0].resize(static_cast<std::size_t>(kLotShape.records()));
    for (int i = 1; i <= kLotShape.records(); ++i)
        t.w[0][static_cast<std::size_t>(i - 1)] = ws.LotWeights(i);
    // Tables 1..3 are the sun tables, indexed e = 1..3 in WeightSet.
    for (int e = 1; e <= 3; ++e) {
        Params& p = t.w[static_cast<std::size_t>(e)];
        p.resize(static_cast<std::size_t>(kSunShape.records()));
        for (int i = 1; i <= kSunShape.records(); ++i)
            p[static_cast<std::size_t>(i - 1)] = ws.SunWeights(i, e);
    }
    return t;
}

WeightSet ToWeightSet(const TableSet& t) {
    WeightSet ws;
    for (int i = 1; i <= kLotShape.records(); ++i) {
        ws.LotWeights(i) = static_cast<float>(t.w[0][static_cast<std::size_t>(i - 1)]);
    }
    for (int e = 1; e <= 3; ++e) {
        for (int i = 1; i <= kSunShape.records(); ++i) {
            ws.SunWeights(i, e) = static_cast<float>(
                t.w[static_cast<std::size_t>(e)][static_cast<std::size_t>(i - 1)]);
        }
    }
    return ws;
}

bool WriteTableText(int table, const Params& w, std::string& text) {
    // Narrowed to float before formatting, because the writer takes floats.
    std::vector<float> f(w.begin(), w.end());
    return WriteTable(f.data(), static_cast<int>(f.size()), KindOf(table), text);
}

namespace {

// Parses a table's text through the game's parser into parameters; false unless every record
// is there.
bool ReadBack(int table, const std::string& text, Params& w) {
    // The record count derived from the text size must match before parsing. On any false return,
    // `w` is left unchanged, because copying happens only after a full parse.
    if (RecordCount(text.size()) != ShapeOf(table).records()) return false;
    if (table == 0) {
        LotNetWeights lot;
        if (ParseNetTable(text, lot) != kLotShape.records()) return false;
        for (int i = 1; i <= kLotShape.records(); ++i) w[static_cast<std::size_t>(i - 1)] = lot(i);
        return true;
    }
    SunNetWeights sun;
    if (ParseNetTable(text, sun) != kSunShape.records()) return false;
    for (int i = 1; i <= kSunShape.records(); ++i) w[static_cast<std::size_t>(i - 1)] = sun(i);
    return true;
}

}  // namespace

bool Quantise(TableSet& t, std::string& error) {
    // Stops at the first failing table. Earlier tables are already rounded in place, so `t` can be
    // left partly quantised.
    for (int k = 0; k < kTables; ++k) {
        std::string text;
        if (!WriteTableText(k, t.w[static_cast<std::size_t>(k)], text)) {
            error = std::string(kTableNames[k]) + ": a weight does not fit a field";
            return false;
        }
        if (!ReadBack(k, text, t.w[static_cast<std::size_t>(k)])) {
            error = std::string(kTableNames[k]) + ": the written table does not read back";
            return false;
        }
    }
    return true;
}

bool SaveTables(const std::string& dir, int players, const TableSet& t, WeightSet& readBack,
                std::string& error) {
    namespace fs = std::filesystem;
    // For example, 3 players gives DIR/p3data.
    const fs::path folder = fs::path(dir) / ("p" + std::to_string(players) + "data");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string();
        return false;
    }
    // The parsed values go into this copy; `t` itself is not changed.
    TableSet back = t;
    for (int k = 0; k < kTables; ++k) {
        std::string text;
        if (!WriteTableText(k, t.w[static_cast<std::size_t>(k)], text)) {
            error = std::string(kTableNames[k]) + ": a weight does not fit a field";
            return false;
        }
        // Written beside and renamed, so that a run stopped mid-write leaves the old table whole.
        const fs::path path = folder / kTableNames[k];
        const fs::path tmp = folder / (std::string(kTableNames[k]) + ".tmp");
        {
            std::ofstream out(tmp, std::ios::binary);
            out << text;
            out.close();  // a full disk shows only when the last bytes go out
            if (!out) {
                error = "cannot write " + tmp.string();
                return false;
            }
        }
        // Replaces any existing table at `path`.
        fs::rename(tmp, path, ec);
        if (ec) {
            error = "cannot write " + path.string();
            return false;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        // Checks both the exact bytes on disk and that they parse to the full record count.
        if (stored != text || !ReadBack(k, stored, back.w[static_cast<std::size_t>(k)])) {
            error = path.string() + " does not read back";
            return false;
        }
    }
    // `readBack` is set only when all four tables succeed. On an earlier failure, the tables
    // before the failing one may already be on disk.
    readBack = ToWeightSet(back);
    return true;
}

}  // namespace ujo::train
