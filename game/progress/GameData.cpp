#include "game/progress/GameData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <tinyxml2.h>

#include "framework/services/TiledMap.h"
#include "game/GameFiles.h"
#include "game/formats/SaveFileData.h"
#include "game/levels/LevelData.h"
#include "game/progress/WorldData.h"
#include "game/progress/WorldDataManager.h"
#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/formats/FormatProblem.h"

namespace ZENTOVALE {

const char* const GameData::savePath = files::SAVE_XML;
std::vector<std::unique_ptr<SaveData>> GameData::save;
void (*GameData::writeStepHook)(WriteStep step) = nullptr;

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

const char* const kDeclaration = "xml version=\"1.0\" encoding=\"ISO-8859-1\"";
const char* const kRoot = "zentovale";
const char* const kVersion = "1.0";
// Beside save.xml: the name a file that does not parse is kept under.
const char* const kBrokenSuffix = ".broken";
constexpr int kMaxKeptAside = 1000;
// Far above any real progress: a bigger file is not read, so as not to take the memory.
constexpr off_t kMaxSaveBytes = 16 * 1024 * 1024;
// Set once a result or a fresh file could not be written in this run.
bool writeFailed = false;
const char* const kNotSaving = ": it is left as it is, and progress is not saved in this run";

std::string reason() {
    return std::strerror(errno);
}

std::string saveFolder() {
    const std::string& folder = platform::FileUtils::getInstance().getWritablePath();
    return folder.empty() ? "." : folder;
}

// Only the writable path: a save.xml anywhere else on the search paths is not the player's.
std::string saveFilePath() {
    return platform::FileUtils::getInstance().getWritablePath() + GameData::savePath;
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Makes a rename or an unlink in the folder itself survive a power cut.
void syncFolder() {
    const int fd = ::open(saveFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The whole document, indented, replacing save.xml in one step: whatever happens, the folder holds
// the old file or the new one, never a torn one. A failed write leaves the old file and no
// temporary one, and says why in `why`.
bool writeSaveFile(const XMLDocument& doc, std::string& why) {
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return platform::FileUtils::replaceFile(
        saveFilePath(), std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)), why,
        [](platform::FileUtils::ReplaceStep step) {
            if (GameData::writeStepHook) GameData::writeStepHook(step);
        });
}

// Writes, or reports why not (once a write has failed, GameData::saveFailed says so).
bool writeOrReport(const XMLDocument& doc, const std::string& lost) {
    std::string why;
    if (writeSaveFile(doc, why)) return true;
    writeFailed = true;
    platform::log::error(saveFilePath(), "cannot be written (" + why + "): " + lost);
    return false;
}

// Moves a save.xml that does not parse to the first free "save.xml.broken", "save.xml.broken.1",
// ... so that nothing the player had is lost and no earlier kept file is overwritten.
// Returns the name it is kept under, or "" with the reason in `why`.
std::string keepAside(const std::string& path, std::string& why) {
    for (int n = 0; n < kMaxKeptAside; ++n) {
        const std::string target = path + kBrokenSuffix + (n > 0 ? "." + std::to_string(n) : "");
        // A hard link never replaces an existing name, where a rename would.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            syncFolder();
            return target;
        }
        if (errno == EEXIST || pathExists(target)) continue;
        // A folder without hard links: a rename to the name just found free.
        if (::rename(path.c_str(), target.c_str()) == 0) {
            syncFolder();
            return target;
        }
        why = reason();
        return "";
    }
    why = "every name up to " + path + kBrokenSuffix + "." + std::to_string(kMaxKeptAside - 1) + " is taken";
    return "";
}

void addVersion(XMLDocument& doc, XMLElement* root) {
    XMLElement* version = doc.NewElement("version");
    version->SetAttribute("value", kVersion);
    root->InsertEndChild(version);
}

void buildFreshDocument(XMLDocument& doc) {
    doc.Clear();
    doc.InsertEndChild(doc.NewDeclaration(kDeclaration));
    XMLElement* root = doc.NewElement(kRoot);
    doc.InsertEndChild(root);
    addVersion(doc, root);
    root->InsertEndChild(doc.NewElement("levels"));
}

enum class FileState {
    MISSING,     // no save file
    UNREADABLE,  // there, but not a file that can be read: left alone, and nothing is written
    BROKEN,      // read, but it does not parse
    LOADED,
};

// The file's text, or why it cannot be had.
FileState readSaveText(std::string& text, std::string& why) {
    const std::string path = saveFilePath();
    if (!pathExists(path)) return FileState::MISSING;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = reason();
        return FileState::UNREADABLE;
    }
    struct stat info {};
    FileState state = FileState::LOADED;
    if (::fstat(fd, &info) != 0) {
        why = reason();
        state = FileState::UNREADABLE;
    } else if (!S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        state = FileState::UNREADABLE;
    } else if (info.st_size > kMaxSaveBytes) {
        why = "it is larger than " + std::to_string(kMaxSaveBytes / (1024 * 1024)) + " MiB";
        state = FileState::UNREADABLE;
    }
    char buffer[65536];
    while (state == FileState::LOADED) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            why = reason();
            state = FileState::UNREADABLE;
        } else if (text.size() + static_cast<size_t>(got) > static_cast<size_t>(kMaxSaveBytes)) {
            why = "it is larger than " + std::to_string(kMaxSaveBytes / (1024 * 1024)) + " MiB";
            state = FileState::UNREADABLE;
        } else {
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return state;
}

