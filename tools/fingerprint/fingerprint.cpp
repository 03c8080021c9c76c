/*
 * Plays whole seeded headless games to their end, hashes their game history and status history
 * with FNV-1a, and records the scores. FingerprintLine turns a result into one text line.
 * SeriesGame derives the player count, Easy Mode and the seed from a game's index, so a whole
 * series can be replayed from one seed.
 */
#include "tools/fingerprint/fingerprint.h"

#include <cstdio>

#include "ai/ai.h"
#include "game/ports.h"
#include "game/rules.h"
#include "game/states.h"
#include "tools/common/headless_game.h"

namespace ujo::fingerprint {

std::uint64_t Fnv1a(const std::string& text, std::uint64_t h) {
    for (const char c : text) {
        // Each byte goes in as unsigned char, so bytes above 0x7f are not sign-extended into the
        // hash.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

GameFingerprint PlayAndHash(int players, std::uint64_t seed, bool easy) {
    Game& g = NextHeadlessGame(seed).g;
    if (easy) MenuClick(g, "EasyMode");
    StartGame(g, players);
    GameFingerprint f;
    f.players = players;
    f.seed = seed;
    f.easy = easy;
    // A game counts as finished only if Autoplay returns true and the game ended in the GameOver
    // state.
    f.finished = Autoplay(g) && g.GameState == state::GameOver;
    f.history = Fnv1a(g.History);
    f.statusHistory = Fnv1a(g.board.StatusHistory.caption);
    for (int p = 1; p <= players; ++p) f.score[p] = g.Score(p);
    return f;
}

std::string FingerprintLine(const GameFingerprint& f) {
    char buf[200];
    int n = std::snprintf(buf, sizeof buf, "%d %llu %d %d %016llx %016llx", f.players,
                          static_cast<unsigned long long>(f.seed), f.easy ? 1 : 0,
                          f.finished ? 1 : 0, static_cast<unsigned long long>(f.history),
                          static_cast<unsigned long long>(f.statusHistory));
    std::string line(buf, static_cast<std::size_t>(n));
    for (int p = 1; p <= f.players; ++p) line += " " + std::to_string(f.score[p]);
    return line;
}

GameFingerprint SeriesGame(std::uint64_t seed, long i) {
    const int players = 3 + static_cast<int>(i % 3);
    // Easy Mode applies when (i / 3) % 3 is 2: i 6, 7 and 8, then 15, 16 and 17.
    const bool easy = (i / 3) % 3 == 2;
    return PlayAndHash(players, seed * 1000003ull + static_cast<std::uint64_t>(i), easy);
}

}  // namespace ujo::fingerprint
