#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ZENTOVALE {

// Watches a level map and the files it names (tilesets, templates, body definitions) by their
// modification times, for `--map FILE --watch`. Polled a few times a second; no file-system
// notifications, so it works wherever the files are.
class MapWatcher {
public:
    // `map`: a full path. Needs the game's search paths, to find the body definitions.
    explicit MapWatcher(std::string map);

    // Whether a watched file changed, appeared or vanished since the last look; each change is
    // told once. The list of files is taken anew from the map when it says so.
    bool changed();
    // The files that changed at the last `changed()` that said so.
    const std::vector<std::string>& changedFiles() const { return _changed; }
    // The watched files, full paths, the map first.
    std::vector<std::string> files() const;
    // Body definitions among the watched files: full path -> the name the map gives it.
    const std::map<std::string, std::string>& definitions() const { return _definitions; }
    const std::string& map() const { return _map; }

private:
    using Stamp = std::filesystem::file_time_type;
    void collect();
    static Stamp stampOf(const std::string& path);

    std::string _map;
    std::map<std::string, Stamp> _stamps;  // a file absent: the minimum
    std::map<std::string, std::string> _definitions;
    std::vector<std::string> _changed;
};

// Plays the map again from its start prompt whenever the watcher sees a change (polled four times
// a second on the director's clock). A map that no longer reads logs why and the level that plays
// goes on. Changed body definitions are read again first. The log starts afresh at each change, so
// that what the map still breaks is said again.
void watchMapForReload(const std::string& map);
// Polls once now; true when the level was restarted. For the tests and the scheduled poll.
bool reloadMapIfChanged();
void stopWatchingMap();

}  // namespace ZENTOVALE
