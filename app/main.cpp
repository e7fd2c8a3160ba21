/*
 * Turns the arguments into options: a parse error exits with 2, help with 0, and otherwise
 * runGame's result is the exit status.
 */
#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    ZENTOVALE::CommandLine options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "zentovale: %s\n%s", error.c_str(), ZENTOVALE::CommandLine::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(ZENTOVALE::CommandLine::usage(), stdout);
        return 0;
    }
    return ZENTOVALE::runGame(options);
}
