#include "platform/backend/sdl/Screenshots.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/base/FileUtils.h"

namespace platform::sdl {

namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool sameFolder(const std::string& a, const std::string& b) {
    return fs::path(a).lexically_normal() / "" == fs::path(b).lexically_normal() / "";
}

// The command's answer, or empty when it is not installed or says nothing.
std::string askXdgUserDir() {
    std::FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r");
    if (!pipe) return "";
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = pclose(pipe);
    return status == 0 ? trimmed(out) : "";
}

}  // namespace

std::string picturesFolderFromUserDirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        line = trimmed(line);
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = trimmed(line.substr(key.size()));
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The file's own rule: a path is absolute or starts at $HOME.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        else if (value.empty() || value.front() != '/')
            continue;
        found = value;  // the last entry wins, as xdg-user-dir reads it
    }
    if (found.empty() || (!home.empty() && sameFolder(found, home))) return "";
    return found;
}

std::string picturesFolder() {
    const std::string home = environment("HOME");
    std::string folder = askXdgUserDir();
    if (!folder.empty()) return !home.empty() && sameFolder(folder, home) ? "" : folder;
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) {
        if (home.empty()) return "";
        config = home + "/.config";
    }
    std::string text, why;
    if (!FileUtils::readFileBounded(config + "/user-dirs.dirs", 1 << 20, text, why)) return "";
    return picturesFolderFromUserDirs(text, home);
}

std::string screenshotName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "zentovale-%Y%m%d-%H%M%S.png", &local);
    return name;
}

std::string saveScreenshot(const Image& frame, const std::string& fallbackFolder, std::string& why) {
    const std::string base = screenshotName(std::time(nullptr));
    auto writeIn = [&](const fs::path& folder) -> std::string {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            why = folder.string() + ": " + ec.message();
            return "";
        }
        // Two in the same second get a number rather than one overwriting the other.
        fs::path file = folder / base;
        for (int n = 2; fs::exists(file, ec) && n < 1000; ++n)
            file = folder / (base.substr(0, base.size() - 4) + "-" + std::to_string(n) + ".png");
        std::string failed;
        if (!savePng(frame, file.string(), &failed)) {
            why = file.string() + ": " + failed;
            return "";
        }
        return file.string();
    };
    const std::string pictures = picturesFolder();
    if (!pictures.empty()) {
        const std::string written = writeIn(fs::path(pictures) / "zentovale");
        if (!written.empty()) return written;
    }
    if (fallbackFolder.empty()) {
        if (pictures.empty()) why = "no pictures folder and no save folder";
        return "";
    }
    return writeIn(fallbackFolder);
}

}  // namespace platform::sdl
