// ujo-sim: plays many headless games of a candidate against a field and reports its win rate and
// score margin with their intervals, as a table and as JSON.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "tools/sim/tournament.h"

namespace {

using namespace ujo::sim;

// A progress bar on stderr, drawn only on a terminal and at most a hundred times.
class Progress {
  public:
    explicit Progress(bool on) : on_(on) {}
    void operator()(long done, long total) {
        if (!on_) return;
        const int pct = static_cast<int>(100 * done / total);
        if (pct == last_ && done != total) return;
        last_ = pct;
        const int width = 40;
        const int fill = width * pct / 100;
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%  %ld/%ld", fill,
                     "########################################", width - fill, "", pct, done,
                     total);
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

  private:
    bool on_;
    int last_ = -1;
};

nlohmann::json IntervalJson(double value, Interval ci) {
    return {{"value", value}, {"lo", ci.lo}, {"hi", ci.hi}};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"ujo-sim: strength of a candidate against a field over many headless games"};
    TournamentConfig config;
    std::string candidateName = "builtin";
    std::string fieldName = "builtin";
    std::string jsonPath;
    bool easy = false;
    bool quiet = false;
    app.add_option("--players", config.players, "Players per game")
        ->check(CLI::Range(3, 5))
        ->capture_default_str();
    app.add_option("--games", config.games, "Games to play")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--seed", config.seed, "Seed of the deals")->capture_default_str();
    app.add_option("--candidate", candidateName,
                   "builtin (= A in seat 1), R, C, H, M, expert or tables:DIR")
        ->capture_default_str();
    app.add_option("--field", fieldName, "builtin, R, C, H, expert or tables:DIR")
        ->capture_default_str();
    app.add_option("--expert-rollouts", config.play.expertRollouts,
                   "expert: rollouts per option in a computer seat")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--expert-close-margin", config.play.expertCloseMargin,
                   "expert: search when a worth and a cost differ by less than this")
        ->capture_default_str();
    app.add_flag("--duplicate", config.duplicate,
                 "Play every deal with the candidate in each seat in turn");
    app.add_flag("--easy-mode", easy, "The candidate values with Easy Mode's noise");
    app.add_option("--json", jsonPath, "Write the results as JSON to this file");
    app.add_option("--threads", config.threads, "Threads (default: every core)");
    app.add_option("--rollouts", config.play.rollouts, "M: rollouts per option")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--close-margin", config.play.closeMargin,
                   "M: search when a worth and a cost differ by less than this")
        ->capture_default_str();
    std::string searchAt = "all";
    app.add_option("--search", searchAt, "M: the decisions it searches: all, turns or bids")
        ->check(CLI::IsMember({"all", "turns", "bids"}))
        ->capture_default_str();
    app.add_flag("--search-score", config.play.searchScore,
                 "M: scores options by its own final score instead of its margin");
    app.add_flag("--quiet", quiet, "No table on stdout");
    CLI11_PARSE(app, argc, argv);

    config.play.searchTurns = searchAt != "bids";
    config.play.searchBids = searchAt != "turns";
    std::string error;
    auto candidate = ParsePlayer(candidateName, config.players, error);
    if (!candidate) {
        std::cerr << "ujo-sim: " << error << "\n";
        return 2;
    }
    auto field = ParsePlayer(fieldName, config.players, error);
    if (!field) {
        std::cerr << "ujo-sim: " << error << "\n";
        return 2;
    }
    if (!field->computerSeats) {
        std::cerr << "ujo-sim: M plays only in seat 1 and cannot be the field\n";
        return 2;
    }
    if (config.duplicate && !candidate->computerSeats) {
        std::cerr << "ujo-sim: M plays only in seat 1, so it has no duplicate deals\n";
        return 2;
    }
    if (easy) {
        if (candidate->seatOne != ujo::sim::SeatOnePlay::Autoplay) {
            std::cerr << "ujo-sim: --easy-mode needs a candidate that values (builtin, C, H, "
                         "tables:DIR)\n";
            return 2;
        }
        candidate->source.easy = true;
    }

    Progress bar(isatty(2) != 0);
    const TournamentResult r =
        RunTournament(config, *candidate, *field, [&](long d, long t) { bar(d, t); });
    const Summary& s = r.summary;
    const double gps = r.seconds > 0 ? static_cast<double>(r.rows.size()) / r.seconds : 0;
    const Interval margin = s.margin.Ci();

    if (!quiet) {
        std::printf("ujo-sim: %d players, %s%s vs field %s, %ld games (%ld deals%s), seed %llu\n",
                    config.players, candidateName.c_str(), easy ? " (Easy Mode)" : "",
                    fieldName.c_str(), s.games, s.deals, config.duplicate ? ", duplicate" : "",
                    static_cast<unsigned long long>(config.seed));
        std::printf("  %-12s %7.1f %%   [%.1f, %.1f]   fair share %.1f %%\n", "win rate",
                    100 * s.winRate, 100 * s.winCi.lo, 100 * s.winCi.hi, 100.0 / config.players);
        std::printf("  %-12s %+7.2f     [%+.2f, %+.2f]   clustered by deal (SE %.3f, naive %.3f)\n",
                    "margin", s.margin.mean, margin.lo, margin.hi, s.margin.se, s.margin.naiveSe);
        std::printf("  %-12s %7.2f     field %.2f\n", "mean score", s.candidateScore, s.fieldScore);
        std::printf("  %-12s %7.*f     games/s on %d threads (%.*f per thread)\n", "speed",
                    gps < 10 ? 2 : 0, gps, r.threads, gps < 10 ? 2 : 0, gps / r.threads);
        if (candidate->seatOne == ujo::sim::SeatOnePlay::Search) {
            std::printf("  %-12s %7.1f     decisions searched per game, %d rollouts per option\n",
                        "search", s.searches, config.play.rollouts);
        }
        if (s.unfinished) std::printf("  unfinished games: %ld\n", s.unfinished);
        if (!candidate->note.empty()) std::printf("  C: %s\n", candidate->note.c_str());
        if (!field->note.empty()) std::printf("  C: %s\n", field->note.c_str());
    }

    if (!jsonPath.empty()) {
        nlohmann::json j = {
            {"players", config.players},
            {"games", s.games},
            {"deals", s.deals},
            {"unfinished", s.unfinished},
            {"seed", config.seed},
            {"candidate", candidateName},
            {"field", fieldName},
            {"duplicate", config.duplicate},
            {"easy_mode", easy},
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
        if (candidateName == "expert" || fieldName == "expert") {
            j["expert_rollouts"] = config.play.expertRollouts;
            j["expert_close_margin"] = config.play.expertCloseMargin;
        }
        if (candidateName == "M") {
            j["rollouts"] = config.play.rollouts;
            j["close_margin"] = config.play.closeMargin;
            j["search"] = searchAt;
            j["search_objective"] = config.play.searchScore ? "score" : "margin";
            j["searches_per_game"] = s.searches;
        }
        if (!candidate->note.empty()) j["candidate_note"] = candidate->note;
        if (!field->note.empty()) j["field_note"] = field->note;
        std::ofstream out(jsonPath);
        if (!out) {
            std::cerr << "ujo-sim: cannot write " << jsonPath << "\n";
            return 1;
        }
        out << j.dump(2) << "\n";
    }
    return 0;
}
