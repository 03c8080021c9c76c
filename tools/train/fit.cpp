/*
 * Fits each network table of a set to samples, using minibatch Adam on a weighted Huber loss, then
 * brings the weights onto the quantised grid. FitTables splits the samples of the configured
 * player count into training and held-out sets per table. It fits the tables in parallel, one
 * table per task, and keeps the weights with the best held-out loss through early stopping. It
 * then rounds with Quantise, refits only the output layer on the rounded hidden layer, and rounds
 * again. Residual decides what counts as a miss, for the gradient in Train and for the loss in
 * MeanLoss alike.
 */
#include "tools/train/fit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>

namespace ujo::train {
namespace {

// Residual of a sample: a sun target below the floor of 1 is met by any output at or below 1;
// an interval by any output between its bounds.
double Residual(int table, double out, const Sample& s) {
    if (s.kind == SampleKind::Interval) {
        // An output inside [target, high] costs nothing; outside, the distance to the nearer bound
        // counts. With target 2 and high 5, an output of 6 gives 1.
        if (out < s.target) return out - s.target;
        return out > s.high ? out - s.high : 0.0;
    }
    // In the sun tables (any table but 0), a target below 1 only limits the output from above: an
    // output of 1.3 gives 0.3, and 0.4 gives 0.
    if (table != 0 && s.target < 1.0) return out > 1.0 ? out - 1.0 : 0.0;
    return out - s.target;
}

double Huber(double r, double delta) {
    const double a = std::fabs(r);
    // Quadratic within delta and linear beyond, meeting at 0.5 * delta^2. Its derivative is r
    // clamped to [-delta, delta], which is what Train feeds back.
    return a <= delta ? 0.5 * r * r : delta * (a - 0.5 * delta);
}

double Delta(int table, const FitConfig& c) {
    return table == 0 ? c.lotDelta : c.sunDelta;
}

struct Adam {
    std::vector<double> m, v;
    long t = 0;
    explicit Adam(std::size_t n) : m(n, 0.0), v(n, 0.0) {}
    // Pinned parameters are skipped, so their moments stay 0. Project then brings every step back
    // inside the bounds.
    void Step(Params& w, const Params& g, double rate, const Bounds& b) {
        ++t;
        const double b1 = 0.9, b2 = 0.999, eps = 1e-8;
        // c1 and c2 correct the moments for starting at zero: at t = 1, c1 = 0.1, so m / c1 equals
        // the first gradient.
        const double c1 = 1 - std::pow(b1, static_cast<double>(t));
        const double c2 = 1 - std::pow(b2, static_cast<double>(t));
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (b.Pinned(i)) continue;
            m[i] = b1 * m[i] + (1 - b1) * g[i];
            v[i] = b2 * v[i] + (1 - b2) * g[i] * g[i];
            w[i] -= rate * (m[i] / c1) / (std::sqrt(v[i] / c2) + eps);
        }
        b.Project(w);
    }
};

// Epochs of minibatch Adam; the whole network, or only its output layer. Returns the weights
// with the best held-out loss seen.
Params Train(int table, const Params& start, const std::vector<const Sample*>& train,
             const std::vector<const Sample*>& held, const FitConfig& c, const Bounds& bounds,
             bool outputOnly, int maxEpochs, int& epochsRun,
             const std::function<void(int, double, double)>& onEpoch) {
    Params w = start;
    Params best = w;
    // The starting weights set the bar, so an epoch replaces them only by beating them. Training
    // loss is used when nothing is held out.
    double bestLoss = held.empty() ? MeanLoss(table, w, train, c) : MeanLoss(table, w, held, c);
    Adam adam(w.size());
    // The seed differs by table and by mode, so each table and the refit pass shuffle differently
    // but reproducibly.
    std::mt19937_64 rng(c.seed * 1315423911ull + static_cast<std::uint64_t>(table) * 7 +
                        (outputOnly ? 1 : 0));
    std::vector<std::size_t> order(train.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const double delta = Delta(table, c);
    Params grad(w.size());
    // In output-only mode the decay loop starts after the first inputs × hidden parameters.
    const std::size_t firstFitted =
        outputOnly ? static_cast<std::size_t>(ShapeOf(table).inputs * ShapeOf(table).hidden) : 0;
    int stale = 0;
    epochsRun = 0;
    // An empty training set runs no epoch and returns the start, with epochsRun 0.
    for (int epoch = 1; epoch <= maxEpochs && !train.empty(); ++epoch) {
        std::shuffle(order.begin(), order.end(), rng);
        for (std::size_t at = 0; at < order.size(); at += static_cast<std::size_t>(c.batch)) {
            std::fill(grad.begin(), grad.end(), 0.0);
            const std::size_t end = std::min(order.size(), at + static_cast<std::size_t>(c.batch));
            for (std::size_t k = at; k < end; ++k) {
                const Sample& s = *train[order[k]];
                const double out = Forward(table, w, s.x.data());
                const double r = Residual(table, out, s);
                // This is the Huber derivative scaled by the sample's weight. Samples whose
                // residual is 0 add nothing and are skipped.
                const double d = s.weight * std::clamp(r, -delta, delta);
                if (d == 0.0) continue;
                if (outputOnly) {
                    BackwardOutput(table, w, s.x.data(), d, grad);
                } else {
                    Backward(table, w, s.x.data(), d, grad);
                }
            }
            // The divisor counts skipped samples too, and a short last batch divides by its own
            // size.
            const double n = static_cast<double>(end - at);
            // The decay too acts only on the weights being fitted: Adam would turn a decay
            // gradient alone into full-size steps and move a hidden layer meant to stay.
            for (std::size_t i = firstFitted; i < grad.size(); ++i) {
                grad[i] = grad[i] / n + c.l2 * w[i];
            }
            adam.Step(w, grad, c.rate, bounds);
        }
        epochsRun = epoch;
        const double trainLoss = MeanLoss(table, w, train, c);
        const double heldLoss = held.empty() ? trainLoss : MeanLoss(table, w, held, c);
        if (onEpoch) onEpoch(epoch, trainLoss, heldLoss);
        // Only a gain above 1e-9 resets the count; `patience` epochs in a row without one stop
        // training. The best weights are returned, not the last.
        if (heldLoss < bestLoss - 1e-9) {
            bestLoss = heldLoss;
            best = w;
            stale = 0;
        } else if (++stale >= c.patience) {
            break;
        }
    }
    return best;
}

}  // namespace

void KeepNets(const std::vector<std::string>& nets, std::vector<Sample>& samples) {
    // An empty list keeps every sample.
    if (nets.empty()) return;
    // A network without samples keeps its starting table.
    std::erase_if(samples, [&](const Sample& s) {
        // Samples of tables not named in `nets` are dropped.
        return std::find(nets.begin(), nets.end(), kTableNames[s.table]) == nets.end();
    });
}

double MeanLoss(int table, const Params& w, const std::vector<const Sample*>& samples,
                const FitConfig& c) {
    // With no samples the loss is 0; heldLossStart is 0 when nothing is held out.
    if (samples.empty()) return 0;
    double sum = 0;
    const double delta = Delta(table, c);
    for (const Sample* s : samples) {
        sum += s->weight * Huber(Residual(table, Forward(table, w, s->x.data()), *s), delta);
    }
    // Divided by the sample count, not by the sum of the weights.
    return sum / static_cast<double>(samples.size());
}

bool FitTables(const FitConfig& c, const TableSet& start, const std::vector<Sample>& samples,
               FitResult& result, std::string& error,
               const std::function<void(const std::string&)>& progress) {
    const auto t0 = std::chrono::steady_clock::now();
    result.tables = start;
    std::vector<Sample> reweighted;
    // Only point targets are scaled; intervals keep their weight. The copy leaves the caller's
    // samples unchanged.
    if (c.targetWeight != 1.0) {
        reweighted = samples;
        for (Sample& s : reweighted) {
            if (s.kind != SampleKind::Interval) s.weight *= static_cast<float>(c.targetWeight);
        }
    }
    std::vector<const Sample*> train[kTables], held[kTables];
    for (const Sample& s : c.targetWeight != 1.0 ? reweighted : samples) {
        // Samples of other player counts are ignored; the pointers stay valid for the whole call.
        if (s.players != c.players) continue;
        (HeldOut(s) ? held : train)[s.table].push_back(&s);
    }
    std::mutex lock;
    auto fitOne = [&](int k) {
        const std::size_t ks = static_cast<std::size_t>(k);
        TableFit& f = result.fit[k];
        f.train = static_cast<long>(train[k].size());
        f.held = static_cast<long>(held[k].size());
        const Bounds bounds = BoundsFor(c.players, k);
        Params w = start.w[ks];
        // The starting table is brought inside its bounds before its loss is measured.
        bounds.Project(w);
        f.heldLossStart = MeanLoss(k, w, held[k], c);
        if (!train[k].empty()) {
            w = Train(k, w, train[k], held[k], c, bounds, c.outputOnly, c.maxEpochs, f.epochs,
                      [&](int epoch, double tl, double hl) {
                          if (!progress) return;
                          std::lock_guard<std::mutex> l(lock);
                          char line[160];
                          std::snprintf(line, sizeof line,
                                        "fit %s epoch %d: train loss %.4f, held-out %.4f",
                                        kTableNames[k], epoch, tl, hl);
                          progress(line);
                      });
        }
        // The held-out loss before any rounding, to compare with the final heldLoss.
        f.heldLossFloat = MeanLoss(k, w, held[k], c);
        result.tables.w[ks] = w;
    };
    int threads = c.threads > 0 ? c.threads : static_cast<int>(std::thread::hardware_concurrency());
    // No more threads than tables.
    threads = std::max(1, std::min(threads, kTables));
    {
        std::atomic<int> next{0};
        auto work = [&] {
            // Each table index goes to one thread. fitOne writes only that table's entries, and
            // the progress lines are serialised under `lock`.
            for (int k; (k = next.fetch_add(1)) < kTables;) fitOne(k);
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();
    }

    // Round to the grid, refit the output layer on the rounded hidden layer, round again.
    result.floatTables = result.tables;
    // If rounding fails, the function returns false with `error` set and `result` only partly
    // filled.
    if (!Quantise(result.tables, error)) return false;
    for (int k = 0; k < kTables; ++k) {
        // Tables without training samples keep their rounded weights unrefitted.
        if (train[k].empty()) continue;
        const Bounds bounds = BoundsFor(c.players, k);
        int epochs = 0;
        result.tables.w[static_cast<std::size_t>(k)] =
            Train(k, result.tables.w[static_cast<std::size_t>(k)], train[k], held[k], c, bounds,
                  true, c.refitEpochs, epochs, nullptr);
    }
    // The second rounding gives the final tables; the losses below are measured on them.
    if (!Quantise(result.tables, error)) return false;
    for (int k = 0; k < kTables; ++k) {
        result.fit[k].trainLoss =
            MeanLoss(k, result.tables.w[static_cast<std::size_t>(k)], train[k], c);
        result.fit[k].heldLoss =
            MeanLoss(k, result.tables.w[static_cast<std::size_t>(k)], held[k], c);
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

}  // namespace ujo::train
