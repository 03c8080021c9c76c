// ujo-sim: plays many headless games of a candidate against a field and reports its win rate and
// score margin with their intervals, as a table and as JSON.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "tools/common/counts.h"
#include "tools/sim/tournament.h"

namespace {

using namespace ujo::sim;

// A progress bar on stderr, drawn only on a terminal and at most a hundred times.
class Progress {
  public:
    // The bar is switched on or off once, at construction; main turns it on only when stderr is a
    // terminal, so redirected output never fills with carriage-return lines.
    explicit Progress(bool on) : on_(on) {}
    // Called with games done out of the total. It divides by total, so it relies on total being
    // non-zero.
    void operator()(long done, long total) {
        if (!on_) return;
        // Integer percent, rounded down: 37 done of 1000 gives 3700 / 1000 = 3.
        const int pct = static_cast<int>(100 * done / total);
        // It redraws only when the percent changes, so there are at most 101 draws. The final call
        // always draws, so the closing newline is printed even if 100 % was already shown.
        if (pct == last_ && done != total) return;
        last_ = pct;
        const int width = 40;
        // With a width of 40, 37 % gives 40 * 37 / 100 = 14 hashes and 26 spaces of padding.
        const int fill = width * pct / 100;
        // %.*s takes the first fill characters of the 40-hash string, and %*s pads with width -
        // fill blanks. The leading \r sends the cursor back, so each draw overwrites the last.
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%  %ld/%ld", fill,
                     "########################################", width - fill, "", pct, done,
                     total);
        // The newline only at the end leaves later stderr messages on a fresh line.
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

