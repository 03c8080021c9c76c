/*
 * Either runs one headless log command named by the first argument, or reads console commands from
 * a script file or standard input. The exit code is 0 on success, 1 on a failed command and 2 on a
 * usage or file error.
 */
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/console/console.h"
#include "tools/console/review_command.h"

int main(int argc, char** argv) {
    if (argc >= 2) {
        const std::vector<std::string> args(argv + 1, argv + argc);
        const int code = ujo::console::RunLogCommand(args, std::cout, std::cerr);
        // A negative code means the first argument named no log command. A single argument is then
        // taken as a script path.
        if (code >= 0) return code;
    }
    if (argc > 2) {
        std::cerr << "usage: ujo-console [SCRIPT]\n";
        return 2;
    }
    ujo::console::Console console(std::cout);
    if (argc == 2) {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::cerr << "ujo-console: cannot open " << argv[1] << "\n";
            return 2;
        }
        return console.Run(in) ? 0 : 1;
    }
    return console.Run(std::cin) ? 0 : 1;
}
