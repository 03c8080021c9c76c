/*
 * Trains the game's weight tables and keeps the run resumable. Duel plays a candidate's tables
 * against a field of the current ones on duplicate deals and reads a one-sided z test on the win
 * share. Spsa perturbs every record at once and climbs along the measured margin, and Calibrate
 * fits a measured-on-predicted line for each table. A Run owns a folder of current and candidate
 * tables, state.json and metrics.csv, and each Step runs one phase: data, then fit (or direct
 * optimisation straight away), then gate. The state is checkpointed after every phase, and
 * CheckpointFields reads it back, refusing any field of the wrong type or range by name.
 */
#include "tools/train/train.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "save/json_read.h"
#include "tools/common/regular_file.h"
#include "tools/common/weight_files.h"
#include "tools/sim/players.h"
#include "tools/sim/tournament.h"
#include "tools/train/imitate.h"

namespace ujo::train {
namespace fs = std::filesystem;

namespace {

// A checkpoint is a few hundred bytes; one of megabytes was not written by a run.
constexpr std::size_t kMaxCheckpointBytes = 1024 * 1024;

// Formats the current UTC time as a timestamp ending in Z; the 20 characters fit in the 32-byte
// buffer.
std::string UtcNow() {
    const std::time_t t = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
    return buf;
}

// Rounds to whole seconds, then formats: 3725.4 s gives "1h02m", 125 s gives "2m05s", and 59.6 s
// rounds to 60 and gives "1m00s".
std::string Duration(double seconds) {
    char buf[32];
    const long s = static_cast<long>(seconds + 0.5);
    if (s >= 3600) {
        std::snprintf(buf, sizeof buf, "%ldh%02ldm", s / 3600, s / 60 % 60);
    } else if (s >= 60) {
        std::snprintf(buf, sizeof buf, "%ldm%02lds", s / 60, s % 60);
    } else {
        std::snprintf(buf, sizeof buf, "%lds", s);
    }
    return buf;
}

double SecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A tournament's progress, a line every tenth.
std::function<void(long, long)> TournamentProgress(const std::string& phase) {
    // `last` is held by a shared pointer, so every copy of the returned function shares the last
    // tenth it logged.
    auto t0 = std::chrono::steady_clock::now();
    auto last = std::make_shared<int>(-1);
    return [phase, t0, last](long done, long total) {
        // Integer tenths: 299 of 1000 games gives 2. Nothing is logged until the tenth changes.
        const int tenth = static_cast<int>(10 * done / total);
        if (tenth == *last) return;
        *last = tenth;
        const double el = SecondsSince(t0);
        // The time left is the time so far per game times the games left: 300 of 1000 games after
        // 60 s gives 140 s.
        const double left =
            done > 0 ? el / static_cast<double>(done) * static_cast<double>(total - done) : 0;
        LogProgress(phase, std::to_string(done) + "/" + std::to_string(total) + " games, " +
                               Duration(left) + " left");
    };
}

}  // namespace

void LogProgress(const std::string& phase, const std::string& text) {
    // The output is flushed after each line, so progress shows at once even when stderr is
    // redirected.
    std::fprintf(stderr, "%s [%s] %s\n", UtcNow().c_str(), phase.c_str(), text.c_str());
    std::fflush(stderr);
}

GateResult Duel(const GateConfig& c, const WeightSet& candidate, const WeightSet& field) {
    sim::TournamentConfig tc;
    tc.players = c.players;
    tc.games = c.games;
    tc.seed = c.seed;
    // Duplicate deals play the same deals with the seats rotated, so the duel compares tables
    // rather than luck of the deal.
    tc.duplicate = true;
    tc.threads = c.threads;
    const sim::TournamentResult t =
        sim::RunTournament(tc, sim::TablesPlayer("candidate", candidate),
                           sim::TablesPlayer("field", field), TournamentProgress("gate"));
    const sim::Summary& s = t.summary;
    GateResult r;
    r.games = s.games;
    r.win = s.winByDeal.mean;
    const sim::Interval ci = s.winByDeal.Ci();
    r.winLo = ci.lo;
    r.winHi = ci.hi;
    r.margin = s.margin.mean;
    r.marginSe = s.margin.se;
    const double fair = 1.0 / c.players;
    // z measures the candidate's win share above the fair share of 1/players. With 3 players, win
    // 0.36 and SE 0.01, z is (0.36 - 0.333)/0.01, about 2.7. A zero SE gives z = 0, which never
    // passes.
    r.z = s.winByDeal.se > 0 ? (r.win - fair) / s.winByDeal.se : 0;
    r.passed = r.z > 1.6448536269514722;  // one-sided 95 %
    r.seconds = t.seconds;
    return r;
}

bool Gate(const GateConfig& c, const std::string& candidateDir, const std::string& currentDir,
          GateResult& r, std::string& error) {
    // A gate with no games is refused before either folder is read.
    if (c.games < 1) {
        error = "a gate needs at least one game, not " + std::to_string(c.games);
        return false;
    }
    WeightSet candidate, field;
    // If either folder cannot be read, the error comes from ReadWeightSet and no duel is played.
    if (!ReadWeightSet(candidateDir, c.players, candidate, error) ||
        !ReadWeightSet(currentDir, c.players, field, error)) {
        return false;
    }
    r = Duel(c, candidate, field);
    return true;
}

namespace {

// The two sides of a step of direct optimisation: t plus and minus a random perturbation of
// every record by `size` of its table's value range, each projected on the bounds.
struct Perturbation {
    // plus and minus start as copies of t. delta keeps each record's offset as drawn, before
    // projection.
    TableSet plus, minus;
    std::array<Params, kTables> delta;
};

Perturbation Perturb(const TableSet& t, const Bounds (&bounds)[kTables], double size, Random& r) {
    Perturbation p{t, t, {}};
    for (int k = 0; k < kTables; ++k) {
        const std::size_t ks = static_cast<std::size_t>(k);
        p.delta[ks].resize(t.w[ks].size());
        for (std::size_t i = 0; i < t.w[ks].size(); ++i) {
            const double range = bounds[k].hi[i] - bounds[k].lo[i];
            // Each record moves by ±size*range with a random sign: a range of 2 and a size of 0.1
            // give ±0.2. Projection may then clip plus or minus, but delta keeps the full offset
            // for Ascend.
            const double d = (r.Next() < 0.5 ? -1.0 : 1.0) * size * range;
            p.delta[ks][i] = d;
            p.plus.w[ks][i] += d;
            p.minus.w[ks][i] -= d;
        }
        bounds[k].Project(p.plus.w[ks]);
        bounds[k].Project(p.minus.w[ks]);
    }
    return p;
}

// The margin of t+ against a field of t- on the step's deals, both rounded to the table grid as
// the game would read them from their text.
bool DuelSides(const SpsaConfig& c, int step, const Perturbation& p, GateResult& g,
               std::string& error) {
    // Copies are rounded, so the duel plays the tables as they would be written, while p keeps its
    // unrounded values.
    TableSet plus = p.plus, minus = p.minus;
    if (!Quantise(plus, error) || !Quantise(minus, error)) return false;
    GateConfig gc;
    gc.players = c.players;
    gc.games = c.games;
    // The seed input is 1000 + step, unlike the MixSeed(c.seed, step) that Spsa uses for the
    // perturbation.
    gc.seed = MixSeed(c.seed, 1000 + static_cast<std::uint64_t>(step));
    gc.threads = c.threads;
    g = Duel(gc, ToWeightSet(plus), ToWeightSet(minus));
    return true;
}

// Moves every perturbed record along its perturbation by `gain` (step size times the measured
// slope), in the unit-free coordinate w / range.
void Ascend(TableSet& t, const Perturbation& p, const Bounds (&bounds)[kTables], double gain) {
    for (int k = 0; k < kTables; ++k) {
        const std::size_t ks = static_cast<std::size_t>(k);
        for (std::size_t i = 0; i < t.w[ks].size(); ++i) {
            const double d = p.delta[ks][i];
            if (d == 0.0) continue;
            const double range = bounds[k].hi[i] - bounds[k].lo[i];
            // Since d = ±size*range, the move works out to ±gain*range/(2*size). With gain 0.05,
            // size 0.1, range 2 and d = +0.2 the record rises by 0.05/0.2*2 = 0.5. Records with d
            // = 0 are skipped, so a zero range never divides.
            t.w[ks][i] += gain / (2.0 * d / range) * range;
        }
        bounds[k].Project(t.w[ks]);
    }
}

}  // namespace

bool Spsa(const SpsaConfig& c, TableSet& t, std::string& error) {
    Bounds bounds[kTables];
    for (int k = 0; k < kTables; ++k) bounds[k] = BoundsFor(c.players, k);
    // The start is projected and rounded first, so every perturbation begins from a valid point on
    // the grid.
    for (int k = 0; k < kTables; ++k) bounds[k].Project(t.w[static_cast<std::size_t>(k)]);
    if (!Quantise(t, error)) return false;
    Random r;
    for (int step = 0; step < c.steps; ++step) {
        // Each step reseeds from (seed, step), so a step's perturbation depends only on the seed
        // and its number.
        r.Seed(MixSeed(c.seed, static_cast<std::uint64_t>(step)));
        // The step size shrinks as a/(step + 1 + steps/10)^0.602 and the perturbation as c/(step +
        // 1)^0.101. With a = 0.5 and steps = 2, step 0 gets 0.5/1.2^0.602, about 0.448.
        const double stepSize = c.a / std::pow(step + 1 + c.steps / 10.0, 0.602);
        const double perturbation = c.c / std::pow(step + 1, 0.101);
        const Perturbation p = Perturb(t, bounds, perturbation, r);
        GateResult g;
        if (!DuelSides(c, step, p, g, error)) return false;
        // The margin of t+ against t- estimates the slope along delta.
        double slope = std::clamp(g.margin, -2.0, 2.0);
        double excessPlus = 0, excessMinus = 0;
        if (c.calibration) {
            excessPlus = CalibrationExcess(*c.calibration, p.plus, c.calibrationBand);
            excessMinus = CalibrationExcess(*c.calibration, p.minus, c.calibrationBand);
            slope -= std::clamp(c.calibrationWeight * (excessPlus - excessMinus), -2.0, 2.0);
        }
        Ascend(t, p, bounds, stepSize * slope);
        // Rounded after each step, so the next perturbation and duel start from grid values.
        if (!Quantise(t, error)) return false;
        char line[200];
        std::snprintf(line, sizeof line,
                      "step %d/%d: margin of t+ vs t- %+.2f (SE %.2f), calibration excess %.4f "
                      "/ %.4f, %s",
                      step + 1, c.steps, g.margin, g.marginSe, excessPlus, excessMinus,
                      Duration(g.seconds).c_str());
        LogProgress("spsa", line);
    }
    return true;
}

// An ordinary least-squares line of measured on predicted values for each table. Lot predictions
// and targets both include the correction, and sun predictions are floored at 1. Points (1, 3) and
// (2, 5) give var = 0.5 and a covariance of 1, so slope 2 and intercept (8 - 2*3)/2 = 1. One line
// is returned per table, in table order; with n ≤ 1 the line keeps its defaults.
std::vector<CalibrationLine> Calibrate(const std::vector<Sample>& samples, const TableSet& t) {
    std::vector<CalibrationLine> lines;
    for (int k = 0; k < kTables; ++k) {
        double sp = 0, sm = 0, spp = 0, spm = 0, smm = 0;
        long n = 0;
        for (const Sample& s : samples) {
            // An interval says where the output must lie, not what a lot is worth.
            if (s.table != k || s.kind == SampleKind::Interval) continue;
            const double out = Forward(k, t.w[static_cast<std::size_t>(k)], s.x.data());
            const double p = k == 0 ? out + s.correction : std::max(1.0, out);
            const double m = k == 0 ? s.target + s.correction : s.target;
            sp += p;
            sm += m;
            spp += p * p;
            spm += p * m;
            smm += m * m;
            ++n;
        }
        CalibrationLine l;
        l.table = kTableNames[k];
        l.n = n;
        if (n > 1) {
            const double dn = static_cast<double>(n);
            const double var = spp - sp * sp / dn;
            l.slope = var > 0 ? (spm - sp * sm / dn) / var : 0;
            l.intercept = (sm - l.slope * sp) / dn;
            if (var > 0 && n > 2) {
                const double residual = smm - sm * sm / dn - l.slope * (spm - sp * sm / dn);
                // The slope's standard error is sqrt(RSS/(n - 2)/var). It needs n > 2 and a
                // nonzero spread; a negative RSS from rounding counts as zero.
                l.slopeSe = std::sqrt(std::max(0.0, residual) / (dn - 2) / var);
            }
            l.meanPredicted = sp / dn;
            l.meanMeasured = sm / dn;
        }
        lines.push_back(l);
    }
    return lines;
}

double CalibrationExcess(const std::vector<Sample>& samples, const TableSet& t, double band) {
    double excess = 0;
    for (const CalibrationLine& l : Calibrate(samples, t)) {
        // A slope of 1.3 with a band of 0.15 adds (0.3 - 0.15)^2 = 0.0225; tables with fewer than
        // kFewestForSlope samples add nothing.
        if (l.n < kFewestForSlope) continue;  // too few to say
        const double off = std::max(0.0, std::fabs(l.slope - 1.0) - band);
        excess += off * off;
    }
    return excess;
}

// Tables with too few samples are ignored, and an empty list is in the band.
bool SlopesInBand(const std::vector<CalibrationLine>& lines, double band) {
    for (const CalibrationLine& l : lines) {
        if (l.n >= kFewestForSlope && std::fabs(l.slope - 1.0) > band) return false;
    }
    return true;
}

int PreferCalibrated(const std::vector<CandidateReport>& candidates, double within,
                     int& strongest) {
    strongest = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (strongest < 0 ||
            candidates[i].gate.margin > candidates[static_cast<std::size_t>(strongest)].gate.margin)
            strongest = static_cast<int>(i);
    }
    if (strongest < 0) return -1;
    const double floor = candidates[static_cast<std::size_t>(strongest)].gate.margin - within;
    int chosen = -1;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const CandidateReport& c = candidates[i];
        if (!c.calibrated || c.gate.margin < floor) continue;
        if (chosen < 0 || c.gate.margin > candidates[static_cast<std::size_t>(chosen)].gate.margin)
            chosen = static_cast<int>(i);
    }
    return chosen >= 0 ? chosen : strongest;
}

