/*
 * Runs the console's headless subcommands, each on a fresh HeadlessGame. review reads a games
 * file, reviews its log and prints the table. replay-check and review-check play seeded games of
 * the automatic player through PlaySeeded; they then replay each game from its own log or compare
 * two review estimates of its human decisions. keep-game plays one seeded game and writes it out
 * as a finished game. RunLogCommand picks the command by the first argument.
 */
#include "tools/console/review_command.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <variant>

#include "ai/ai.h"
#include "ai/computer_turn.h"
#include "ai/game_log.h"
#include "ai/review.h"
#include "game/ports.h"
#include "game/rules.h"
#include "game/states.h"
#include "save/game_log_json.h"
#include "save/regular_file.h"
#include "tools/common/headless_game.h"

namespace ujo::console {

namespace {

// Seeded game i of the automatic player: 3, 4 and 5 players in turn, every fourth in Easy Mode.
void PlaySeeded(HeadlessGame& h, std::uint64_t seed, int i) {
    // The generator is seeded before the menu click and the start, so the whole game follows from
    // seed and i. With seed 7 and i 2, it is seeded with 7 × 1000003 + 2 = 7000023 and has 5
    // players; i 9, 10 and 11 are the first Easy Mode games.
    h.g.Rnd.Seed(seed * 1000003ull + static_cast<std::uint64_t>(i));
    if ((i / 3) % 4 == 3) MenuClick(h.g, "EasyMode");
    StartGame(h.g, 3 + i % 3);
    AutoplayGame(h.g);
}

// Only a whole positive decimal number is accepted. "12x", "", "0" and "-3" all give the fallback.
long Number(const std::string& s, long fallback) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0' && v > 0 ? v : fallback;
}

int Review(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: ujo-console review FILE [ROLLOUTS]\n";
        return 2;
    }
    // Files over the size limit are refused rather than cut short. Any status other than Read ends
    // the command with code 1.
    const auto file =
        save::ReadRegularFile(args[1], save::kMaxGamesFileSize, save::Oversize::Refuse);
    if (file.status != save::RegularFile::Status::Read) {
        err << "ujo-console: cannot read " << args[1] << "\n";
        return 1;
    }
    auto read = save::ReadGamesFile(file.text);
    if (auto* problem = std::get_if<save::LoadProblem>(&read)) {
        err << problem->message << " (" << problem->detail << ")\n";
        return 1;
    }
    ReviewSettings settings;
    // A bad or non-positive ROLLOUTS leaves the default in place.
    if (args.size() == 3) settings.rollouts = static_cast<int>(Number(args[2], settings.rollouts));
    HeadlessGame h;
    const auto start = std::chrono::steady_clock::now();
    const ujo::Review review = ReviewGame(h.g, std::get<GameLog>(read), settings);
    // The time covers only ReviewGame, not reading and parsing the file.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << ReviewTable(review);
    err << "reviewed in " << seconds << " s\n";
    // The table is printed even when the review reports a problem, but the exit code is then 1.
    return review.problem.empty() ? 0 : 1;
}

// Plays seeded games, replays each from its log and compares final scores and history.
int ReplayCheck(const std::vector<std::string>& args, std::ostream& out) {
    const long games = args.size() > 1 ? Number(args[1], 300) : 300;
    const std::uint64_t seed = args.size() > 2 ? static_cast<std::uint64_t>(Number(args[2], 7)) : 7;
    long same = 0;
    for (int i = 0; i < games; ++i) {
        HeadlessGame played;
        PlaySeeded(played, seed, i);
        // The replay game is constructed from seed + 1, not from the played game's seed. Matching
        // results therefore have to come from what the log records.
        HeadlessGame replay(seed + 1);
        const auto problem = ReplayGame(replay.g, played.g.log, played.g.log.entries.size());
        // A game counts as the same only if the replay reported no problem, both history texts and
        // status captions match, and every seat's score matches.
        bool equal = !problem && replay.g.History == played.g.History &&
                     replay.g.board.StatusHistory.caption == played.g.board.StatusHistory.caption;
        for (int p = 1; p <= played.g.NumPlayers; ++p)
            equal = equal && replay.g.Score(p) == played.g.Score(p);
        if (equal) {
            ++same;
        } else {
            out << "game " << i << " differs" << (problem ? ": " + *problem : "") << "\n";
        }
    }
    out << "replayed " << same << " of " << games << " games to the same scores and history\n";
    // The exit code is 0 only when every game matched.
    return same == games ? 0 : 1;
}

