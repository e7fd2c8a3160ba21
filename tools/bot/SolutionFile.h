#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace zvbot {

// A solution is an input recording with one more comment line: how many frames a replay runs
// to see its level end.
inline constexpr const char* FRAMES_LINE = "# frames ";

// N of the file's "# frames N" line; 0 when it has none or cannot be read.
inline long long solutionFrames(const std::string& path) {
    std::ifstream in(path);
    const std::string prefix = FRAMES_LINE;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) return std::atoll(line.c_str() + prefix.size());
    }
    return 0;
}

}  // namespace zvbot