  private:
    bool on_;
    // No percent equals -1, so the first call always draws, even at 0 %.
    int last_ = -1;
};

// The {value, lo, hi} object used for the win rate in the JSON.
nlohmann::json IntervalJson(double value, Interval ci) {
    return {{"value", value}, {"lo", ci.lo}, {"hi", ci.hi}};
}

// A run keeps a row per game: ten million rows would take the memory of a small machine.
constexpr long long kMostGames = 1000000;
// Bounds both --rollouts and --expert-rollouts.
constexpr long long kMostRollouts = 1000000;

// The command line, gathered in one place.
struct Args {
    // Options write straight into this config. Its searchTurns and searchBids are set later, in
    // MakePlayers, from searchAt.
    TournamentConfig config;
    std::string candidateName = "builtin";
    std::string fieldName = "builtin";
    std::string jsonPath;
    std::string searchAt = "all";
    bool easy = false;
    bool quiet = false;
};

// Each option is bound to a field of Args. The defaults shown in the help come from those fields'
// initial values, read when the option is added.
void AddOptions(CLI::App& app, Args& a) {
    app.add_option("--players", a.config.players, "Players per game")
        ->check(CLI::Range(3, 5))
        ->capture_default_str();
    app.add_option("--games", a.config.games, "Games to play")
        ->check(ujo::Count(1, kMostGames))
        ->capture_default_str();
    app.add_option("--seed", a.config.seed, "Seed of the deals")->capture_default_str();
    app.add_option("--candidate", a.candidateName,
                   "builtin (= A in seat 1), R, C, H, M, expert, tables:DIR or expert:DIR")
        ->capture_default_str();
    app.add_option("--field", a.fieldName, "builtin, R, C, H, expert, tables:DIR or expert:DIR")
        ->capture_default_str();
    app.add_option("--expert-rollouts", a.config.play.expertRollouts,
                   "expert: rollouts per option (in seat 1 as well)")
        ->check(ujo::Count(1, kMostRollouts))
        ->capture_default_str();
    app.add_option("--expert-close-margin", a.config.play.expertCloseMargin,
                   "expert: search when a worth and a cost differ by less than this")
        ->capture_default_str();
    app.add_flag("--duplicate", a.config.duplicate,
                 "Play every deal with the candidate in each seat in turn");
    app.add_flag("--easy-mode", a.easy, "The candidate values with Easy Mode's noise");
    app.add_option("--json", a.jsonPath, "Write the results as JSON to this file");
    // Accepts 0 to 1024. It has no captured default, so the help shows the description's wording
    // instead.
    app.add_option("--threads", a.config.threads, "Threads (default: every core)")
        ->check(ujo::Count(0, 1024));
    app.add_option("--rollouts", a.config.play.rollouts, "M: rollouts per option")
        ->check(ujo::Count(1, kMostRollouts))
        ->capture_default_str();
    app.add_option("--close-margin", a.config.play.closeMargin,
                   "M: search when a worth and a cost differ by less than this")
        ->capture_default_str();
    // IsMember limits the value to three words, which lets MakePlayers decode it with two
    // comparisons.
    app.add_option("--search", a.searchAt, "M: the decisions it searches: all, turns or bids")
        ->check(CLI::IsMember({"all", "turns", "bids"}))
        ->capture_default_str();
    app.add_flag("--search-score", a.config.play.searchScore,
                 "M: scores options by its own final score instead of its margin");
    app.add_flag("--quiet", a.quiet, "No table on stdout");
}

// The candidate and the field, with the checks of where each may sit; false (after saying why)
// when they cannot play.
bool MakePlayers(Args& a, std::optional<PlayerSpec>& candidate, std::optional<PlayerSpec>& field) {
    // "all" sets both flags, "turns" searches turns but not bids, and "bids" searches bids but not
    // turns.
    a.config.play.searchTurns = a.searchAt != "bids";
    a.config.play.searchBids = a.searchAt != "turns";
    std::string error;
    candidate = ParsePlayer(a.candidateName, a.config.players, error);
    if (!candidate) {
        std::cerr << "ujo-sim: " << error << "\n";
        return false;
    }
    field = ParsePlayer(a.fieldName, a.config.players, error);
    if (!field) {
        std::cerr << "ujo-sim: " << error << "\n";
        return false;
    }
    // computerSeats is false only for a player that can sit solely in seat 1 (M), so the field,
    // which fills the other seats, must not be one.
    if (!field->computerSeats) {
        std::cerr << "ujo-sim: M plays only in seat 1 and cannot be the field\n";
        return false;
    }
    // Duplicate play moves the candidate through every seat, which a seat-1-only player cannot do.
    if (a.config.duplicate && !candidate->computerSeats) {
        std::cerr << "ujo-sim: M plays only in seat 1, so it has no duplicate deals\n";
        return false;
    }
    // A candidate whose seat-1 play is random (R) or searched (M, expert, expert:DIR) is refused
    // here. Only the candidate's source gets the noise; the field is untouched.
    if (a.easy) {
        if (candidate->seatOne != ujo::sim::SeatOnePlay::Autoplay) {
            std::cerr << "ujo-sim: --easy-mode needs a candidate that values (builtin, C, H, "
                         "tables:DIR)\n";
            return false;
        }
        candidate->source.easy = true;
    }
    return true;
}

// Games per second over the whole run.
double GamesPerSecond(const TournamentResult& r) {
    // A zero duration gives 0 instead of a division by zero. rows.size() is the number of games
    // played.
    return r.seconds > 0 ? static_cast<double>(r.rows.size()) / r.seconds : 0;
}

void PrintTable(const Args& a, const PlayerSpec& candidateSpec, const PlayerSpec& fieldSpec,
                const TournamentResult& r) {
    const TournamentConfig& config = a.config;
    const Summary& s = r.summary;
    const double gps = GamesPerSecond(r);
    // Computed once, so the table's interval and the JSON's come from the same call.
    const Interval margin = s.margin.Ci();
    std::printf("ujo-sim: %d players, %s%s vs field %s, %ld games (%ld deals%s), seed %llu\n",
                config.players, a.candidateName.c_str(), a.easy ? " (Easy Mode)" : "",
                a.fieldName.c_str(), s.games, s.deals, config.duplicate ? ", duplicate" : "",
                static_cast<unsigned long long>(config.seed));
    // The fair share is what a seat with no edge would win: 4 players give 100.0 / 4 = 25.0 %.
    std::printf("  %-12s %7.1f %%   [%.1f, %.1f]   fair share %.1f %%\n", "win rate",
                100 * s.winRate, 100 * s.winCi.lo, 100 * s.winCi.hi, 100.0 / config.players);
    // Both standard errors are shown; the clustered one, which treats a deal's games together, is
    // the one the interval uses.
    std::printf("  %-12s %+7.2f     [%+.2f, %+.2f]   clustered by deal (SE %.3f, naive %.3f)\n",
                "margin", s.margin.mean, margin.lo, margin.hi, s.margin.se, s.margin.naiveSe);
    std::printf("  %-12s %7.2f     field %.2f\n", "mean score", s.candidateScore, s.fieldScore);
    // Under 10 games/s the speed gets two decimals, otherwise none: 3.456 prints as 3.46 and
    // 1234.4 as 1234. The per-thread figure divides by the threads the run reports.
    std::printf("  %-12s %7.*f     games/s on %d threads (%.*f per thread)\n", "speed",
                gps < 10 ? 2 : 0, gps, r.threads, gps < 10 ? 2 : 0, gps / r.threads);
    // The rollouts shown are the expert's when the candidate's source searches as the expert, else
    // M's.
    if (candidateSpec.seatOne == ujo::sim::SeatOnePlay::Search) {
        std::printf(
            "  %-12s %7.1f     decisions searched per game, %d rollouts per option\n", "search",
            s.searches,
            candidateSpec.source.search ? config.play.expertRollouts : config.play.rollouts);
    }
    // Printed only when some game stopped before its end.
    if (s.unfinished) std::printf("  unfinished games: %ld\n", s.unfinished);
    if (!candidateSpec.note.empty()) std::printf("  C: %s\n", candidateSpec.note.c_str());
    if (!fieldSpec.note.empty()) std::printf("  C: %s\n", fieldSpec.note.c_str());
}

// Returns false, after saying why, when the file cannot be written; main turns that into exit code
// 1.
bool WriteJson(const Args& a, const PlayerSpec& candidateSpec, const PlayerSpec& fieldSpec,
               const TournamentResult& r) {
    const TournamentConfig& config = a.config;
    const std::string& candidateName = a.candidateName;
    const std::string& fieldName = a.fieldName;
    const Summary& s = r.summary;
    const double gps = GamesPerSecond(r);
    const Interval margin = s.margin.Ci();
    nlohmann::json j = {
        {"players", config.players},
        {"games", s.games},
        {"deals", s.deals},
        {"unfinished", s.unfinished},
        {"seed", config.seed},
        {"candidate", candidateName},
        {"field", fieldName},
        {"duplicate", config.duplicate},
        {"easy_mode", a.easy},
        {"fair_share", 1.0 / config.players},
        {"wins", s.wins},
        {"win_rate", IntervalJson(s.winRate, s.winCi)},
        {"win_rate_se_clustered", s.winByDeal.se},
        {"margin",
         {{"mean", s.margin.mean},
          {"lo", margin.lo},
          {"hi", margin.hi},
          {"se_clustered", s.margin.se},
          {"se_naive", s.margin.naiveSe}}},
        {"mean_score", {{"candidate", s.candidateScore}, {"field", s.fieldScore}}},
        {"seconds", r.seconds},
        {"threads", r.threads},
        {"games_per_second", gps},
        {"games_per_second_per_thread", gps / r.threads},
    };
    // The expert settings are recorded whenever either side searches as the expert.
    if (candidateSpec.source.search || fieldSpec.source.search) {
        j["expert_rollouts"] = config.play.expertRollouts;
        j["expert_close_margin"] = config.play.expertCloseMargin;
    }
    // The M settings are keyed on the candidate's literal name, so they appear only for "M".
    if (candidateName == "M") {
        j["rollouts"] = config.play.rollouts;
        j["close_margin"] = config.play.closeMargin;
        j["search"] = a.searchAt;
        j["search_objective"] = config.play.searchScore ? "score" : "margin";
        j["searches_per_game"] = s.searches;
    }
    if (!candidateSpec.note.empty()) j["candidate_note"] = candidateSpec.note;
    if (!fieldSpec.note.empty()) j["field_note"] = fieldSpec.note;
    // A file that cannot be opened leaves the stream failed, so the check after close covers that
    // case as well.
    std::ofstream out(a.jsonPath);
    out << j.dump(2) << "\n";
    out.close();  // a full disk shows only when the last bytes go out
    if (!out) {
        std::cerr << "ujo-sim: cannot write " << a.jsonPath << "\n";
        return false;
    }
    return true;
}

}  // namespace

// Exit codes: 2 when the players cannot play, 1 when the output cannot be written, 0 otherwise.
// Bad options and --help leave through CLI11_PARSE.
int main(int argc, char** argv) {
    CLI::App app{"ujo-sim: strength of a candidate against a field over many headless games"};
    Args a;
    AddOptions(app, a);
    CLI11_PARSE(app, argc, argv);

    std::optional<PlayerSpec> candidate, field;
    if (!MakePlayers(a, candidate, field)) return 2;
    // File descriptor 2 is stderr.
    Progress bar(isatty(2) != 0);
    // The lambda holds the bar by reference, so last_ persists from one progress call to the next.
    const TournamentResult r =
        RunTournament(a.config, *candidate, *field, [&](long d, long t) { bar(d, t); });
    if (!a.quiet) PrintTable(a, *candidate, *field, r);
    // Checked even with --quiet. fflush reports a failure on the last write, and ferror reports an
    // earlier one, such as a closed pipe.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "ujo-sim: cannot write the results to the standard output\n";
        return 1;
    }
    // The JSON is written only with --json, and after stdout has been checked, so a failed
    // standard output returns before it is written.
    if (!a.jsonPath.empty() && !WriteJson(a, *candidate, *field, r)) return 1;
    return 0;
}
