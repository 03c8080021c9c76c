// ujo-fingerprint: plays a series of seeded games (3, 4 and 5 players in turn, every third game
// of a player count in Easy Mode) and prints one fingerprint line per game, then one line that
// hashes them all. Usage: ujo-fingerprint [--baseline] [GAMES [SEED]]; --baseline makes the
// networks take the baseline path whatever the processor offers.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/net_kernels.h"
#include "tools/fingerprint/fingerprint.h"

int main(int argc, char** argv) {
    int arg = 1;
    if (argc > arg && std::string(argv[arg]) == "--baseline") {
        ujo::SetNetPath(ujo::NetPath::Baseline);
        ++arg;
    }
    const long games = argc > arg ? std::atol(argv[arg]) : 3000;
    const unsigned long long seed = argc > arg + 1 ? std::strtoull(argv[arg + 1], nullptr, 10) : 1;
    if (games <= 0) {
        std::fprintf(stderr, "usage: ujo-fingerprint [--baseline] [GAMES [SEED]]\n");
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