// The review's points lost against an independent estimate with 8x the rollouts from other seeds.
int ReviewCheck(const std::vector<std::string>& args, std::ostream& out) {
    const long wanted = args.size() > 1 ? Number(args[1], 200) : 200;
    const std::uint64_t seed = args.size() > 2 ? static_cast<std::uint64_t>(Number(args[2], 7)) : 7;
    ReviewSettings normal;
    if (args.size() > 3) normal.rollouts = static_cast<int>(Number(args[3], normal.rollouts));
    // The large estimate copies every normal setting, then multiplies the rollouts by 8 and fixes
    // its own seed. With 100 normal rollouts, the large one uses 800.
    ReviewSettings large = normal;
    large.rollouts = normal.rollouts * 8;
    large.seed = 0x5eed5eedull;
    long n = 0;
    double sumAbs = 0;
    // Games are played with increasing i until `wanted` decisions have been compared. A decision
    // that either ReviewDecision call refuses is skipped and does not count toward n.
    for (int i = 0; n < wanted; ++i) {
        HeadlessGame played;
        PlaySeeded(played, seed, i);
        HeadlessGame base(seed + 1);
        for (const std::size_t entry : HumanDecisionIndices(played.g.log)) {
            if (n >= wanted) break;
            ReviewRow a, b;
            if (!ReviewDecision(base.g, played.g.log, entry, normal, nullptr, a)) continue;
            if (!ReviewDecision(base.g, played.g.log, entry, large, nullptr, b)) continue;
            // The same decisions compared: the large estimate's loss of the human's choice
            // against the small one's preferred option is what the review would report.
            sumAbs += std::fabs(a.lost - b.lost);
            ++n;
        }
    }
    out << "rollouts " << normal.rollouts << " against " << large.rollouts << ", decisions " << n
        << ", mean absolute difference " << sumAbs / static_cast<double>(n) << " points\n";
    return 0;
}

// Plays a seeded game of the automatic player and keeps it as a finished game would be kept.
int KeepGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 4) {
        err << "usage: ujo-console keep-game PLAYERS SEED FOLDER\n";
        return 2;
    }
    // Number gives 0 for a bad PLAYERS, so the range check rejects it too. A bad or non-positive
    // SEED becomes 1.
    const long players = Number(args[1], 0);
    if (players < 3 || players > 5) {
        err << "ujo-console: PLAYERS is 3, 4 or 5\n";
        return 2;
    }
    HeadlessGame h;
    h.g.Rnd.Seed(static_cast<std::uint64_t>(Number(args[2], 1)));
    StartGame(h.g, static_cast<int>(players));
    AutoplayGame(h.g);
    auto written = save::WriteFinishedGame(args[3], h.g, std::time(nullptr));
    // Alternative 1 of the result is an error text. Otherwise alternative 0 is printed, and the
    // command succeeds.
    if (written.index() == 1) {
        err << "ujo-console: " << std::get<1>(written) << "\n";
        return 1;
    }
    out << std::get<0>(written) << "\n";
    return 0;
}

}  // namespace

int RunLogCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Returns -1 for no arguments and for any first word other than the four command names, so the
    // caller can treat the arguments otherwise.
    if (args.empty()) return -1;
    if (args[0] == "review") return Review(args, out, err);
    if (args[0] == "replay-check") return ReplayCheck(args, out);
    if (args[0] == "keep-game") return KeepGame(args, out, err);
    if (args[0] == "review-check") return ReviewCheck(args, out);
    return -1;
}

}  // namespace ujo::console
