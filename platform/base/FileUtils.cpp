#include "platform/base/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {
// An empty folder stays empty. Turning it into "/" would send names to the top of the file system
// instead of the working folder.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Absolute and lexically normal, without following symlinks.
fs::path lexicalAbsolute(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    return (ec ? fs::path(path) : absolute).lexically_normal();
}

bool isInside(const fs::path& path, const fs::path& root) {
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// The error_code form reports a missing or unreachable path as false where the other form would
// throw. Folders do not count as files.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setDataRoot(const std::string& dir) {
    _dataRoot = withSlash(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
}

void FileUtils::addSearchPath(const std::string& path) {
    _searchPaths.push_back(path);
}

// Search paths are stored as given and joined only here, so the data root may be set before or
// after them.
std::string FileUtils::resolveSearchPath(const std::string& path) const {
    return withSlash(isAbsolutePath(path) ? path : _dataRoot + path);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
    for (const std::string& path : _searchPaths) {
        std::string candidate = resolveSearchPath(path) + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    // A name relative to the data root (or the working folder when no root is set).
    std::string candidate = _dataRoot + filename;
    return isRegularFile(candidate) ? candidate : "";
}

bool FileUtils::isConfinedName(const std::string& written, std::string& why) {
    if (isAbsolutePath(written)) {
        why = "absolute path \"" + written + "\" is not allowed in data files";
        return false;
    }
    const fs::path normal = fs::path(written).lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        why = "path \"" + written + "\" leaves the data folder";
        return false;
    }
    return true;
}

std::string FileUtils::confinedPath(const std::string& fromDir, const std::string& written,
                                    const std::vector<std::string>& extraRoots, std::string& why) const {
    const fs::path joined = isAbsolutePath(written) ? fs::path(written) : fs::path(fromDir) / written;
    const fs::path candidate = lexicalAbsolute(joined.string());
    std::vector<std::string> roots = extraRoots;
    if (!_dataRoot.empty()) roots.push_back(_dataRoot);
    for (const std::string& path : _searchPaths)
        roots.push_back(resolveSearchPath(path));
    for (const std::string& root : roots) {
        if (!root.empty() && isInside(candidate, lexicalAbsolute(root)))
            return joined.lexically_normal().string();
    }
    why = std::string(isAbsolutePath(written) ? "absolute path" : "path") + " \"" + written +
          "\" leaves the data folder";
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    auto data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives the same empty result as one without content; isFileExist
    // tells a missing file from an empty one.
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    std::string why;
    return writeFile(fullPath, data.data(), data.size(), why);
}

bool FileUtils::writeFile(const std::string& path, const void* data, size_t size, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    // The buffered bytes reach the disk at fclose: a full disk often says so only there.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    int error = written ? 0 : errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (written && error == 0) return true;
    why = std::strerror(error != 0 ? error : EIO);
    return false;
}

namespace {

bool writeAll(int fd, const char* data, size_t size) {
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

// Makes a rename in the folder survive a power cut.
void syncFolder(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool FileUtils::replaceFile(const std::string& path, const std::string& text, std::string& why,
                            const std::function<void(ReplaceStep)>& reached) {
    auto step = [&](ReplaceStep s) {
        if (reached) reached(s);
    };
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, text.data(), text.size());
    if (ok) step(ReplaceStep::TEMP_WRITTEN);
    ok = ok && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (ok) step(ReplaceStep::TEMP_SYNCED);
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    step(ReplaceStep::RENAMED);
    syncFolder(path);
    return true;
}

bool FileUtils::readFileBounded(const std::string& path, size_t maxBytes, std::string& out,
                                std::string& why) {
    out.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        why = "no such file";
        return false;
    }
    if (fs::is_directory(status)) {
        why = "is a folder, not a file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (out.size() + got > maxBytes) {
            why = "larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MiB";
            ok = false;
            break;
        }
        out.append(buffer, got);
        if (got < sizeof buffer) {
            if (std::ferror(file)) {
                why = std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}

void FileUtils::setWritablePath(const std::string& dir) {
    _writablePath = withSlash(dir);
    createDirectories(_writablePath);
}

bool FileUtils::createDirectories(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Judged by the outcome, because create_directories also returns false for a folder that was
    // already there.
    return fs::is_directory(dir, ec);
}

}  // namespace platform
