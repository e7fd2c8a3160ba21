#include "game/progress/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"

namespace ZENTOVALE {

namespace {

constexpr size_t kMaxBytes = 1024 * 1024;  // a few lines; anything larger is not ours

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t size = text.size();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Written to a temporary file, synced, then renamed over the old one.
bool replaceFile(const std::string& path, const std::string& text, std::string& why) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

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
    if (replaceFile(file, formatSettings(settings), why)) return true;
    platform::log::warning(file, "cannot be written (" + why + "): the settings are not remembered");
    return false;
}

}  // namespace ZENTOVALE