// The file, read and parsed into both the plain results and the document a save edits. Each
// problem is reported where it is met; `why` is the reason for UNREADABLE and BROKEN.
FileState readSaveFile(XMLDocument& doc, SaveFileData& data, std::string& why) {
    std::string text;
    const FileState state = readSaveText(text, why);
    if (state != FileState::LOADED) return state;
    std::vector<platform::FormatProblem> problems;
    if (!parseSaveFile(text, data, why, problems)) return FileState::BROKEN;
    platform::logProblems(saveFilePath(), problems);
    doc.Parse(text.data(), text.size());
    return FileState::LOADED;
}

enum class Opened {
    NONE,    // no save file
    FILE,    // the file as it was
    FRESH,   // the file did not parse: it is kept aside and doc is the fresh file written in its place
    LOCKED,  // a file that cannot be read, or did not parse and could not be moved: it must not be
             // written over
};

// Where a broken file is first met, it is kept aside once and a fresh file started.
Opened openSaveFile(XMLDocument& doc, SaveFileData& data) {
    std::string why;
    switch (readSaveFile(doc, data, why)) {
        case FileState::LOADED:
            return Opened::FILE;
        case FileState::MISSING:
            return Opened::NONE;
        case FileState::UNREADABLE:
            platform::log::error(saveFilePath(), "cannot be read (" + why + ")" + kNotSaving);
            return Opened::LOCKED;
        case FileState::BROKEN:
            break;
    }
    std::string moveWhy;
    const std::string kept = keepAside(saveFilePath(), moveWhy);
    if (kept.empty()) {
        platform::log::error(saveFilePath(), "does not parse (" + why + ") and cannot be moved aside (" +
                                                 moveWhy + ")" + kNotSaving);
        return Opened::LOCKED;
    }
    platform::log::warning(saveFilePath(),
                           "does not parse (" + why + "); kept as " + kept + ", and progress starts afresh");
    data = SaveFileData();
    buildFreshDocument(doc);
    writeOrReport(doc, "progress is not saved");
    return Opened::FRESH;
}

int catalogueLevelCount() {
    size_t count = 0;
    for (WorldData* world : WorldDataManager::getManager()->getWorlds())
        count += world->getLevels().size();
    return static_cast<int>(count);
}

XMLElement* newLevelElement(XMLDocument& doc, const SaveData& result) {
    char text[32];
    XMLElement* level = doc.NewElement("level");
    std::snprintf(text, sizeof text, "%d", result.getId());
    level->SetAttribute("id", text);
    XMLElement* score = doc.NewElement("score");
    std::snprintf(text, sizeof text, "%d", result.getBattery());
    score->SetText(text);
    level->InsertEndChild(score);
    XMLElement* time = doc.NewElement("time");
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(static_cast<float>(result.getTime())));
    time->SetText(text);
    level->InsertEndChild(time);
    return level;
}

int batteryPoints(int grade) {
    switch (static_cast<BatteryType>(grade)) {
        case BatteryType::FULL:
            return 3;
        case BatteryType::MIDDLE:
            return 2;
        case BatteryType::LOW:
            return 1;
        default:
            return 0;
    }
}

// The result of the level with that id: entry id - 1, whatever id the entry itself holds.
const SaveData* resultAt(const std::vector<SaveData*>& saved, int id) {
    if (id < 1 || static_cast<size_t>(id) > saved.size()) return nullptr;
    return saved[static_cast<size_t>(id - 1)];
}

}  // namespace

bool GameData::saveFileExist() {
    return pathExists(saveFilePath());
}

void GameData::createSaveFile() {
    XMLDocument doc;
    SaveFileData data;
    if (openSaveFile(doc, data) != Opened::NONE) return;
    buildFreshDocument(doc);
    writeOrReport(doc, "progress is not saved");
}

float GameData::getSaveFileVersion() {
    XMLDocument doc;
    SaveFileData data;
    std::string why;
    return readSaveFile(doc, data, why) == FileState::LOADED ? data.version : 0;
}

std::vector<SaveData*> GameData::loadGame() {
    if (save.empty()) {
        XMLDocument doc;
        SaveFileData data;
        openSaveFile(doc, data);
        for (const SavedResult& stored : data.results) {
            auto result = std::make_unique<SaveData>(stored.id);
            result->setBattery(stored.battery);
            result->setTime(stored.time);
            save.push_back(std::move(result));
        }
    }
    std::vector<SaveData*> copy;
    copy.reserve(save.size());
    for (const auto& result : save)
        copy.push_back(result.get());
    return copy;
}

