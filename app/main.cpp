#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "platform/base/Log.h"

int main(int argc, char** argv) {
    ZENTOVALE::CommandLine options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        // One line: the whole usage would bury it.
        platform::log::error("", error + "; " + ZENTOVALE::CommandLine::HELP_HINT);
        return 2;
    }
    if (options.help) {
        std::fputs(ZENTOVALE::CommandLine::usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(ZENTOVALE::CommandLine::versionLine().c_str());
        return 0;
    }
    return ZENTOVALE::runGame(options);
}
