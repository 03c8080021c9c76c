#include "tools/train/train.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/common/weight_files.h"
#include "tools/sim/players.h"
#include "tools/sim/tournament.h"

namespace ujo::train {
namespace fs = std::filesystem;

namespace {

std::string UtcNow() {
    const std::time_t t = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
    return buf;
}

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

double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A tournament's progress, a line every tenth.
std::function<void(long, long)> TournamentProgress(const std::string& phase) {
    auto t0 = std::chrono::steady_clock::now();
    auto last = std::make_shared<int>(-1);
    return [phase, t0, last](long done, long total) {
        const int tenth = static_cast<int>(10 * done / total);
        if (tenth == *last) return;
        *last = tenth;
        const double el = Since(t0);
        const double left =
            done > 0 ? el / static_cast<double>(done) * static_cast<double>(total - done) : 0;
        Say(phase, std::to_string(done) + "/" + std::to_string(total) + " games, " +
                       Duration(left) + " left");
    };
}

}  // namespace

void Say(const std::string& phase, const std::string& text) {
    std::fprintf(stderr, "%s [%s] %s\n", UtcNow().c_str(), phase.c_str(), text.c_str());
    std::fflush(stderr);
}

namespace {

GateResult Duel(const GateConfig& c, const sim::PlayerSpec& candidate,
                const sim::PlayerSpec& field) {
    sim::TournamentConfig tc;
    tc.players = c.players;
    tc.games = c.games;
    tc.seed = c.seed;
    tc.duplicate = true;
    tc.threads = c.threads;
    const sim::TournamentResult t =
        sim::RunTournament(tc, candidate, field, TournamentProgress("gate"));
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
    r.z = s.winByDeal.se > 0 ? (r.win - fair) / s.winByDeal.se : 0;
    r.passed = r.z > 1.6448536269514722;  // one-sided 95 %
    r.seconds = t.seconds;
    return r;
}

}  // namespace

bool Gate(const GateConfig& c, const std::string& candidateDir, const std::string& currentDir,
          GateResult& r, std::string& error) {
    auto candidate = sim::ParsePlayer("tables:" + candidateDir, c.players, error);
    if (!candidate) return false;
    auto field = sim::ParsePlayer("tables:" + currentDir, c.players, error);
    if (!field) return false;
    r = Duel(c, *candidate, *field);
    return true;
}

GateResult Duel(const GateConfig& c, const WeightSet& candidate, const WeightSet& field) {
    return Duel(c, sim::TablesPlayer("candidate", candidate), sim::TablesPlayer("field", field));
}

bool Spsa(const SpsaConfig& c, TableSet& t, std::string& error) {
    Bounds bounds[kTables];
    for (int k = 0; k < kTables; ++k) bounds[k] = BoundsFor(c.players, k);
    for (int k = 0; k < kTables; ++k) bounds[k].Project(t.w[static_cast<std::size_t>(k)]);
    if (!Quantise(t, error)) return false;
    const std::string plusDir = c.workDir + "/plus";
    const std::string minusDir = c.workDir + "/minus";
    Random r;
    for (int step = 0; step < c.steps; ++step) {
        r.Seed(MixSeed(c.seed, static_cast<std::uint64_t>(step)));
        const double ak = c.a / std::pow(step + 1 + c.steps / 10.0, 0.602);
        const double ck = c.c / std::pow(step + 1, 0.101);
        TableSet plus = t, minus = t;
        std::array<std::vector<double>, kTables> delta;
        for (int k = 0; k < kTables; ++k) {
            const std::size_t ks = static_cast<std::size_t>(k);
            delta[ks].resize(t.w[ks].size());
            for (std::size_t i = 0; i < t.w[ks].size(); ++i) {
                const double range = bounds[k].hi[i] - bounds[k].lo[i];
                const double d = (r.Next() < 0.5 ? -1.0 : 1.0) * ck * range;
                delta[ks][i] = d;
                plus.w[ks][i] += d;
                minus.w[ks][i] -= d;
            }
            bounds[k].Project(plus.w[ks]);
            bounds[k].Project(minus.w[ks]);
        }
        WeightSet back;
        if (!SaveTables(plusDir, c.players, plus, back, error) ||
            !SaveTables(minusDir, c.players, minus, back, error)) {
            return false;
        }
        GateConfig gc;
        gc.players = c.players;
        gc.games = c.games;
        gc.seed = MixSeed(c.seed, 1000 + static_cast<std::uint64_t>(step));
        gc.threads = c.threads;
        GateResult g;
        if (!Gate(gc, plusDir, minusDir, g, error)) return false;
        // The margin of t+ against t- estimates the slope along delta.
        double f = std::clamp(g.margin, -2.0, 2.0);
        double excessPlus = 0, excessMinus = 0;
        if (c.calibration) {
            excessPlus = CalibrationExcess(*c.calibration, plus, c.calibrationBand);
            excessMinus = CalibrationExcess(*c.calibration, minus, c.calibrationBand);
            f -= std::clamp(c.calibrationWeight * (excessPlus - excessMinus), -2.0, 2.0);
        }
        for (int k = 0; k < kTables; ++k) {
            const std::size_t ks = static_cast<std::size_t>(k);
            for (std::size_t i = 0; i < t.w[ks].size(); ++i) {
                const double d = delta[ks][i];
                if (d == 0.0) continue;
                const double range = bounds[k].hi[i] - bounds[k].lo[i];
                // Gradient along the unit-free coordinate w / range, times the step.
                t.w[ks][i] += ak * f / (2.0 * d / range) * range;
            }
            bounds[k].Project(t.w[ks]);
        }
        if (!Quantise(t, error)) return false;
        char line[200];
        std::snprintf(line, sizeof line,
                      "step %d/%d: margin of t+ vs t- %+.2f (SE %.2f), calibration excess %.4f "
                      "/ %.4f, %s",
                      step + 1, c.steps, g.margin, g.marginSe, excessPlus, excessMinus,
                      Duration(g.seconds).c_str());
        Say("spsa", line);
    }
    return true;
}

std::vector<CalibrationLine> Calibrate(const std::vector<Sample>& samples, const TableSet& t) {
    std::vector<CalibrationLine> lines;
    for (int k = 0; k < kTables; ++k) {
        double sp = 0, sm = 0, spp = 0, spm = 0, smm = 0;
        long n = 0;
        for (const Sample& s : samples) {
            if (s.table != k) continue;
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
        if (l.n < 30) continue;  // too few to say
        const double off = std::max(0.0, std::fabs(l.slope - 1.0) - band);
        excess += off * off;
    }
    return excess;
}

// ---------------------------------------------------------------------------------------------
// The run folder: tables/current and tables/candidate (text tables), state.json, metrics.csv,
// samples/ (regenerated from seeds when missing, never committed).

namespace {

struct RunState {
    int players = 3;
    int iteration = 0;                  // the iteration under way (1-based; 0 before the first)
    std::string phase = "none";         // last phase done in it: none, data, fit, gate
    std::string candidateFrom = "fit";  // what made the candidate: fit or spsa
    std::uint64_t nextSeed = kDataSeedStart;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> window;  // data seed ranges in use
    int fails = 0;                                                // failed gates in a row
    int accepted = 0;
    std::uint64_t rng = 0x5EED;  // seeds the fits and direct optimisation
    double elapsed = 0;          // seconds of work over all sessions
    long gamesPerIteration = 400;
    int rollouts = 8;
    double sampleRate = 0.35;
    long gateGames = 6000;
};

nlohmann::json ToJson(const RunState& s) {
    nlohmann::json w = nlohmann::json::array();
    for (const auto& [a, b] : s.window) w.push_back({a, b});
    return {{"version", 1},
            {"players", s.players},
            {"iteration", s.iteration},
            {"phase", s.phase},
            {"candidate_from", s.candidateFrom},
            {"next_data_seed", s.nextSeed},
            {"data_window", w},
            {"failed_gates_in_a_row", s.fails},
            {"accepted", s.accepted},
            {"rng_state", s.rng},
            {"elapsed_seconds", s.elapsed},
            {"games_per_iteration", s.gamesPerIteration},
            {"rollouts", s.rollouts},
            {"sample_rate", s.sampleRate},
            {"gate_games", s.gateGames},
            {"gate_seed", kGateSeed},
            {"updated_utc", UtcNow()}};
}

bool FromJson(const nlohmann::json& j, RunState& s, std::string& error) {
    try {
        s.players = j.at("players").get<int>();
        s.iteration = j.at("iteration").get<int>();
        s.phase = j.at("phase").get<std::string>();
        s.candidateFrom = j.value("candidate_from", std::string("fit"));
        s.nextSeed = j.at("next_data_seed").get<std::uint64_t>();
        s.window.clear();
        for (const auto& r : j.at("data_window")) {
            s.window.emplace_back(r.at(0).get<std::uint64_t>(), r.at(1).get<std::uint64_t>());
        }
        s.fails = j.at("failed_gates_in_a_row").get<int>();
        s.accepted = j.at("accepted").get<int>();
        s.rng = j.at("rng_state").get<std::uint64_t>();
        s.elapsed = j.at("elapsed_seconds").get<double>();
        s.gamesPerIteration = j.at("games_per_iteration").get<long>();
        s.rollouts = j.at("rollouts").get<int>();
        s.sampleRate = j.at("sample_rate").get<double>();
        s.gateGames = j.at("gate_games").get<long>();
    } catch (const std::exception& e) {
        error = std::string("state.json: ") + e.what();
        return false;
    }
    if (s.players < 3 || s.players > 5 || s.rollouts < 1 || s.gamesPerIteration < 1) {
        error = "state.json: values out of range";
        return false;
    }
    return true;
}

bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << text;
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

const char* kMetricsHeader =
    "time_utc,elapsed_s,iteration,phase,samples,phase_seconds,nnet_train_loss,nnet_held_loss,"
    "sun_train_loss,sun_held_loss,gate_games,gate_win,gate_win_lo,gate_win_hi,gate_margin,"
    "gate_margin_se,gate_z,accepted\n";

struct MetricsRow {
    std::string phase;
    long samples = 0;
    double seconds = 0;
    double nnetTrain = NAN, nnetHeld = NAN, sunTrain = NAN, sunHeld = NAN;
    const GateResult* gate = nullptr;
    int accepted = -1;
};

std::string Num(double v, int decimals = 4) {
    if (std::isnan(v)) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

bool AppendMetrics(const fs::path& path, const RunState& s, const MetricsRow& m,
                   std::string& error) {
    const bool fresh = !fs::exists(path);
    std::ofstream out(path, std::ios::app);
    if (fresh) out << kMetricsHeader;
    out << UtcNow() << ',' << Num(s.elapsed, 1) << ',' << s.iteration << ',' << m.phase << ','
        << m.samples << ',' << Num(m.seconds, 1) << ',' << Num(m.nnetTrain) << ','
        << Num(m.nnetHeld) << ',' << Num(m.sunTrain) << ',' << Num(m.sunHeld) << ',';
    if (m.gate) {
        out << m.gate->games << ',' << Num(m.gate->win) << ',' << Num(m.gate->winLo) << ','
            << Num(m.gate->winHi) << ',' << Num(m.gate->margin, 3) << ','
            << Num(m.gate->marginSe, 3) << ',' << Num(m.gate->z, 3) << ',';
    } else {
        out << ",,,,,,,";
    }
    if (m.accepted >= 0) out << m.accepted;
    out << '\n';
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::string ShardName(std::uint64_t a, std::uint64_t b) {
    return "s" + std::to_string(a) + "-" + std::to_string(b) + ".bin";
}

bool CopyTables(const std::string& from, const std::string& to, int players, std::string& error) {
    WeightSet ws;
    if (!ReadWeightSet(from, players, ws, error)) return false;
    WeightSet back;
    return SaveTables(to, players, FromWeightSet(ws), back, error);
}

}  // namespace

bool RunTraining(RunConfig c, std::string& error) {
    const fs::path dir = c.dir;
    const fs::path statePath = dir / "state.json";
    const fs::path metricsPath = dir / "metrics.csv";
    const std::string current = (dir / "tables" / "current").string();
    const std::string candidate = (dir / "tables" / "candidate").string();
    const fs::path samplesDir = dir / "samples";
    std::error_code ec;
    fs::create_directories(samplesDir, ec);
    if (ec) {
        error = "cannot create " + samplesDir.string();
        return false;
    }

    RunState s;
    if (c.resume) {
        std::ifstream in(statePath);
        if (!in) {
            error = "no checkpoint to resume: " + statePath.string();
            return false;
        }
        nlohmann::json j;
        try {
            in >> j;
        } catch (const std::exception& e) {
            error = std::string("state.json: ") + e.what();
            return false;
        }
        if (!FromJson(j, s, error)) return false;
        if (s.players != c.players) {
            error = "the run folder trains " + std::to_string(s.players) + " players";
            return false;
        }
        Say("resume", "iteration " + std::to_string(s.iteration) + ", last phase " + s.phase);
    } else {
        if (fs::exists(statePath)) {
            error = statePath.string() + " exists: use --resume, or another folder";
            return false;
        }
        s.players = c.players;
        s.gamesPerIteration = c.gamesPerIteration;
        s.rollouts = c.data.rollouts;
        s.sampleRate = c.data.sampleRate;
        s.gateGames = c.gate.games;
        WeightSet start;
        if (c.init == "builtin") {
            start = BuiltinWeights(c.players);
        } else if (!ReadWeightSet(c.init, c.players, start, error)) {
            return false;
        }
        TableSet t = FromWeightSet(start);
        for (int k = 0; k < kTables; ++k)
            BoundsFor(c.players, k).Project(t.w[static_cast<std::size_t>(k)]);
        if (!Quantise(t, error)) return false;
        WeightSet back;
        if (!SaveTables(current, c.players, t, back, error)) return false;
        if (!WriteText(statePath, ToJson(s).dump(2) + "\n", error)) return false;
        Say("start", "run folder " + dir.string() + ", starting tables " + c.init);
    }
    // The stored settings decide how data is made, so that regenerated shards are the same.
    c.data.players = c.players;
    c.data.rollouts = s.rollouts;
    c.data.sampleRate = s.sampleRate;
    c.data.threads = c.threads;
    c.gate.players = c.players;
    c.gate.games = s.gateGames;
    c.gate.threads = c.threads;
    c.fit.players = c.players;
    c.fit.threads = c.threads;

    auto checkpoint = [&](const MetricsRow& m, std::chrono::steady_clock::time_point t0) {
        s.elapsed += Since(t0);
        std::string e;
        if (!WriteText(statePath, ToJson(s).dump(2) + "\n", e) ||
            !AppendMetrics(metricsPath, s, m, e)) {
            error = e;
            return false;
        }
        return true;
    };

    auto loadCurrent = [&](WeightSet& ws) { return ReadWeightSet(current, c.players, ws, error); };

    // The samples of a seed range, from its shard or made again with the current tables.
    auto shard = [&](std::uint64_t a, std::uint64_t b, std::vector<Sample>& out) {
        const std::string path = (samplesDir / ShardName(a, b)).string();
        if (fs::exists(path)) return ReadShard(path, out, error);
        WeightSet ws;
        if (!loadCurrent(ws)) return false;
        const auto t0 = std::chrono::steady_clock::now();
        std::vector<Sample> v =
            GenerateSamples(c.data, ws, a, b, [&](long done, long total, long samples) {
                if (done % std::max(1L, total / 10) != 0 && done != total) return;
                const double el = Since(t0);
                char line[200];
                std::snprintf(
                    line, sizeof line,
                    "seeds %llu:%llu, %ld/%ld games, %ld samples (%.1f/s), %s left",
                    static_cast<unsigned long long>(a), static_cast<unsigned long long>(b), done,
                    total, samples, static_cast<double>(samples) / el,
                    Duration(el / static_cast<double>(done) * static_cast<double>(total - done))
                        .c_str());
                Say("data", line);
            });
        if (!WriteShard(path, v, error)) return false;
        out.insert(out.end(), v.begin(), v.end());
        return true;
    };

    for (int done = 0; c.iterations == 0 || done < c.iterations;) {
        if (s.phase == "none" || s.phase == "gate") {
            if (s.phase == "gate") {
                s.phase = "none";
            }
            if (s.iteration == 0 || s.phase == "none") {
                ++s.iteration;
                s.phase = "start";
            }
        }
        if (s.phase == "start") {
            const auto t0 = std::chrono::steady_clock::now();
            // Direct optimisation and fitting take turns once the gates keep failing.
            if (s.fails >= c.stallForSpsa && s.candidateFrom == "fit") {
                // Fitting stalls: optimise the weights directly on paired deals.
                Say("spsa", "iteration " + std::to_string(s.iteration) + ": " +
                                std::to_string(s.fails) + " failed gates in a row");
                WeightSet ws;
                if (!loadCurrent(ws)) return false;
                TableSet t = FromWeightSet(ws);
                SpsaConfig sc = c.spsa;
                sc.players = c.players;
                sc.threads = c.threads;
                sc.seed = MixSeed(kSpsaSeed, s.rng + static_cast<std::uint64_t>(s.iteration));
                sc.workDir = (dir / "spsa").string();
                // The window's positions, played by the current tables, hold the slopes to keep.
                std::vector<Sample> window;
                for (const auto& [a, b] : s.window) {
                    if (c.spsaKeepsCalibration && !shard(a, b, window)) return false;
                }
                if (!window.empty()) sc.calibration = &window;
                if (!Spsa(sc, t, error)) return false;
                WeightSet back;
                if (!SaveTables(candidate, c.players, t, back, error)) return false;
                s.candidateFrom = "spsa";
                s.phase = "fit";
                MetricsRow m;
                m.phase = "spsa";
                m.seconds = Since(t0);
                if (!checkpoint(m, t0)) return false;
                continue;
            }
            const std::uint64_t a = s.nextSeed,
                                b = s.nextSeed + static_cast<std::uint64_t>(s.gamesPerIteration);
            Say("data", "iteration " + std::to_string(s.iteration) + ": games " +
                            std::to_string(a) + ":" + std::to_string(b) +
                            " with the current tables");
            std::vector<Sample> v;
            if (!shard(a, b, v)) return false;
            s.window.emplace_back(a, b);
            while (static_cast<int>(s.window.size()) > c.maxWindow) {
                fs::remove(samplesDir / ShardName(s.window.front().first, s.window.front().second),
                           ec);
                s.window.erase(s.window.begin());
            }
            s.nextSeed = b;
            s.phase = "data";
            MetricsRow m;
            m.phase = "data";
            m.samples = static_cast<long>(v.size());
            m.seconds = Since(t0);
            Say("data", std::to_string(v.size()) + " samples in " + Duration(m.seconds) + " (" +
                            Num(static_cast<double>(v.size()) / std::max(1e-9, m.seconds), 1) +
                            "/s)");
            if (!checkpoint(m, t0)) return false;
        }
        if (s.phase == "data") {
            const auto t0 = std::chrono::steady_clock::now();
            std::vector<Sample> all;
            for (const auto& [a, b] : s.window) {
                if (!shard(a, b, all)) return false;
            }
            WeightSet ws;
            if (!loadCurrent(ws)) return false;
            FitConfig fc = c.fit;
            fc.seed = MixSeed(s.rng, static_cast<std::uint64_t>(s.iteration));
            FitResult fr;
            Say("fit", std::to_string(all.size()) + " samples from " +
                           std::to_string(s.window.size()) + " iteration(s) of data");
            if (!FitTables(fc, FromWeightSet(ws), all, fr, error,
                           [](const std::string& line) { Say("fit", line); })) {
                return false;
            }
            WeightSet back;
            if (!SaveTables(candidate, c.players, fr.tables, back, error)) return false;
            MetricsRow m;
            m.phase = "fit";
            m.samples = static_cast<long>(all.size());
            m.seconds = Since(t0);
            m.nnetTrain = fr.fit[0].trainLoss;
            m.nnetHeld = fr.fit[0].held > 0 ? fr.fit[0].heldLoss : NAN;
            double st = 0, sh = 0, nt = 0, nh = 0;
            for (int k = 1; k < kTables; ++k) {
                st += fr.fit[k].trainLoss * static_cast<double>(fr.fit[k].train);
                nt += static_cast<double>(fr.fit[k].train);
                sh += fr.fit[k].heldLoss * static_cast<double>(fr.fit[k].held);
                nh += static_cast<double>(fr.fit[k].held);
            }
            m.sunTrain = nt > 0 ? st / nt : NAN;
            m.sunHeld = nh > 0 ? sh / nh : NAN;
            for (int k = 0; k < kTables; ++k) {
                char line[200];
                std::snprintf(line, sizeof line,
                              "%s: %ld samples (%ld held out), %d epochs, held-out loss %.4f -> "
                              "%.4f (float %.4f)",
                              kTableNames[k], fr.fit[k].train, fr.fit[k].held, fr.fit[k].epochs,
                              fr.fit[k].heldLossStart, fr.fit[k].heldLoss, fr.fit[k].heldLossFloat);
                Say("fit", line);
            }
            Say("fit", "done in " + Duration(m.seconds));
            s.candidateFrom = "fit";
            s.phase = "fit";
            if (!checkpoint(m, t0)) return false;
        }
        if (s.phase == "fit") {
            const auto t0 = std::chrono::steady_clock::now();
            GateResult g;
            if (!Gate(c.gate, candidate, current, g, error)) return false;
            char line[240];
            std::snprintf(line, sizeof line,
                          "%s candidate vs current: win %.1f %% [%.1f, %.1f] (fair %.1f %%), "
                          "margin %+.2f (SE %.2f), z %.2f: %s, %s",
                          s.candidateFrom.c_str(), 100 * g.win, 100 * g.winLo, 100 * g.winHi,
                          100.0 / c.players, g.margin, g.marginSe, g.z,
                          g.passed ? "accepted" : "kept the current tables",
                          Duration(g.seconds).c_str());
            Say("gate", line);
            if (g.passed) {
                if (!CopyTables(candidate, current, c.players, error)) return false;
                // The window's data came from the tables just replaced.
                for (const auto& [a, b] : s.window) fs::remove(samplesDir / ShardName(a, b), ec);
                s.window.clear();
                s.fails = 0;
                ++s.accepted;
            } else {
                ++s.fails;
            }
            s.phase = "gate";
            MetricsRow m;
            m.phase = "gate-" + s.candidateFrom;
            m.seconds = Since(t0);
            m.gate = &g;
            m.accepted = g.passed ? 1 : 0;
            if (!checkpoint(m, t0)) return false;
            ++done;
        }
    }
    return true;
}

}  // namespace ujo::train