bool ReportCandidates(const ChooseConfig& c, const std::vector<std::string>& candidates,
                      const std::string& current, std::vector<CandidateReport>& out,
                      std::string& error) {
    out.clear();
    WeightSet field;
    // The current tables are read once and serve as the field for every candidate.
    if (!ReadWeightSet(current, c.gate.players, field, error)) return false;
    for (const std::string& dir : candidates) {
        CandidateReport r;
        r.tables = dir;
        WeightSet ws;
        // The first folder that cannot be read stops the report; `out` keeps the candidates
        // already done.
        if (!ReadWeightSet(dir, c.gate.players, ws, error)) return false;
        r.gate = Duel(c.gate, ws, field);
        DataConfig d = c.calibration;
        d.players = c.gate.players;
        d.threads = c.gate.threads;
        // Calibration samples come from the candidate's own tables over the configured seed range,
        // so its slopes describe its own play.
        const auto samples = GenerateSamples(d, ws, c.calibrationFirst, c.calibrationLast, nullptr);
        r.slopes = Calibrate(samples, FromWeightSet(ws));
        r.calibrated = SlopesInBand(r.slopes, c.band);
        char line[120];
        std::snprintf(line, sizeof line, ": margin %+.2f, slopes %s the band", r.gate.margin,
                      r.calibrated ? "in" : "outside");
        LogProgress("choose", dir + line);
        out.push_back(std::move(r));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The run folder: tables/current and tables/candidate (text tables), state.json, metrics.csv,
// samples/ (regenerated from seeds when missing, never committed).

namespace {

// The phases as state.json names them. Older checkpoints name a made candidate "fit" whatever
// made it, and the state before the first iteration "none".
const char* PhaseName(const RunState& s) {
    // IterationDone is written as "none" at iteration 0 and as "gate" after that, and ParsePhase
    // maps both back to it.
    switch (s.phase) {
        case RunPhase::IterationDone:
            return s.iteration == 0 ? "none" : "gate";
        case RunPhase::Started:
            return "start";
        case RunPhase::DataMade:
            return "data";
        case RunPhase::CandidateMade:
            return "candidate";
    }
    return "none";
}

bool ParsePhase(const std::string& name, RunPhase& phase) {
    // "fit" and "imitate" still read as CandidateMade, so older checkpoints load.
    static const std::pair<const char*, RunPhase> kNames[] = {
        {"none", RunPhase::IterationDone},    {"gate", RunPhase::IterationDone},
        {"start", RunPhase::Started},         {"data", RunPhase::DataMade},
        {"fit", RunPhase::CandidateMade},     {"candidate", RunPhase::CandidateMade},
        {"imitate", RunPhase::CandidateMade},
    };
    for (const auto& [n, p] : kNames) {
        if (name == n) {
            phase = p;
            return true;
        }
    }
    return false;
}

const char* MakerName(CandidateMaker m) {
    switch (m) {
        case CandidateMaker::Spsa:
            return "spsa";
        case CandidateMaker::Imitate:
            return "imitate";
        case CandidateMaker::Fit:
            break;
    }
    return "fit";
}

// gate_seed and updated_utc are written but FromJson does not read them back; the window is stored
// as [a, b] pairs.
nlohmann::json ToJson(const RunState& s) {
    nlohmann::json w = nlohmann::json::array();
    for (const auto& [a, b] : s.window) w.push_back({a, b});
    return {{"version", 1},
            {"players", s.players},
            {"iteration", s.iteration},
            {"phase", PhaseName(s)},
            {"candidate_from", MakerName(s.candidateFrom)},
            {"next_data_seed", s.nextSeed},
            {"data_window", w},
            {"failed_gates_in_a_row", s.failedGatesInARow},
            {"accepted", s.accepted},
            {"rng_state", s.rng},
            {"elapsed_seconds", s.elapsed},
            {"games_per_iteration", s.settings.gamesPerIteration},
            {"rollouts", s.settings.rollouts},
            {"sample_rate", s.settings.sampleRate},
            {"gate_games", s.settings.gateGames},
            {"gate_seed", kGateSeed},
            {"fresh_gate_seeds", s.settings.freshGateSeeds},
            {"imitation_games", s.settings.imitationGames},
            {"imitation_rollouts", s.settings.imitationRollouts},
            {"imitation_against_m", s.settings.imitationAgainstSearch},
            {"updated_utc", UtcNow()}};
}

// The checkpoint's fields, each checked for its type and range before it is used: a damaged
// state.json is refused with the field that is wrong instead of steering the run astray.
class CheckpointFields {
  public:
    // The object keeps references to the JSON and the error string, so it must not outlive either.
    CheckpointFields(const nlohmann::json& j, std::string& error) : j_(j), error_(error) {}

    // A whole number from lo to hi (a fraction, text or a number out of range is refused).
    template <class T>
    bool Whole(const nlohmann::json& v, const std::string& name, T lo, T hi, T& out) {
        // Unsigned and signed values are read on separate paths and compared with the cmp_*
        // functions, so a range check across signedness is exact. A value above the int64 range,
        // for example, is refused for an int field rather than wrapped.
        bool ok = v.is_number_integer();
        if (ok && v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            ok = std::cmp_greater_equal(u, lo) && std::cmp_less_equal(u, hi);
            if (ok) out = static_cast<T>(u);
        } else if (ok) {
            const auto i = v.get<std::int64_t>();
            ok = std::cmp_greater_equal(i, lo) && std::cmp_less_equal(i, hi);
            if (ok) out = static_cast<T>(i);
        }
        if (!ok) {
            Fail(name + " is " + v.dump() + ", not a whole number from " + std::to_string(lo) +
                 " to " + std::to_string(hi));
        }
        return ok;
    }
    template <class T>
    bool Whole(const char* key, T lo, T hi, T& out) {
        return Has(key) && Whole(j_.at(key), key, lo, hi, out);
    }

    // A finite number from lo to hi.
    bool Number(const char* key, double lo, double hi, double& out) {
        if (!Has(key)) return false;
        const nlohmann::json& v = j_.at(key);
        // Text, booleans, NaN and infinities are refused along with values out of range.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo ||
            v.get<double>() > hi) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", lo, hi);
            return Fail(std::string(key) + " is " + v.dump() + ", not a number from " + range);
        }
        out = v.get<double>();
        return true;
    }

    bool Text(const char* key, std::string& out) {
        if (!Has(key)) return false;
        if (!j_.at(key).is_string()) return Fail(std::string(key) + " is not a text");
        out = j_.at(key).get<std::string>();
        return true;
    }

    // Returns true, or the false from Fail, so it can sit inside a chain of && checks.
    bool Has(const char* key) { return j_.contains(key) || Fail(std::string("no ") + key); }

    // Always returns false, so callers can return its result directly.
    bool Fail(const std::string& what) {
        error_ = "state.json: " + what;
        return false;
    }

  private:
    const nlohmann::json& j_;
    std::string& error_;
};

// The seed ranges of the data window: each [a, b) with a < b, in order, none past the next seed.
bool ReadWindow(const nlohmann::json& j, CheckpointFields& f, RunState& s) {
    s.window.clear();
    if (!f.Has("data_window")) return false;
    const nlohmann::json& w = j.at("data_window");
    if (!w.is_array()) return f.Fail("data_window is not a list of seed ranges");
    std::uint64_t from = 0;
    for (const nlohmann::json& r : w) {
        std::uint64_t a = 0, b = 0;
        if (!r.is_array() || r.size() != 2) {
            return f.Fail("data_window holds " + r.dump() + ", not a seed range [A, B]");
        }
        // Each seed must lie between the end of the previous range and nextSeed, so nextSeed must
        // be read before the window. With nextSeed 1800, [[0,600],[600,1200]] passes, but
        // [[600,1200],[0,600]] fails because the second range must start at 1200 or later.
        const std::uint64_t top = s.nextSeed;
        if (!f.Whole(r[0], "a data_window seed", from, top, a) ||
            !f.Whole(r[1], "a data_window seed", from, top, b)) {
            return false;
        }
        if (a >= b) return f.Fail("data_window holds the empty or reversed range " + r.dump());
        s.window.emplace_back(a, b);
        from = b;
    }
    return true;
}

bool ReadPhase(CheckpointFields& f, RunState& s) {
    // A checkpoint with no candidate_from is read as a fit.
    std::string phase, maker = "fit";
    if (!f.Text("phase", phase)) return false;
    if (!ParsePhase(phase, s.phase)) return f.Fail("unknown phase \"" + phase + "\"");
    // The check uses s.iteration, so the iteration must be read before the phase, as FromJson
    // does.
    if (s.iteration == 0 && s.phase != RunPhase::IterationDone) {
        return f.Fail("phase \"" + phase + "\" before the first iteration");
    }
    if (f.Has("candidate_from") && !f.Text("candidate_from", maker)) return false;
    for (CandidateMaker m : {CandidateMaker::Fit, CandidateMaker::Spsa, CandidateMaker::Imitate}) {
        if (maker == MakerName(m)) {
            s.candidateFrom = m;
            return true;
        }
    }
    return f.Fail("unknown candidate maker \"" + maker + "\"");
}

bool FromJson(const nlohmann::json& j, RunState& s, std::string& error) {
    CheckpointFields f(j, error);
    if (!j.is_object()) return f.Fail("not a checkpoint");
    int version = 1;
    // A missing version is taken as version 1.
    if (j.contains("version") && !f.Whole("version", 1, 1, version)) return false;
    constexpr std::uint64_t kTopSeed = std::numeric_limits<std::uint64_t>::max();
    // One below the maximum, so the ++iteration in Step cannot overflow.
    constexpr int kTopIteration = std::numeric_limits<int>::max() - 1;  // the next must count
    RunSettings& rs = s.settings;
    // The order matters: the iteration bounds the phase check and caps both counts, and
    // gamesPerIteration caps imitation_games and next_data_seed below.
    if (!f.Whole("players", 3, 5, s.players) ||
        !f.Whole("iteration", 0, kTopIteration, s.iteration) || !ReadPhase(f, s) ||
        !f.Whole("failed_gates_in_a_row", 0, s.iteration, s.failedGatesInARow) ||
        !f.Whole("accepted", 0, s.iteration, s.accepted) ||
        !f.Whole("rng_state", std::uint64_t{0}, kTopSeed, s.rng) ||
        !f.Number("elapsed_seconds", 0, std::numeric_limits<double>::max(), s.elapsed) ||
        !f.Whole("games_per_iteration", 1L, std::numeric_limits<long>::max(),
                 rs.gamesPerIteration) ||
        !f.Whole("rollouts", 1, std::numeric_limits<int>::max(), rs.rollouts) ||
        !f.Number("sample_rate", 0, 1, rs.sampleRate) ||
        !f.Whole("gate_games", 1L, std::numeric_limits<long>::max(), rs.gateGames)) {
        return false;
    }
    // Checkpoints from before imitation have none of its settings.
    if (j.contains("imitation_games") &&
        (!f.Whole("imitation_games", 0L, rs.gamesPerIteration, rs.imitationGames) ||
         !f.Whole("imitation_rollouts", 2, 100000, rs.imitationRollouts))) {
        return false;
    }
    for (const auto& [name, flag] :
         {std::pair{"fresh_gate_seeds", &rs.freshGateSeeds},
          std::pair{"imitation_against_m", &rs.imitationAgainstSearch}}) {
        if (!j.contains(name)) continue;
        if (!j.at(name).is_boolean()) return f.Fail(std::string(name) + " is not true or false");
        *flag = j.at(name).get<bool>();
    }
    // The next iteration's data games must still have seeds.
    const auto games = static_cast<std::uint64_t>(rs.gamesPerIteration);
    // With next_data_seed at most the top seed minus a full iteration, nextSeed +
    // gamesPerIteration in MakeData cannot wrap. The window is read last because it needs
    // nextSeed.
    return f.Whole("next_data_seed", std::uint64_t{0}, kTopSeed - games, s.nextSeed) &&
           ReadWindow(j, f, s);
}

bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
    // Writing to .tmp and renaming means state.json is replaced whole; a failed write leaves the
    // previous file as it was.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        out.close();  // a full disk shows only when the last bytes go out
        if (!out) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// The header has 18 columns, and AppendMetrics must write each row in this order.
const char* kMetricsHeader =
    "time_utc,elapsed_s,iteration,phase,samples,phase_seconds,nnet_train_loss,nnet_held_loss,"
    "sun_train_loss,sun_held_loss,gate_games,gate_win,gate_win_lo,gate_win_hi,gate_margin,"
    "gate_margin_se,gate_z,accepted\n";

// NaN losses, a null gate and accepted = -1 all become empty fields.
struct MetricsRow {
    std::string phase;
    long samples = 0;
    double seconds = 0;
    double nnetTrain = NAN, nnetHeld = NAN, sunTrain = NAN, sunHeld = NAN;
    const GateResult* gate = nullptr;
    int accepted = -1;
};

// A metrics field: fixed decimals, empty for a value not measured.
std::string Field(double v, int decimals = 4) {
    if (std::isnan(v)) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

bool AppendMetrics(const fs::path& path, const RunState& s, const MetricsRow& m,
                   std::string& error) {
    // The header is written only when the file does not exist yet.
    const bool fresh = !fs::exists(path);
    std::ofstream out(path, std::ios::app);
    if (fresh) out << kMetricsHeader;
    out << UtcNow() << ',' << Field(s.elapsed, 1) << ',' << s.iteration << ',' << m.phase << ','
        << m.samples << ',' << Field(m.seconds, 1) << ',' << Field(m.nnetTrain) << ','
        << Field(m.nnetHeld) << ',' << Field(m.sunTrain) << ',' << Field(m.sunHeld) << ',';
    if (m.gate) {
        out << m.gate->games << ',' << Field(m.gate->win) << ',' << Field(m.gate->winLo) << ','
            << Field(m.gate->winHi) << ',' << Field(m.gate->margin, 3) << ','
            << Field(m.gate->marginSe, 3) << ',' << Field(m.gate->z, 3) << ',';
    } else {
        // Seven empty fields stand for the gate's seven columns, games to z.
        out << ",,,,,,,";
    }
    if (m.accepted >= 0) out << m.accepted;
    out << '\n';
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// For example, seeds 600 to 1200 give s600-1200.bin for samples and i600-1200.bin for labels.
std::string ShardName(std::uint64_t a, std::uint64_t b) {
    return "s" + std::to_string(a) + "-" + std::to_string(b) + ".bin";
}
std::string ImitationShardName(std::uint64_t a, std::uint64_t b) {
    return "i" + std::to_string(a) + "-" + std::to_string(b) + ".bin";
}

// The tables are read and saved again rather than copied as files, so the destination is written
// the way SaveTables writes.
bool CopyTables(const std::string& from, const std::string& to, int players, std::string& error) {
    WeightSet ws;
    if (!ReadWeightSet(from, players, ws, error)) return false;
    WeightSet back;
    return SaveTables(to, players, FromWeightSet(ws), back, error);
}

// A run in progress: its folder, configuration and checkpoint.
class Run {
  public:
    // The configuration and the error string are held by reference and must outlive the Run.
    Run(const RunConfig& c, std::string& error)
        : c_(c),
          error_(error),
          dir_(c.dir),
          statePath_(dir_ / "state.json"),
          metricsPath_(dir_ / "metrics.csv"),
          samplesDir_(dir_ / "samples"),
          current_((dir_ / "tables" / "current").string()),
          candidate_((dir_ / "tables" / "candidate").string()) {}

    bool Open();
    // Runs the next phase (beginning the next iteration when the last one is done) and
    // checkpoints; `gated` tells whether it was a gate.
    bool Step(bool& gated);

  private:
    bool Start();
    bool Resume();
    bool BeginCandidate();
    bool MakeData();
    bool Fit();
    bool DirectOptimisation();
    bool GateCandidate();

    CandidateMaker NextMaker() const;
    bool Checkpoint(const MetricsRow& m, std::chrono::steady_clock::time_point t0);
    bool LoadCurrent(WeightSet& ws) { return ReadWeightSet(current_, c_.players, ws, error_); }
    bool LoadShard(std::uint64_t a, std::uint64_t b, std::vector<Sample>& out);
    bool LoadImitation(std::uint64_t a, std::uint64_t b, std::vector<Sample>& out);
    // The end of the games the search labels in the data range [a, b).
    std::uint64_t LabelledEnd(std::uint64_t a, std::uint64_t b) const {
        // For example, a = 600, b = 1200 and 100 imitation games give 700; the end never passes b.
        return std::min(b, a + static_cast<std::uint64_t>(s_.settings.imitationGames));
    }
    bool LoadWindow(std::vector<Sample>& out);
    void DropShard(std::uint64_t a, std::uint64_t b);

    DataConfig DataSettings() const;
    GateConfig GateSettings() const;

    const RunConfig& c_;
    std::string& error_;
    const fs::path dir_, statePath_, metricsPath_, samplesDir_;
    const std::string current_, candidate_;
    RunState s_;
};

bool Run::Open() {
    std::error_code ec;
    // The samples folder is created for a new run and for a resumed one alike.
    fs::create_directories(samplesDir_, ec);
    if (ec) {
        error_ = "cannot create " + samplesDir_.string();
        return false;
    }
    return c_.resume ? Resume() : Start();
}

bool Run::Resume() {
    if (!ReadCheckpoint(statePath_.string(), s_, error_)) return false;
    // A folder trained for another player count is refused.
    if (s_.players != c_.players) {
        error_ = "the run folder trains " + std::to_string(s_.players) + " players";
        return false;
    }
    LogProgress("resume",
                "iteration " + std::to_string(s_.iteration) + ", last phase " + PhaseName(s_));
    // A run may take up imitation and fresh gate seeds when it is resumed; its other settings
    // stay as the checkpoint has them.
    RunSettings& rs = s_.settings;
    if (rs.imitationGames == 0 && c_.settings.imitationGames > 0) {
        // Capped at a full iteration's games, as Start does.
        rs.imitationGames = std::min(c_.settings.imitationGames, rs.gamesPerIteration);
        rs.imitationRollouts = c_.settings.imitationRollouts;
        LogProgress("resume", "imitating the search from now on: " +
                                  std::to_string(rs.imitationGames) + " games an iteration, " +
                                  std::to_string(rs.imitationRollouts) + " rollouts a search");
    }
    if (rs.imitationGames > 0 && c_.settings.imitationAgainstSearch && !rs.imitationAgainstSearch) {
        rs.imitationAgainstSearch = true;
        LogProgress("resume", "labelled games against the search player M from now on");
    }
    if (c_.settings.freshGateSeeds && !rs.freshGateSeeds) {
        rs.freshGateSeeds = true;
        LogProgress("resume", "each gate on deals of its own seed from now on");
    }
    return true;
}

bool Run::Start() {
    // An existing checkpoint is never overwritten by a fresh start.
    if (fs::exists(statePath_)) {
        error_ = statePath_.string() + " exists: use --resume, or another folder";
        return false;
    }
    s_.players = c_.players;
    s_.settings = c_.settings;
    s_.settings.imitationGames =
        std::min(s_.settings.imitationGames, s_.settings.gamesPerIteration);
    WeightSet start;
    if (c_.init == "builtin") {
        start = BuiltinWeights(c_.players);
    } else if (!ReadWeightSet(c_.init, c_.players, start, error_)) {
        return false;
    }
    // The starting tables are projected and rounded before the first save, so the current tables
    // always lie in bounds and on the grid.
    TableSet t = FromWeightSet(start);
    for (int k = 0; k < kTables; ++k)
        BoundsFor(c_.players, k).Project(t.w[static_cast<std::size_t>(k)]);
    if (!Quantise(t, error_)) return false;
    WeightSet back;
    if (!SaveTables(current_, c_.players, t, back, error_)) return false;
    // The first checkpoint records the new state and settings before any phase runs.
    if (!WriteText(statePath_, ToJson(s_).dump(2) + "\n", error_)) return false;
    LogProgress("start", "run folder " + dir_.string() + ", starting tables " + c_.init);
    return true;
}

DataConfig Run::DataSettings() const {
    DataConfig d = c_.data;
    d.players = c_.players;
    // Rollouts and sample rate come from the checkpoint, so a resumed run keeps generating data
    // the same way.
    d.rollouts = s_.settings.rollouts;
    d.sampleRate = s_.settings.sampleRate;
    d.threads = c_.threads;
    return d;
}

GateConfig Run::GateSettings() const {
    GateConfig g;
    g.players = c_.players;
    g.games = s_.settings.gateGames;
    // Without fresh gate seeds, GateConfig's default seed is used at every gate, so every gate
    // plays the same deals.
    if (s_.settings.freshGateSeeds)
        g.seed = MixSeed(kGateSeed, static_cast<std::uint64_t>(s_.iteration));
    g.threads = c_.threads;
    return g;
}

bool Run::Checkpoint(const MetricsRow& m, std::chrono::steady_clock::time_point t0) {
    // The phase's time is added before the state is written. The state goes first, so a failed
    // metrics append still leaves it saved.
    s_.elapsed += SecondsSince(t0);
    return WriteText(statePath_, ToJson(s_).dump(2) + "\n", error_) &&
           AppendMetrics(metricsPath_, s_, m, error_);
}

// The samples of a seed range, from its shard or made again with the current tables.
bool Run::LoadShard(std::uint64_t a, std::uint64_t b, std::vector<Sample>& out) {
    const std::string path = (samplesDir_ / ShardName(a, b)).string();
    // An existing shard is reused; a missing one is made again with the current tables, which
    // matches the original data only while those tables have not changed.
    if (fs::exists(path)) return ReadShard(path, out, error_);
    WeightSet ws;
    if (!LoadCurrent(ws)) return false;
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<Sample> v =
        GenerateSamples(DataSettings(), ws, a, b, [&](long done, long total, long samples) {
            // Logs every tenth of the games and at the end: 600 games log every 60.
            if (done % std::max(1L, total / 10) != 0 && done != total) return;
            const double el = SecondsSince(t0);
            char line[200];
            std::snprintf(
                line, sizeof line, "seeds %llu:%llu, %ld/%ld games, %ld samples (%.1f/s), %s left",
                static_cast<unsigned long long>(a), static_cast<unsigned long long>(b), done, total,
                samples, static_cast<double>(samples) / el,
                Duration(el / static_cast<double>(done) * static_cast<double>(total - done))
                    .c_str());
            LogProgress("data", line);
        });
    if (!WriteShard(path, v, error_)) return false;
    out.insert(out.end(), v.begin(), v.end());
    return true;
}

// The search's labels of the first games of a seed range, from their shard or made again with
// the current tables.
bool Run::LoadImitation(std::uint64_t a, std::uint64_t b, std::vector<Sample>& out) {
    b = LabelledEnd(a, b);
    const std::string path = (samplesDir_ / ImitationShardName(a, b)).string();
    if (fs::exists(path)) return ReadShard(path, out, error_);
    WeightSet ws;
    if (!LoadCurrent(ws)) return false;
    ImitateConfig ic;
    ic.players = c_.players;
    ic.rollouts = s_.settings.imitationRollouts;
    ic.searchSeatOne = s_.settings.imitationAgainstSearch;
    ic.threads = c_.threads;
    ImitateCounts counts;
    std::vector<Sample> v =
        GenerateImitation(ic, ws, a, b, counts, [&](long done, long total, long samples) {
            if (done % std::max(1L, total / 10) != 0 && done != total) return;
            LogProgress("imitate", std::to_string(done) + "/" + std::to_string(total) + " games, " +
                                       std::to_string(samples) + " labels");
        });
    LogProgress("imitate", std::to_string(counts.searched) + " bids searched, " +
                               std::to_string(counts.disagreed) + " where the search chose " +
                               "otherwise than the rules");
    if (!WriteShard(path, v, error_)) return false;
    out.insert(out.end(), v.begin(), v.end());
    return true;
}

bool Run::LoadWindow(std::vector<Sample>& out) {
    for (const auto& [a, b] : s_.window) {
        if (!LoadShard(a, b, out)) return false;
        // Each range contributes its samples and then, when imitation is on, its labels.
        if (s_.settings.imitationGames > 0 && !LoadImitation(a, b, out)) return false;
    }
    return true;
}

void Run::DropShard(std::uint64_t a, std::uint64_t b) {
    std::error_code ec;
    // Errors are ignored, so a missing file is simply passed over.
    fs::remove(samplesDir_ / ShardName(a, b), ec);
    fs::remove(samplesDir_ / ImitationShardName(a, LabelledEnd(a, b)), ec);
}

// Fitting (with the search's labels when the run imitates) and direct optimisation take turns
// once the gates keep failing.
CandidateMaker Run::NextMaker() const {
    // After stallForSpsa failed gates in a row the two makers alternate, because a candidate from
    // Spsa sends the next one back to fitting. With a stall of 10, 14 failures and a last fit,
    // Spsa comes next.
    if (s_.failedGatesInARow >= c_.stallForSpsa && s_.candidateFrom != CandidateMaker::Spsa) {
        return CandidateMaker::Spsa;
    }
    return s_.settings.imitationGames > 0 ? CandidateMaker::Imitate : CandidateMaker::Fit;
}

bool Run::Step(bool& gated) {
    gated = false;
    // A finished iteration starts the next one here, so each call runs exactly one phase; the
    // IterationDone case below only shares the Started branch.
    if (s_.phase == RunPhase::IterationDone) {
        ++s_.iteration;
        s_.phase = RunPhase::Started;
    }
    switch (s_.phase) {
        case RunPhase::IterationDone:  // begun just above
        case RunPhase::Started:
            return BeginCandidate();
        case RunPhase::DataMade:
            return Fit();
        case RunPhase::CandidateMade:
            gated = true;
            return GateCandidate();
    }
    return true;
}

// The first phase of making a candidate: a fit needs the iteration's data first, direct
// optimisation starts from the current tables.
bool Run::BeginCandidate() {
    switch (NextMaker()) {
        case CandidateMaker::Fit:
        case CandidateMaker::Imitate:
            return MakeData();
        case CandidateMaker::Spsa:
            return DirectOptimisation();
    }
    return false;
}

bool Run::MakeData() {
    const auto t0 = std::chrono::steady_clock::now();
    // The iteration's games run from nextSeed, so each iteration's data has seeds of its own.
    const std::uint64_t a = s_.nextSeed,
                        b = s_.nextSeed + static_cast<std::uint64_t>(s_.settings.gamesPerIteration);
    LogProgress("data", "iteration " + std::to_string(s_.iteration) + ": games " +
                            std::to_string(a) + ":" + std::to_string(b) +
                            " with the current tables");
    std::vector<Sample> v;
    if (!LoadShard(a, b, v)) return false;
    if (s_.settings.imitationGames > 0 && !LoadImitation(a, b, v)) return false;
    s_.window.emplace_back(a, b);
    // Beyond maxWindow ranges the oldest are dropped along with their shard files: with a limit of
    // 3 and a fourth range, the first goes.
    while (static_cast<int>(s_.window.size()) > c_.maxWindow) {
        DropShard(s_.window.front().first, s_.window.front().second);
        s_.window.erase(s_.window.begin());
    }
    // nextSeed moves on only after the data is loaded and the window updated, so a failed
    // generation retries the same seeds.
    s_.nextSeed = b;
    s_.phase = RunPhase::DataMade;
    MetricsRow m;
    m.phase = "data";
    m.samples = static_cast<long>(v.size());
    m.seconds = SecondsSince(t0);
    LogProgress("data", std::to_string(v.size()) + " samples in " + Duration(m.seconds) + " (" +
                            Field(static_cast<double>(v.size()) / std::max(1e-9, m.seconds), 1) +
                            "/s)");
    return Checkpoint(m, t0);
}

// The fit's losses in a metrics row: the lot network's, and the sun networks' weighted by their
// samples.
void FitLosses(const FitResult& fr, MetricsRow& m) {
    m.nnetTrain = fr.fit[0].trainLoss;
    // The lot network's held-out loss is NaN, shown empty, when nothing was held out.
    m.nnetHeld = fr.fit[0].held > 0 ? fr.fit[0].heldLoss : NAN;
    double st = 0, sh = 0, nt = 0, nh = 0;
    for (int k = 1; k < kTables; ++k) {
        st += fr.fit[k].trainLoss * static_cast<double>(fr.fit[k].train);
        nt += static_cast<double>(fr.fit[k].train);
        sh += fr.fit[k].heldLoss * static_cast<double>(fr.fit[k].held);
        nh += static_cast<double>(fr.fit[k].held);
    }
    // Sun losses are averaged by sample count: 100 samples at 0.2 and 300 at 0.4 give 0.35.
    m.sunTrain = nt > 0 ? st / nt : NAN;
    m.sunHeld = nh > 0 ? sh / nh : NAN;
    for (int k = 0; k < kTables; ++k) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s: %ld samples (%ld held out), %d epochs, held-out loss %.4f -> "
                      "%.4f (float %.4f)",
                      kTableNames[k], fr.fit[k].train, fr.fit[k].held, fr.fit[k].epochs,
                      fr.fit[k].heldLossStart, fr.fit[k].heldLoss, fr.fit[k].heldLossFloat);
        LogProgress("fit", line);
    }
}

bool Run::Fit() {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<Sample> all;
    // The window includes the range MakeData just appended, so the fit sees this iteration's data.
    if (!LoadWindow(all)) return false;
    // KeepNets filters the samples by the configured networks before the fit.
    KeepNets(c_.fitNets, all);
    WeightSet ws;
    if (!LoadCurrent(ws)) return false;
    FitConfig fc = c_.fit;
    fc.players = c_.players;
    fc.threads = c_.threads;
    // The fit's seed mixes the checkpoint's rng state with the iteration, so a repeated iteration
    // fits with the same seed.
    fc.seed = MixSeed(s_.rng, static_cast<std::uint64_t>(s_.iteration));
    FitResult fr;
    LogProgress("fit", std::to_string(all.size()) + " samples from " +
                           std::to_string(s_.window.size()) + " iteration(s) of data");
    if (!FitTables(fc, FromWeightSet(ws), all, fr, error_,
                   [](const std::string& line) { LogProgress("fit", line); })) {
        return false;
    }
    WeightSet back;
    if (!SaveTables(candidate_, c_.players, fr.tables, back, error_)) return false;
    MetricsRow m;
    m.phase = "fit";
    m.samples = static_cast<long>(all.size());
    m.seconds = SecondsSince(t0);
    FitLosses(fr, m);
    LogProgress("fit", "done in " + Duration(m.seconds));
    // Recorded as Imitate whenever the run imitates, which NextMaker and the gate's metrics then
    // use.
    s_.candidateFrom =
        s_.settings.imitationGames > 0 ? CandidateMaker::Imitate : CandidateMaker::Fit;
    s_.phase = RunPhase::CandidateMade;
    return Checkpoint(m, t0);
}

// Fitting stalls: optimise the weights directly on paired deals.
bool Run::DirectOptimisation() {
    const auto t0 = std::chrono::steady_clock::now();
    LogProgress("spsa", "iteration " + std::to_string(s_.iteration) + ": " +
                            std::to_string(s_.failedGatesInARow) + " failed gates in a row");
    WeightSet ws;
    if (!LoadCurrent(ws)) return false;
    TableSet t = FromWeightSet(ws);
    SpsaConfig sc = c_.spsa;
    sc.players = c_.players;
    sc.threads = c_.threads;
    // The seed mixes kSpsaSeed with rng_state plus the iteration, so each iteration perturbs
    // differently.
    sc.seed = MixSeed(kSpsaSeed, s_.rng + static_cast<std::uint64_t>(s_.iteration));
    // The window's positions, played by the current tables, hold the slopes to keep.
    std::vector<Sample> window;
    if (c_.spsaKeepsCalibration && !LoadWindow(window)) return false;
    // Calibration is kept only when it is enabled and the window has samples; otherwise Spsa runs
    // on margins alone.
    if (!window.empty()) sc.calibration = &window;
    if (!Spsa(sc, t, error_)) return false;
    WeightSet back;
    if (!SaveTables(candidate_, c_.players, t, back, error_)) return false;
    s_.candidateFrom = CandidateMaker::Spsa;
    s_.phase = RunPhase::CandidateMade;
    MetricsRow m;
    m.phase = "spsa";
    m.seconds = SecondsSince(t0);
    return Checkpoint(m, t0);
}

bool Run::GateCandidate() {
    const auto t0 = std::chrono::steady_clock::now();
    GateResult g;
    if (!Gate(GateSettings(), candidate_, current_, g, error_)) return false;
    char line[240];
    std::snprintf(line, sizeof line,
                  "%s candidate vs current: win %.1f %% [%.1f, %.1f] (fair %.1f %%), "
                  "margin %+.2f (SE %.2f), z %.2f: %s, %s",
                  MakerName(s_.candidateFrom), 100 * g.win, 100 * g.winLo, 100 * g.winHi,
                  100.0 / c_.players, g.margin, g.marginSe, g.z,
                  g.passed ? "accepted" : "kept the current tables", Duration(g.seconds).c_str());
    LogProgress("gate", line);
    if (g.passed) {
        // On a pass the candidate becomes the current tables before the window is cleared, and the
        // failure count restarts at zero.
        if (!CopyTables(candidate_, current_, c_.players, error_)) return false;
        // The window's data came from the tables just replaced.
        for (const auto& [a, b] : s_.window) DropShard(a, b);
        s_.window.clear();
        s_.failedGatesInARow = 0;
        ++s_.accepted;
    } else {
        // A failure leaves the current tables and the window as they are, so the next fit reuses
        // the same data.
        ++s_.failedGatesInARow;
    }
    s_.phase = RunPhase::IterationDone;
    MetricsRow m;
    m.phase = std::string("gate-") + MakerName(s_.candidateFrom);
    m.seconds = SecondsSince(t0);
    // The pointer to the local g is used only inside Checkpoint below, before g goes out of scope.
    m.gate = &g;
    m.accepted = g.passed ? 1 : 0;
    return Checkpoint(m, t0);
}

}  // namespace

bool ReadCheckpoint(const std::string& path, RunState& s, std::string& error) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        error = "no checkpoint to resume: " + path;
        return false;
    }
    std::string text;
    if (!ReadRegularFile(path, text, error)) return false;
    // Files over kMaxCheckpointBytes are refused by the reader, and a parse failure reports the
    // reader's problem.
    save::JsonRead read = save::ReadJson(text, kMaxCheckpointBytes);
    if (!read.json) {
        error = "state.json: " + read.problem;
        return false;
    }
    return FromJson(nlohmann::json(*read.json), s, error);
}

bool RunTraining(const RunConfig& c, std::string& error) {
    Run run(c, error);
    if (!run.Open()) return false;
    int gates = 0, phases = 0;
    // A zero limit means no limit. Phases count gates too, so maxPhases = 1 runs exactly one
    // phase.
    while ((c.iterations == 0 || gates < c.iterations) &&
           (c.maxPhases == 0 || phases < c.maxPhases)) {
        bool gated = false;
        if (!run.Step(gated)) return false;
        if (gated) ++gates;
        ++phases;
    }
    return true;
}

}  // namespace ujo::train
