#include "platform/formats/FormatProblem.h"

#include <tinyxml2.h>

#include "platform/base/Log.h"

namespace platform {

FormatProblem xmlProblem(const tinyxml2::XMLDocument& document) {
    switch (document.ErrorID()) {
        case tinyxml2::XML_ERROR_EMPTY_DOCUMENT:
            return {0, "empty file: no XML element"};
        case tinyxml2::XML_ERROR_FILE_NOT_FOUND:
        case tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED:
        case tinyxml2::XML_ERROR_FILE_READ_ERROR:
            return {0, std::string("cannot be read (") + document.ErrorName() + ")"};
        default:
            return {document.ErrorLineNum(),
                    std::string("not well-formed XML (") + document.ErrorName() + ")"};
    }
}

void logProblems(const std::string& file, const std::vector<FormatProblem>& problems) {
    for (const FormatProblem& problem : problems) {
        if (problem.line > 0)
            log::warning(file, problem.line, problem.message);
        else
            log::warning(file, problem.message);
    }
}

}  // namespace platform
