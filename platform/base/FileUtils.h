#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Finds bare file names through an ordered list of search paths (first match wins) and reads
// whole files. Relative search paths are taken from the data root; absolute ones stand as they are.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setDataRoot(const std::string& dir);
    const std::string& getDataRoot() const { return _dataRoot; }

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of the first match, or "" when no search path holds the file.
    // An absolute name that exists is its own full path.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Whole-file reads; a missing file gives an empty result.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;

    // Writes the whole file and closes it; false with the system's reason in `why` (a full disk,
    // a folder that does not exist, no permission).
    static bool writeFile(const std::string& path, const void* data, size_t size, std::string& why);
    // Replaces the file in one step: written to PATH.tmp, synced, renamed over PATH and the folder
    // synced, so that whatever happens the folder holds the old file or the new one, never a torn
    // one. A failure leaves the old file and no temporary one; false with the reason in `why`.
    // `reached`, when given, hears each step as it is done (tests cut a write short there).
    enum class ReplaceStep { TEMP_WRITTEN, TEMP_SYNCED, RENAMED };
    static bool replaceFile(const std::string& path, const std::string& text, std::string& why,
                            const std::function<void(ReplaceStep)>& reached = {});
    // Reads a whole file of at most `maxBytes`; false with the reason for a file that is missing, a
    // folder, or larger than that. A device is read until it passes the bound.
    static bool readFileBounded(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

    // The folder where the game may write (ends with '/'); created if missing.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return _writablePath; }

    // Data files may only name files inside the game's own folders. Both checks judge the path as
    // written, lexically: packaged data may be symlinked from anywhere.
    //
    // A name looked up through the search paths (a body definition, a catalogue's map): refused,
    // with the reason in `why`, when it is absolute or climbs out of its folder with "..".
    static bool isConfinedName(const std::string& written, std::string& why);
    // A path written relative to `fromDir`, the folder of the file that names it (a tileset's
    // picture, a font's page). Returns the joined path when it stays inside the data root, a search
    // path or one of `extraRoots` (a map's own folder), else "" with the reason in `why`.
    std::string confinedPath(const std::string& fromDir, const std::string& written,
                             const std::vector<std::string>& extraRoots, std::string& why) const;

    static bool createDirectories(const std::string& dir);
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    std::string resolveSearchPath(const std::string& path) const;

    std::string _dataRoot;
    std::vector<std::string> _searchPaths;  // as given
    std::string _writablePath;
};

}  // namespace platform
