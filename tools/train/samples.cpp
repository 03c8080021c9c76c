/*
 * Turns seeded self-play games into training samples and stores them in binary shards. GameSamples
 * plays one headless game with the given tables. At a share of settled auctions it picks a bidder
 * and one of its face-up suns, then plays every branch of the auction's outcome several times from
 * shared seeds. It turns the branches' mean final scores into Tiles, SunBid, SunNext and BlockSun
 * samples. SamplesOfGames spreads many games over threads but returns their samples in seed order.
 * WriteShard and ReadShard store samples as fixed-size records behind an eight-byte tag and a
 * count; the reader takes both record layouts and refuses out-of-range or non-finite records.
 */
#include "tools/train/samples.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/lot_net.h"
#include "ai/search.h"
#include "game/display.h"
#include "game/facts.h"
#include "game/lot.h"
#include "game/rules.h"
#include "game/states.h"
#include "tools/common/headless_game.h"
#include "tools/common/regular_file.h"
#include "tools/common/weight_files.h"
#include "tools/sim/players.h"

namespace ujo::train {

namespace {

// The branch's change to a settled auction, and the auction's settlement.
void ApplyBranch(Game& c, Branch b, int p, int v) {
    // Every bid, from index 0 up to NumPlayers, and the winner are cleared, so only the branch's
    // own change decides how the auction settles.
    for (int q = 0; q <= c.NumPlayers; ++q) c.Bid(q) = 0;
    c.Winner = 0;
    // The slot is looked up before the suns change, because SortSuns may move p's sun v to another
    // slot.
    const int slot = SunSlotOf(c, p, v);
    if (b == kRemoved || b == kFaceDown) {
        // Removed writes 0 and FaceDown writes -v, so a sun of 7 becomes -7; FaceUp and the bidder
        // test count only positive entries.
        c.Suns(slot, p) = static_cast<int16>(b == kRemoved ? 0 : -v);
        SortSuns(c, p);
        RedrawSunLabels(c);
    }
    // In every branch but kTaken the block and its slots are emptied before settlement, so its
    // tiles reach no one; in kTaken the block stays and p is made the winner.
    if (b != kTaken) {
        c.Block.clear();
        ClearBlockSlots(c);
    }
    // kSwapped and kTaken make p the winner at bid v; with the block already emptied, kSwapped
    // gives p the exchange of sun without the tiles.
    if (b == kSwapped || b == kTaken) {
        c.Winner = static_cast<int16>(p);
        c.Bid(p) = static_cast<int16>(v);
    }
    // continue_Click is skipped only when seat 1 won and HumanDiscardPath(c) holds.
    if (!(c.Winner == 1 && HumanDiscardPath(c))) continue_Click(c);
}

// Player p's final score after the branch's change, played out from a settled auction with the
// draws of `seed` and the current tables in every seat.
double Rollout(const Game& g, Branch b, int p, int v, std::uint64_t seed, SeatSources& sources,
               long maxSteps) {
    // The rollout plays on a copy, so `g` and its seats stay as they were; every seat of the copy
    // takes its tables from `sources`.
    Game game = g;
    ComputerPlayers players = PlayersOf(g);
    players.sources = &sources;
    game.seats = &players;
    // PlayOut applies the branch to the copy, plays on with the draws of `seed` for at most
    // maxSteps, and returns p's own score. The caller gives all branches the same seeds, so the
    // branches differ only in their change.
    return PlayOut(
        game, p, seed, [&](Game& c) { ApplyBranch(c, b, p, v); }, maxSteps, RolloutScore::OwnScore);
}

// The face-up suns of a player.
std::vector<int> FaceUp(const Game& g, int p) {
    std::vector<int> v;
    // Only slots 1 to 4 are read, and face-down (negative) and removed (zero) entries are skipped.
    for (int s = 1; s <= 4; ++s) {
        if (g.Suns(s, p) > 0) v.push_back(g.Suns(s, p));
    }
    return v;
}

}  // namespace

// The fixed corrections are the game's own lot worth with every weight 0 (whose network output is
// exactly 3) less that 3.
bool LotInputs(Game& g, int p, Sample& s) {
    static const WeightSet kZero{};
    // While `zero` lives, every seat values with all-zero weights; the game's own seats come back
    // when the function returns.
    const AllSeatsValueWith zero(g, kZero);
    CalcGround(g, p);
    // Neurons are numbered from 1 and stored from x[0], so neuron j lands in x[j - 1].
    for (int j = 1; j <= kLotInputs; ++j) s.x[static_cast<std::size_t>(j - 1)] = g.Neuron(j);
    // The empty-lot test runs on the inputs CalcGround just made, before calcneurons overwrites
    // the neurons.
    const bool empty = EmptyLotInputs(g);
    calcneurons(g, p);
    // With every weight 0 the network part is exactly 3, so what remains is the corrections alone:
    // an output of 5.5 gives a correction of 2.5.
    s.correction = g.Neuron(kLotOutputCell) - 3.0f;
    return !empty;
}

namespace {

void SunInputs(const Game& g, Sample& s) {
    for (int j = 1; j <= kSunInputs; ++j) s.x[static_cast<std::size_t>(j - 1)] = g.SunNeuron(j);
}

}  // namespace

// Each target is the difference of two branch means. With means Removed 30, FaceDown 33, Unchanged
// 36, Swapped 34 and Taken 40, the targets are tiles 6, sunBid 3, sunNext 3 and blockSun 4.
BranchTargets TargetsOf(const BranchMeans& mean) {
    BranchTargets t;
    t.tiles = mean[kTaken] - mean[kSwapped];
    t.sunBid = mean[kUnchanged] - mean[kFaceDown];
    t.sunNext = mean[kFaceDown] - mean[kRemoved];
    t.blockSun = mean[kSwapped] - mean[kRemoved];
    return t;
}

namespace {

// The samples of a branch point (player p bidding with sun v at a settled auction) from the
// means of its branches.
void BranchPointSamples(Game& g, int players, int p, int v, std::uint64_t seed,
                        const BranchMeans& mean, std::vector<Sample>& out) {
    const BranchTargets targets = TargetsOf(mean);
    Sample base;
    base.players = static_cast<std::uint8_t>(players);
    base.epoch = static_cast<std::uint8_t>(g.Epoch);
    // Only the low 32 bits of the data game's seed are kept; HeldOut splits games on this value
    // modulo 10.
    base.game = static_cast<std::uint32_t>(seed);
    const int e = g.Epoch;

    Sample lot = base;
    // A lot sample is made only when the empty-lot rule does not zero the output. Its target is
    // the tiles' worth less the corrections the game adds itself: tiles 6 with correction 2.5
    // gives 3.5.
    if (LotInputs(g, p, lot)) {
        lot.table = 0;
        lot.kind = SampleKind::Tiles;
        lot.target = static_cast<float>(targets.tiles - lot.correction);
        out.push_back(lot);
    }
    Sample bid = base;
    CalcSunIsWorthGround(g, p, v);
    SunInputs(g, bid);
    // The bidding-power sample goes to the sun table of the current epoch.
    bid.table = static_cast<std::uint8_t>(e);
    bid.kind = SampleKind::SunBid;
    bid.target = static_cast<float>(targets.sunBid);
    out.push_back(bid);
    // SunNext and BlockSun train the next epoch's table, so they exist only before epoch 3.
    if (e < 3) {
        Sample next = base;
        CalcSunOnBlockGround(g, p, v);
        SunInputs(g, next);
        next.table = static_cast<std::uint8_t>(e + 1);
        next.kind = SampleKind::SunNext;
        next.target = static_cast<float>(targets.sunNext);
        out.push_back(next);
        Sample block = base;
        // The block sample runs the same ground calculation with the sun on the block in place of
        // v.
        CalcSunOnBlockGround(g, p, g.SunOnBlock);
        SunInputs(g, block);
        block.table = static_cast<std::uint8_t>(e + 1);
        block.kind = SampleKind::BlockSun;
        block.target = static_cast<float>(targets.blockSun);
        out.push_back(block);
    }
}

// The seats of a data game: some value with Easy Mode's noise, some games seat the heuristic.
struct DataSeats {
    // `sources` holds pointers to these members, so copying is deleted: a copy would point into
    // the original.
    SeatSource clean, noisy, heuristic;
    SeatSources sources;
    DataSeats(const DataConfig& c, const WeightSet& weights, std::uint64_t seed, Random& explore) {
        clean.weights = &weights;
        noisy.weights = &weights;
        noisy.easy = true;
        heuristic.kind = SourceKind::Heuristic;
        // The seat sources draw from their own stream, seeded apart from the `explore` stream (4)
        // so the two never share draws.
        sources.Generator().Seed(MixSeed(seed, 1));
        for (int p = 1; p <= c.players; ++p) {
            // Seat 1 always values cleanly; every other seat becomes noisy with probability
            // easySeatRate.
            sources.Set(p, p > 1 && explore.Next() < c.easySeatRate ? &noisy : &clean);
        }
        // In a share heuristicGameRate of games, one seat drawn by `explore` plays the heuristic
        // instead.
        if (explore.Next() < c.heuristicGameRate) {
            sources.Set(explore.Draw(c.players, 1), &heuristic);
        }
    }
    DataSeats(const DataSeats&) = delete;
    DataSeats& operator=(const DataSeats&) = delete;
};

}  // namespace

void PlayWithTables(Game& g, const WeightSet& weights, int players) {
    g.LotWeights = weights.LotWeights;
    g.SunWeights = weights.SunWeights;
    g.NetPlayers = static_cast<int16>(players);
}

std::vector<Sample> GameSamples(const DataConfig& c, const WeightSet& weights, std::uint64_t seed) {
    std::vector<Sample> out;
    // The game, `explore` and the seats all derive from `seed`, so the same seed, tables and
    // configuration give the same samples.
    HeadlessGame headless(seed);
    Game& g = headless.g;
    PlayWithTables(g, weights, c.players);

    Random explore;
    explore.Seed(MixSeed(seed, 4));
    // The seats are built before `players` points at their sources, and they outlive the loop that
    // plays through them.
    DataSeats seats(c, weights, seed, explore);
    ComputerPlayers players;
    players.sources = &seats.sources;
    g.seats = &players;
    StartGame(g, c.players);

    // Rollouts use the tables in every seat without noise or heuristic, whatever the data game's
    // own seats are.
    CleanSources rollout(weights);
    long steps = 0;
    int point = 0;
    // The step cap counts the data game's steps; each rollout is capped separately inside PlayOut.
    while (g.GameState != state::GameOver && steps++ < c.maxSteps) {
        if (g.GameState == state::AuctionOver && explore.Next() < c.sampleRate) {
            std::vector<int> bidders;
            for (int p = 1; p <= c.players; ++p) {
                // A player counts as a bidder only when its slot-4 sun is positive, which also
                // guarantees FaceUp returns at least one sun.
                if (g.Suns(4, p) > 0) bidders.push_back(p);
            }
            if (!bidders.empty() && !g.Block.empty()) {
                const int p = bidders[static_cast<std::size_t>(
                    explore.Draw(static_cast<int>(bidders.size()), 0))];
                const std::vector<int> suns = FaceUp(g, p);
                const int v =
                    suns[static_cast<std::size_t>(explore.Draw(static_cast<int>(suns.size()), 0))];
                // The point counter grows only for points actually sampled, and its seeds start at
                // 100, apart from the streams mixed with 1 and 4.
                const std::uint64_t pointSeed =
                    MixSeed(seed, 100 + static_cast<std::uint64_t>(point++));
                BranchMeans mean{};
                // Rollout k of every branch uses the same seed, so the branches' differences are
                // not buried under different draws. Each mean is the sum divided by c.rollouts.
                for (int b = 0; b < kBranches; ++b) {
                    for (int k = 0; k < c.rollouts; ++k) {
                        mean[static_cast<std::size_t>(b)] +=
                            Rollout(g, static_cast<Branch>(b), p, v,
                                    MixSeed(pointSeed, static_cast<std::uint64_t>(k)),
                                    rollout.sources, c.maxSteps);
                    }
                    mean[static_cast<std::size_t>(b)] /= c.rollouts;
                }
                // The samples carry the data game's seed, not the point's, so every point of one
                // game lands on the same side of HeldOut.
                BranchPointSamples(g, c.players, p, v, seed, mean, out);
            }
        }
        // A false step ends the game early; the samples gathered so far are still returned.
        if (!AutoplayStep(g)) break;
    }
    return out;
}

std::vector<Sample> SamplesOfGames(
    std::uint64_t first, std::uint64_t last, int threads,
    const std::function<std::vector<Sample>(std::uint64_t seed, std::size_t game)>& play,
    const std::function<void(long, long, long)>& progress) {
    const long total = static_cast<long>(last - first);
    // One result slot per game: a game writes only its own slot, so no lock is needed for the
    // results.
    std::vector<std::vector<Sample>> perGame(static_cast<std::size_t>(std::max(0L, total)));
    // Zero or a negative count means every core; hardware_concurrency may itself be 0, which the
    // clamp below turns into 1.
    if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    // The thread count is clamped to 1 through the number of games: 8 threads for 3 games run 3,
    // and 0 games still run 1.
    threads = std::max(1, std::min<int>(threads, static_cast<int>(std::max(1L, total))));
    std::atomic<long> next{0}, done{0}, samples{0};
    std::mutex lock;
    auto work = [&] {
        for (;;) {
            // The atomic counter hands each index to exactly one thread; indices past the total
            // end that thread.
            const long i = next.fetch_add(1);
            if (i >= total) return;
            const auto k = static_cast<std::size_t>(i);
            perGame[k] = play(first + static_cast<std::uint64_t>(i), k);
            const long n = static_cast<long>(perGame[k].size());
            // fetch_add returns the value before the add, so adding n gives the running total
            // including this game.
            const long s = samples.fetch_add(n) + n;
            const long d = done.fetch_add(1) + 1;
            if (progress) {
                // The lock keeps progress calls from overlapping, but calls from different threads
                // may arrive with their counts out of order.
                std::lock_guard<std::mutex> l(lock);
                progress(d, total, s);
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread is one of the workers, so threads - 1 extra threads are started.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    std::vector<Sample> out;
    // Results are joined in index order after every thread has ended, so the output is in seed
    // order whatever order the games finished in.
    for (auto& v : perGame) out.insert(out.end(), v.begin(), v.end());
    return out;
}

std::vector<Sample> GenerateSamples(const DataConfig& c, const WeightSet& weights,
                                    std::uint64_t first, std::uint64_t last,
                                    const std::function<void(long, long, long)>& progress) {
    // The game index is ignored; each game is defined by its seed alone.
    return SamplesOfGames(
        first, last, c.threads,
        [&](std::uint64_t seed, std::size_t) { return GameSamples(c, weights, seed); }, progress);
}

namespace {

// Version 2 adds each sample's upper bound and weight; a version-1 shard reads as samples of
// weight 1 whose bound is their target.
constexpr char kMagic1[8] = {'U', 'J', 'O', 'S', 'M', 'P', '1', '\n'};
constexpr char kMagic[8] = {'U', 'J', 'O', 'S', 'M', 'P', '2', '\n'};
// A version-1 record holds four one-byte head fields, the game, the target and the correction at 4
// bytes each, and kMaxInputs floats; version 2 appends `high` and `weight`.
constexpr std::size_t kRecordBytes1 = 4 + 4 + 4 + 4 + kMaxInputs * 4;
constexpr std::size_t kRecordBytes = kRecordBytes1 + 4 + 4;

// Put and Get copy n raw bytes in the host's byte order and move the cursor past them.
void Put(char*& p, const void* v, std::size_t n) {
    std::memcpy(p, v, n);
    p += n;
}
void Get(const char*& p, void* v, std::size_t n) {
    std::memcpy(v, p, n);
    p += n;
}

}  // namespace

bool WriteShard(const std::string& path, const std::vector<Sample>& samples, std::string& error) {
    // Records are written to a ".tmp" file and renamed onto `path` only after the whole write
    // succeeded, so a failed write leaves any earlier shard at `path` in place.
    const std::string tmp = path + ".tmp";
    std::ofstream out(tmp, std::ios::binary);
    out.write(kMagic, sizeof kMagic);
    const std::uint64_t n = samples.size();
    out.write(reinterpret_cast<const char*>(&n), sizeof n);
    char buf[kRecordBytes];
    for (const Sample& s : samples) {
        char* p = buf;
        const std::uint8_t head[4] = {s.table, static_cast<std::uint8_t>(s.kind), s.players,
                                      s.epoch};
        Put(p, head, 4);
        Put(p, &s.game, 4);
        Put(p, &s.target, 4);
        Put(p, &s.correction, 4);
        Put(p, s.x.data(), kMaxInputs * 4);
        Put(p, &s.high, 4);
        Put(p, &s.weight, 4);
        out.write(buf, kRecordBytes);
    }
    out.close();
    // The stream is checked after close, which catches a failed open as well as any failed write
    // or flush.
    if (!out) {
        error = "cannot write " + tmp;
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadShard(const std::string& path, std::vector<Sample>& samples, std::string& error) {
    std::string bytes;
    // ReadRegularFile refuses anything but a regular file, so a FIFO is not opened and waited on.
    if (!ReadRegularFile(path, bytes, error)) return false;
    std::uint64_t n = 0;
    const bool version1 =
        bytes.size() >= sizeof kMagic1 && std::memcmp(bytes.data(), kMagic1, sizeof kMagic1) == 0;
    // A shard needs at least the tag and the count; a file without either tag is refused.
    if (bytes.size() < sizeof kMagic + sizeof n ||
        (!version1 && std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)) {
        error = path + ": not a sample shard";
        return false;
    }
    const std::size_t recordBytes = version1 ? kRecordBytes1 : kRecordBytes;
    const char* p = bytes.data() + sizeof kMagic;
    Get(p, &n, sizeof n);
    // The count is checked by dividing the bytes left by the record size, so a huge count cannot
    // overflow a multiplication. Trailing bytes beyond n records are not an error.
    if (n > (bytes.size() - sizeof kMagic - sizeof n) / recordBytes) {
        error = path + ": truncated";
        return false;
    }
    for (std::uint64_t i = 0; i < n; ++i) {
        Sample s;
        std::uint8_t head[4];
        Get(p, head, 4);
        s.table = head[0];
        s.kind = static_cast<SampleKind>(head[1]);
        s.players = head[2];
        s.epoch = head[3];
        Get(p, &s.game, 4);
        Get(p, &s.target, 4);
        Get(p, &s.correction, 4);
        Get(p, s.x.data(), kMaxInputs * 4);
        // A version-1 record gets high = target and keeps the default weight of 1.
        if (version1) {
            s.high = s.target;
        } else {
            Get(p, &s.high, 4);
            Get(p, &s.weight, 4);
        }
        // A NaN or infinite target would fit with a loss of nothing and poison the weights.
        const bool finite =
            std::isfinite(s.target) && std::isfinite(s.correction) && std::isfinite(s.high) &&
            std::isfinite(s.weight) &&
            std::all_of(s.x.begin(), s.x.end(), [](float v) { return std::isfinite(v); });
        const bool interval = head[1] == static_cast<std::uint8_t>(SampleKind::Interval);
        // Valid records have a table from 0 to 3, a kind from 0 to 4 and a non-negative weight; an
        // Interval must use table 0 with high at least target.
        if (s.table > 3 || head[1] > 4 || !finite || s.weight < 0 ||
            (interval && (s.table != 0 || s.high < s.target))) {
            // Records are numbered from 1 in the message, so the second record is reported as
            // record 2.
            error = path + ": bad record " + std::to_string(i + 1) +
                    (finite ? "" : " (a value that is not a finite number)");
            return false;
        }
        samples.push_back(s);
    }
    return true;
}

}  // namespace ujo::train
