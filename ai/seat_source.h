// Per-seat valuation sources, for tools only: a tool can give each player its own weight set, a
// hand-written heuristic or random valuations in place of the game's loaded tables. The game never
// sets one (its computer players have no sources) and then plays exactly as without this module.
#pragma once

#include <array>

#include "ai/computer_players.h"
#include "game/facts.h"
#include "game/record.h"

namespace ujo {

// The weights of one player count: the lot table and the three epochs' sun tables, laid out as
// the record's LotWeights and SunWeights so the networks index them the same way.
struct WeightSet {
    LotNetWeights LotWeights{};
    SunWeightSets SunWeights{};
};

enum class SourceKind {
    Tables,     // the networks with `weights`
    Heuristic,  // hand-written worths from the record in place of the networks' outputs
    Random,     // uniform worths over the networks' output ranges, from the tools' own generator
};

// Sums of the network outputs a seat produced (before the fixed corrections and the floor): the
// lot worths of lots the empty-lot rule leaves alone, and the sun worths by the epoch of the net.
struct WorthTally {
    double lotSum = 0;
    long lotCount = 0;
    double sunSum[4] = {};
    long sunCount[4] = {};
};

struct SeatSource {
    SourceKind kind = SourceKind::Tables;
    const WeightSet* weights = nullptr;  // Tables only; not owned
    // Easy Mode's valuation noise on this seat alone (the game's formula and generator); the
    // game's other Easy Mode rules follow the menu option, which is the same for every seat.
    bool easy = false;
    WorthTally* tally = nullptr;  // when set, the seat's network outputs are summed here
    bool search = false;          // a computer seat that searches its close decisions (Expert)
};

// The sources of one game, indexed by player; a copy of a game shares them. Holds the generator of
// the random sources, so one object serves one game at a time (one thread).
class SeatSources {
  public:
    // The source of a player's valuations; null means the game's loaded tables.
    const SeatSource* For(int player) const { return seat_[static_cast<std::size_t>(player)]; }
    void Set(int player, const SeatSource* source) {
        seat_[static_cast<std::size_t>(player)] = source;
    }
    Random& Generator() const { return rng_; }

  private:
    std::array<const SeatSource*, 6> seat_{};
    mutable Random rng_;
};

// The lot weights player P values with.
inline const LotNetWeights& SeatLotWeights(const Game& g, int P) {
    if (const SeatSources* sources = SourcesOf(g)) {
        const SeatSource* s = sources->For(P);
        if (s && s->weights) return s->weights->LotWeights;
    }
    return g.LotWeights;
}

// The sun weights of epoch e that player P values with.
inline const SunNetWeights& SeatSunWeights(const Game& g, int P, int e) {
    if (const SeatSources* sources = SourcesOf(g)) {
        const SeatSource* s = sources->For(P);
        if (s && s->weights) return s->weights->SunWeights.Epoch(e);
    }
    return g.SunWeights.Epoch(e);
}

// Whether player P's valuations carry the Easy Mode noise because of its source.
inline bool SeatEasyNoise(const Game& g, int P) {
    const SeatSources* sources = SourcesOf(g);
    if (!sources) return false;
    const SeatSource* s = sources->For(P);
    return s && s->easy;
}

// Whether player P's valuations carry the Easy Mode noise: the game's option for the computer
// players, or P's source.
inline bool ValuationNoise(const Game& g, int P) {
    return (g.EasyMode && P > 1) || SeatEasyNoise(g, P);
}

// Whether valuing a lot for player P draws a number: the noise, or a random source.
inline bool LotValuationDraws(const Game& g, int P) {
    if (ValuationNoise(g, P)) return true;
    const SeatSources* sources = SourcesOf(g);
    const SeatSource* s = sources ? sources->For(P) : nullptr;
    return s && s->kind == SourceKind::Random;
}

// Whether the sources keep nothing of a game outside its record: no seat's source draws from
// their generator (a random one) or sums its outputs in a tally. True without sources.
inline bool SourcesKeepNoState(const Game& g) {
    const SeatSources* sources = SourcesOf(g);
    if (!sources) return true;
    for (int p = 1; p <= 5; ++p) {
        const SeatSource* s = sources->For(p);
        if (s && (s->kind == SourceKind::Random || s->tally)) return false;
    }
    return true;
}

// The Difficulty that scales player P's Easy Mode noise: a seat with Easy Mode's noise values with
// Easy Mode's Difficulty while the game's own option, and with it g.Difficulty, may be off.
inline double NoiseDifficulty(const Game& g, int P) {
    return SeatEasyNoise(g, P) ? kEasyDifficulty : g.Difficulty;
}

// The lot network's output (before the fixed corrections) for player P, replaced when P's source
// is a heuristic or random one; `out` is the network's own output. Needs the record's sources.
float SeatLotOutput(Game& g, int P, float out);

// The sun network's output (before the floor) in epoch e for player P, replaced likewise.
float SeatSunOutput(Game& g, int e, int P, float out);

// The heuristic worths, exposed for tests: the lot's worth to P from the record (what the fixed
// corrections of the lot network do not already add), and a sun's worth by its value.
float HeuristicLotWorth(const Game& g, int P, bool lastSun);
float HeuristicSunWorth(const Game& g, int sun);

}  // namespace ujo
