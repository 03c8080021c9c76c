// libFuzzer target: any bytes as an ujo-console script, run line by line. Every line must be
// answered (perhaps with "error:") without a crash, a hang or a sanitizer report, and while a game
// runs its invariants must hold after every line.
//
// `set` and `call` are left out: they write any record field and call rule procedures with any
// arguments, reaching states that no game reaches, by design; their parsing is shared with `get`
// and `click`, which are fuzzed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "game/invariants.h"
#include "tools/console/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ostream out(nullptr);  // answers are computed and dropped
    ujo::console::Console console(out);
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::size_t pos = 0;
    int lines = 0;
    while (pos <= script.size() && lines++ < 200) {
        std::size_t eol = script.find('\n', pos);
        if (eol == std::string::npos) eol = script.size();
        std::string line = script.substr(pos, eol - pos);
        pos = eol + 1;
        const std::size_t start = line.find_first_not_of(" \t\r\f\v");
        const std::string word =
            start == std::string::npos ? "" : line.substr(start, line.find(' ', start) - start);
        if (word == "set" || word == "call") continue;
        console.Execute(line);
        if (console.game().NumPlayers == 0) continue;  // no game started yet
        if (const auto problem = ujo::CheckGame(console.game())) {
            std::fprintf(stderr, "console: %s after \"%s\"\n", problem->c_str(), line.c_str());
            std::abort();
        }
    }
    return 0;
}
