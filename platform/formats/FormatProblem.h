#pragma once

#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

namespace platform {

// Something wrong in a data file, as a reader found it: the line (0 when it does not know one)
// and what is wrong, in words for the person who wrote the file.
struct FormatProblem {
    int line = 0;
    std::string message;
};

// Why tinyxml2 could not parse a document, with its line and error ("empty file" for no element).
FormatProblem xmlProblem(const tinyxml2::XMLDocument& document);

// Each problem on the log channel as a warning about `file` ("FILE:LINE: ..." when the line is known).
void logProblems(const std::string& file, const std::vector<FormatProblem>& problems);

}  // namespace platform