void GameData::saveGame(SaveData* result) {
    if (!result) return;
    XMLDocument doc;
    SaveFileData data;
    const Opened opened = openSaveFile(doc, data);
    if (opened == Opened::LOCKED) {
        writeFailed = true;
        platform::log::error(saveFilePath(), "the result of level " + std::to_string(result->getId()) +
                                                 " is not saved: the file there cannot be replaced");
        clearCache();
        loadGame();
        return;
    }
    if (opened == Opened::NONE) buildFreshDocument(doc);

    // Valid XML that lacks the parts a save file has: they are added, and what is there stays.
    XMLElement* root = doc.RootElement();
    if (!root) {
        root = doc.NewElement(kRoot);
        doc.InsertEndChild(root);
        addVersion(doc, root);
    }
    XMLElement* levels = root->FirstChildElement("levels");
    if (!levels) levels = root->InsertEndChild(doc.NewElement("levels"))->ToElement();

    const int id = result->getId();
    const int count = static_cast<int>(data.results.size());
    XMLElement* old = nullptr;
    int position = 0;
    for (XMLElement* level = levels->FirstChildElement("level"); level && !old;
         level = level->NextSiblingElement("level")) {
        if (++position == id) old = level;
    }

    // Results are read by position, so only the next level's result or a replay may go in.
    const bool accepted = id >= 1 && id <= count + 1 && id <= catalogueLevelCount();
    if (accepted) {
        if (!old) {
            levels->InsertEndChild(newLevelElement(doc, *result));
        } else {
            const SavedResult& stored = data.results[static_cast<size_t>(id - 1)];
            // A result without a time of its own is beaten by any replay.
            if (!stored.timed || static_cast<float>(result->getTime()) < static_cast<float>(stored.time)) {
                levels->InsertAfterChild(old, newLevelElement(doc, *result));
                levels->DeleteChild(old);
            }
        }
    }
    if (accepted || opened != Opened::FILE)
        writeOrReport(doc, "the result of level " + std::to_string(id) + " is not saved");

    clearCache();
    loadGame();
}

void GameData::clearCache() {
    save.clear();
}

bool GameData::saveFailed() {
    return writeFailed;
}

void GameData::forgetSaveFailure() {
    writeFailed = false;
}

int GameData::getNumBatteries(WorldData* world, BatteryType grade) {
    if (!world) return 0;
    const std::vector<SaveData*> saved = loadGame();
    int count = 0;
    for (LevelData* level : world->getLevels()) {
        const SaveData* result = resultAt(saved, level->getId());
        if (result && result->getBattery() == static_cast<int>(grade)) ++count;
    }
    return count;
}

int GameData::getTotalWorldBatteryPoints(WorldData* world) {
    if (!world) return 0;
    const std::vector<SaveData*> saved = loadGame();
    int points = 0;
    for (LevelData* level : world->getLevels()) {
        if (const SaveData* result = resultAt(saved, level->getId()))
            points += batteryPoints(result->getBattery());
    }
    return points;
}

int GameData::getTotalBatteryPoints() {
    int points = 0;
    for (WorldData* world : WorldDataManager::getManager()->getWorlds())
        points += getTotalWorldBatteryPoints(world);
    return points;
}

int GameData::getTotalBatteries(const std::vector<WorldData*>& worlds, BatteryType grade) {
    int count = 0;
    for (size_t i = 0; i < worlds.size() && i < 4; ++i)
        count += getNumBatteries(worlds[i], grade);
    return count;
}

int GameData::getTotalTime(WorldData* world) {
    if (!world) return 0;
    const std::vector<SaveData*> saved = loadGame();
    int seconds = 0;
    for (LevelData* level : world->getLevels()) {
        if (const SaveData* result = resultAt(saved, level->getId())) seconds += result->getTime();
    }
    return seconds;
}

bool GameData::worldIsComplete(WorldData* world) {
    if (!world) return false;
    const std::vector<SaveData*> saved = loadGame();
    for (LevelData* level : world->getLevels()) {
        if (!resultAt(saved, level->getId())) return false;
    }
    return true;
}

int GameData::getEndGameLevel() {
    const int points = getTotalBatteryPoints();
    if (points <= 132) return 0;
    if (points >= 144) return 2;
    return 1;
}

LevelInfoRetriever::LevelInfoRetriever(int levelIndex) {
    if (const LevelData* level = WorldDataManager::getManager()->getLevelByIndex(levelIndex))
        mapFile = level->getFile();
    const platform::RefPtr<KORVELAB3::TiledMap> map = platform::makeRef<KORVELAB3::TiledMap>();
    mapLoaded = !mapFile.empty() && map->init() && map->initMap(mapFile);
    if (mapLoaded) {
        fullBatteryTime = map->getProperty("gold").asInt();
        middleBatteryTime = map->getProperty("silver").asInt();
    }
    if (const SaveData* result = resultAt(GameData::loadGame(), levelIndex + 1)) bestTime = result->getTime();
}

}  // namespace ZENTOVALE
