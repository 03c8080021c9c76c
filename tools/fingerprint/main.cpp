// ujo-fingerprint: plays a series of seeded games (3, 4 and 5 players in turn, every third game
// of a player count in Easy Mode) and prints one fingerprint line per game, then one line that
// hashes them all. Usage: ujo-fingerprint [GAMES [SEED]]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/fingerprint/fingerprint.h"

int main(int argc, char** argv) {
    const long games = argc > 1 ? std::atol(argv[1]) : 3000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    if (games <= 0) {
        std::fprintf(stderr, "usage: ujo-fingerprint [GAMES [SEED]]\n");
        return 2;
    }
    std::uint64_t all = 0xcbf29ce484222325ull;
    long unfinished = 0;
    for (long i = 0; i < games; ++i) {
        const auto f = ujo::fingerprint::SeriesGame(seed, i);
        const std::string line = ujo::fingerprint::FingerprintLine(f);
        std::printf("%s\n", line.c_str());
        all = ujo::fingerprint::Fnv1a(line + "\n", all);
        if (!f.finished) ++unfinished;
    }
    std::printf("all %ld games: %016llx, unfinished %ld\n", games,
                static_cast<unsigned long long>(all), unfinished);
    return 0;
}
