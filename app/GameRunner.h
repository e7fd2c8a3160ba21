#pragma once

#include "app/CommandLine.h"

namespace ZENTOVALE {

// Sets up the data and save folders, the seed and the input, and runs the game in a window or
// headless as the command line says. Returns the process exit code.
int runGame(const CommandLine& options);

}  // namespace ZENTOVALE
