#include "tools/sim/players.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "ai/ai.h"
#include "ai/computer_players.h"
#include "ai/computer_turn.h"
#include "ai/decision.h"
#include "ai/expert.h"
#include "ai/search.h"
#include "ai/table_format.h"
#include "ai/weight_set.h"
#include "ai/weights.h"
#include "game/facts.h"
#include "game/lot.h"
#include "game/net_shape.h"
#include "game/rules.h"
#include "game/states.h"
#include "game/tiles.h"
#include "tools/common/headless_game.h"
#include "tools/common/weight_files.h"

namespace ujo::sim {

PlayerSpec TablesPlayer(const std::string& name, WeightSet weights) {
    PlayerSpec p;
    p.name = name;
    auto w = std::make_shared<WeightSet>(std::move(weights));
    p.weights = w;
    p.source.weights = w.get();
    p.prefersSeatOne = false;
    return p;
}

std::optional<PlayerSpec> ParsePlayer(const std::string& text, int players, std::string& error) {
    PlayerSpec p;
    p.name = text;
    if (text == "builtin" || text == "A") {
        p.builtin = true;
    } else if (text == "R") {
        p.seatOne = SeatOnePlay::Random;
        p.source.kind = SourceKind::Random;
    } else if (text == "H") {
        p.source.kind = SourceKind::Heuristic;
    } else if (text == "M") {
        p.seatOne = SeatOnePlay::Search;
        p.builtin = true;
        p.computerSeats = false;
    } else if (text == "expert") {
        // Searches its close decisions: in a computer seat as Expert Opponents do, in seat 1 as M.
        p.seatOne = SeatOnePlay::Search;
        p.builtin = true;
        p.prefersSeatOne = false;
        p.source.search = true;
    } else if (text == "C") {
        p = MakeConstantPlayer(players);
    } else if (text.rfind("tables:", 0) == 0 || text.rfind("expert:", 0) == 0) {
        WeightSet w;
        if (!ReadWeightSet(text.substr(7), players, w, error)) return std::nullopt;
        p = TablesPlayer(text, std::move(w));
        if (text[0] == 'e') {  // the expert, valuing and playing out with these tables
            p.seatOne = SeatOnePlay::Search;
            p.source.search = true;
        }
    } else {
        error = "unknown player " + text +
                " (builtin, A, R, C, H, M, expert, tables:DIR or expert:DIR)";
        return std::nullopt;
    }
    return p;
}

PlayerSpec MakeConstantPlayer(int players, int games, std::uint64_t seed) {
    // Every seat values with the built-in tables through a source that sums its outputs.
    PlayerSpec fit;
    fit.name = "builtin";
    WorthTally tally;
    fit.source.tally = &tally;
    Seating s;
    for (int p = 1; p <= players; ++p) s.seat[static_cast<std::size_t>(p)] = &fit;
    for (int i = 0; i < games; ++i) PlayGame(players, MixSeed(seed, i), s, PlayOptions{});

    const double lotMean = tally.lotCount ? tally.lotSum / static_cast<double>(tally.lotCount) : 0;
    // FinActive(-b) = 40 / (1 + 2^b) - 17 and SunFinActive(-b) = 16 / (1 + 3^b) give the means.
    const double lotBias = std::log2(40.0 / (lotMean + 17.0) - 1.0);
    std::vector<float> lot(kLotRecords, 0.0f);
    lot[kLotRecords - 1] = static_cast<float>(lotBias);
    std::string texts[4];
    WriteTable(lot.data(), kLotRecords, kLotTable, texts[0]);
    std::ostringstream note;
    note << "mean lot worth " << lotMean << " (" << tally.lotCount << " valuations)";
    for (int e = 1; e <= 3; ++e) {
        const double mean =
            tally.sunCount[e] ? tally.sunSum[e] / static_cast<double>(tally.sunCount[e]) : 8.0;
        std::vector<float> sun(kSunRecords, 0.0f);
        sun[kSunRecords - 1] = static_cast<float>(std::log(16.0 / mean - 1.0) / std::log(3.0));
        WriteTable(sun.data(), kSunRecords, kSunTable, texts[e]);
        note << ", sun" << e << " " << mean << " (" << tally.sunCount[e] << ")";
    }
    note << "; fitted on " << games << " built-in games";

    PlayerSpec c;
    c.name.assign(1, 'C');  // assigning the literal trips a false -Wrestrict in GCC 12
    c.prefersSeatOne = false;
    auto w = std::make_shared<WeightSet>();
    std::string error;
    ParseWeightSet(texts, *w, error);
    c.weights = w;
    c.source.weights = w.get();
    c.note = note.str();
    return c;
}

namespace {

void Click(Game& g, const char* name) {
    ClickControl(g, name);
}

Decision Choice(DecisionKind kind) {
    Decision d;
    d.kind = kind;
    return d;
}

struct Context {
    std::uint64_t seed;
    Random rng;  // seat 1's own random choices
    long decisions = 0;
    const PlayOptions* options;
};

// Random legal choices for seat 1: draw, call or a God exchange at the turn; a bid or a pass in an
// auction; discards. Every other state goes on as the automatic player does.
bool RandomStep(Game& g, Context& c) {
    Random& r = c.rng;
    if (g.GameState == state::Turn) {
        const bool god = g.Tiles(kGod, 1) > 0 && !g.Block.empty();
        std::vector<int> choices;
        if (g.board.button1.enabled) choices.push_back(0);
        if (g.board.button2.enabled) choices.push_back(1);
        if (god) choices.push_back(2);
        if (choices.empty()) return AutoplayStep(g);
        const int pick =
            choices[static_cast<std::size_t>(r.Draw(static_cast<int>(choices.size()), 0))];
        if (pick == 2) {
            DblClickControl(g, "tile", kGod);
            DblClickControl(g, "BlockImages", r.Draw(static_cast<int>(g.Block.size()), 1));
            if (g.GameState == state::ConfirmGod) Click(g, "confirm");
            if (g.GameState != state::GodPick && g.GameState != state::ConfirmGod) return true;
            Click(g, "button1");  // refused: back to the turn
            ApplyHumanDecision(
                g, Choice(g.board.button1.enabled ? DecisionKind::Draw : DecisionKind::Call));
            return true;
        }
        ApplyHumanDecision(g, Choice(pick == 0 ? DecisionKind::Draw : DecisionKind::Call));
        return true;
    }
    if (g.GameState == state::Auction) {
        const std::vector<Decision> options = HumanDecisions(g);
        if (options.empty()) return AutoplayStep(g);
        ApplyHumanDecision(
            g, options[static_cast<std::size_t>(r.Draw(static_cast<int>(options.size()), 0))]);
        return true;
    }
    if (g.GameState == state::Discard) {
        while (g.DiscardList(0) < 8 && (g.DiscardsOwed(1) > 0 || g.DiscardsOwed(2) > 0)) {
            std::vector<int> held;
            for (int t = 1; t <= kHeldTypes; ++t) {
                const bool owed = (IsCivilization(t) && g.DiscardsOwed(1) > 0) ||
                                  (IsMonument(t) && g.DiscardsOwed(2) > 0);
                if (owed && g.Tiles(t, 1) > 0) held.push_back(t);
            }
            if (held.empty()) break;
            DblClickControl(
                g, "tile",
                held[static_cast<std::size_t>(r.Draw(static_cast<int>(held.size()), 0))]);
        }
        Click(g, "confirm");
        return true;
    }
    return AutoplayStep(g);
}

// The expert candidate's discards in seat 1, chosen as a computer seat's are: the automatic
// player's set first, every set screened, the close ones searched.
bool ExpertDiscardStep(Game& g, Context& c) {
    std::vector<Decision> options = HumanDecisions(g);
    if (options.size() < 2 || options.size() > static_cast<std::size_t>(kExpertDiscardMaxSets))
        return AutoplayStep(g);
    const Decision& any = options.front();
    const int civ = static_cast<int>(std::count_if(any.discards.begin(),
                                                   any.discards.begin() + any.discardCount,
                                                   [](int t) { return IsCivilization(t); }));
    RuleChoiceFirst(options, DiscardSet(RuleDiscardPicks(g, 1, civ, any.discardCount - civ)));

    // The game's own settings: those its computer seats search with.
    const long decision = c.decisions++;
    ApplyHumanDecision(g, ChooseDiscards(g, DecisionPoint::Human, 1, std::move(options),
                                         MixSeed(c.seed, static_cast<std::uint64_t>(decision)),
                                         ExpertSettingsOf(g)));
    return true;
}

// The expert candidate's turn in seat 1, as a computer seat's is searched: the draw, the call and
// a God for each kind of block tile a computer player's God would take, whenever a God can be
// spent or the turn is close; the automatic player's choice first. Empty when not searched.
std::vector<Decision> ExpertTurnOptions(const Game& g, double closeMargin) {
    Game probe = g;
    const TurnAdvice advice = HintTurnAdvice(probe);
    std::vector<Decision> options = SearchedTurnOptions(probe, 1, closeMargin);
    if (options.empty()) return {};
    Decision rule =
        Choice(advice.call || g.Block.size() >= 8 ? DecisionKind::Call : DecisionKind::Draw);
    if (advice.exchangeSlot != 0) {
        rule.kind = DecisionKind::GodExchange;
        rule.type = TypeOfLetter(g.Block[static_cast<std::size_t>(advice.exchangeSlot - 1)]);
    }
    RuleChoiceFirst(options, rule);
    return options;
}

// The search player: the automatic player, except that at a close turn (draw or call) or a close
// bid it scores every legal option by the engine's search and takes the best mean margin; the
// automatic player's own choice is listed first and wins ties. The expert candidate in seat 1
// searches with the budget and closeness its computer seats have, and what they search: God
// choices and discards too.
bool SearchStep(Game& g, Context& c, bool expert) {
    const PlayOptions& o = *c.options;
    std::vector<Decision> options;
    if (expert && g.GameState == state::Turn && o.searchTurns && !g.Block.empty()) {
        options = ExpertTurnOptions(g, o.expertCloseMargin);
    } else if (expert && g.GameState == state::AfterGod) {
        options = HumanDecisions(g);  // the pass, the automatic player's choice, comes first
    } else {
        options = SearchPlayerOptions(g, o, expert ? o.expertCloseMargin : o.closeMargin);
    }
    if (expert && g.GameState == state::Discard) return ExpertDiscardStep(g, c);
    if (options.size() < 2) return AutoplayStep(g);

    const long decision = c.decisions++;
    const SearchResult r = ScoreOptions(g, DecisionPoint::Human, 1, options,
                                        MixSeed(c.seed, static_cast<std::uint64_t>(decision)),
                                        SeatOneBudget(o, expert));
    ApplyHumanDecision(g, options[static_cast<std::size_t>(r.best)]);
    return true;
}

bool SeatOneStep(Game& g, const PlayerSpec& p, Context& c) {
    switch (p.seatOne) {
        case SeatOnePlay::Random:
            return RandomStep(g, c);
        case SeatOnePlay::Search:
            return SearchStep(g, c, p.source.search);
        case SeatOnePlay::Autoplay:
            break;
    }
    return AutoplayStep(g);
}

}  // namespace

SearchBudget SeatOneBudget(const PlayOptions& o, bool expert) {
    SearchBudget budget;
    budget.rollouts = expert ? o.expertRollouts : o.rollouts;
    budget.threads = 1;           // a tool already plays a game on every core
    budget.timeCapSeconds = 1e9;  // the budget alone decides, so that results repeat
    budget.maxSteps = o.maxSteps;
    budget.score = o.searchScore ? RolloutScore::OwnScore : RolloutScore::Margin;
    return budget;
}

std::vector<Decision> SearchPlayerOptions(Game& g, const PlayOptions& o, double closeMargin) {
    std::vector<Decision> options;
    if (g.GameState == state::Turn && o.searchTurns && !g.Block.empty() && g.Block.size() < 8) {
        Game probe = g;
        const TurnAdvice advice = HintTurnAdvice(probe);
        if (advice.exchangeSlot == 0 && CloseCall(probe, 1, closeMargin)) {
            options = {Choice(DecisionKind::Draw), Choice(DecisionKind::Call)};
            if (advice.call) std::swap(options[0], options[1]);
        }
    } else if (g.GameState == state::Auction && o.searchBids && CloseCall(g, 1, closeMargin)) {
        options = HumanDecisions(g);
        // The automatic player's bid first: the sun the bidding rule chose when it beats the high
        // bid, else a pass (or the lowest sun for a caller who must bid).
        for (std::size_t i = 0; i < options.size(); ++i) {
            const bool chosen = options[i].kind == DecisionKind::Bid &&
                                options[i].sun == g.Bid(1) && g.Bid(1) > HighBid(g);
            if (chosen) std::swap(options[0], options[i]);
        }
    }
    return options;
}

GameOutcome PlayGame(int players, std::uint64_t seed, const Seating& seating,
                     const PlayOptions& options) {
    Game& g = NextHeadlessGame(seed).g;
    // As in a program that plays game after game, this player count's weights are already loaded.
    const WeightSet& loaded = BuiltinWeights(players);
    g.LotWeights = loaded.LotWeights;
    g.SunWeights = loaded.SunWeights;
    g.NetPlayers = static_cast<int16>(players);
    SeatSources sources;
    sources.Generator().Seed(MixSeed(seed, 1));
    const PlayerSpec& one = *seating.seat[1];
    // A searching seat 1 values with its own tables when it has them (expert:DIR), else the game's.
    sources.Set(1, one.seatOne == SeatOnePlay::Autoplay || one.weights ? one.Source() : nullptr);
    for (int p = 2; p <= players; ++p) {
        sources.Set(p, seating.seat[static_cast<std::size_t>(p)]->Source());
    }
    // Games run on every core already: a searching seat searches on its game's thread alone.
    ExpertSettings expert;
    expert.threads = 1;
    expert.rollouts = options.expertRollouts;
    expert.closeMargin = options.expertCloseMargin;
    expert.timeCapSeconds = 1e9;  // the budget alone decides, so that results repeat
    ComputerPlayers seats;
    seats.sources = &sources;
    seats.expert = &expert;
    g.seats = &seats;
    // Nothing reads a simulated game's status line, history or tool tips, or its log: as in a
    // rollout, they are left unwritten (no decision reads them).
    g.quietTexts = true;
    g.quietLog = true;
    StartGame(g, players);

    Context c{MixSeed(seed, 2), {}, 0, &options};
    c.rng.Seed(MixSeed(seed, 3));
    long steps = 0;
    while (g.GameState != state::GameOver && steps++ < options.maxSteps) {
        if (!SeatOneStep(g, one, c)) break;
    }
    GameOutcome out;
    out.finished = g.GameState == state::GameOver;
    out.searches = static_cast<int>(c.decisions);
    out.winner = out.finished ? Winner(g) : 0;
    for (int p = 1; p <= players; ++p) out.score[static_cast<std::size_t>(p)] = g.Score(p);
    return out;
}

}  // namespace ujo::sim
