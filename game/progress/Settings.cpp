#include "game/progress/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"

namespace ZENTOVALE {

namespace {

constexpr size_t kMaxBytes = 1024 * 1024;  // a few lines; anything larger is not ours

}  // namespace

std::string Settings::path() {
    return platform::FileUtils::getInstance().getWritablePath() + FILE_NAME;
}

SettingsData Settings::load() {
    SettingsData settings;
    const std::string file = path();
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 && errno == ENOENT) return settings;  // a first run
    std::string text, why;
    if (!platform::FileUtils::readFileBounded(file, kMaxBytes, text, why)) {
        platform::log::warning(file, "cannot be read (" + why + "): using the default settings");
        return settings;
    }
    platform::FormatProblem error;
    std::vector<platform::FormatProblem> problems;
    if (!parseSettings(text, settings, error, problems)) {
        const std::string message = error.message + ": using the default settings";
        if (error.line > 0)
            platform::log::warning(file, error.line, message);
        else
            platform::log::warning(file, message);
        return settings;
    }
    platform::logProblems(file, problems);
    return settings;
}

bool Settings::save(const SettingsData& settings) {
    const std::string file = path();
    std::string why;
    if (platform::FileUtils::replaceFile(file, formatSettings(settings), why)) return true;
    platform::log::warning(file, "cannot be written (" + why + "): the settings are not remembered");
    return false;
}

}  // namespace ZENTOVALE
