#include "platform/render/SpriteFrameCache.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/formats/SpriteSheetPlist.h"
#include "platform/render/TextureCache.h"

namespace platform {

namespace {

using FrameList = SpriteSheetData;

// The list at `fullPath`; false, with the file, the line and the fault logged, when it does not read.
bool readFrameList(const std::string& fullPath, FrameList& out) {
    std::string why;
    int line = 0;
    if (parseSpriteSheetPlist(FileUtils::getInstance().getStringFromFile(fullPath), out, &why, &line))
        return true;
    if (line > 0) {
        log::warning(fullPath, line, why + ": the sheet adds no frames");
    } else {
        log::warning(fullPath, why + ": the sheet adds no frames");
    }
    return false;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A dot counts only after the last slash: "ui/icons.plist" becomes "ui/icons.png", while
// "ui.v2/icons" becomes "ui.v2/icons.png".
std::string withPngExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
    return stem + ".png";
}

}  // namespace

// --- cache --------------------------------------------------------------------------------------

struct SpriteFrameCache::Impl {
    // The raw pointers own nothing and are only compared, to tell whether a name still maps to
    // this file's frame.
    struct Loaded {
        std::vector<std::pair<std::string, SpriteFrame*>> frames;  // as added from the file
    };
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames;
    std::unordered_map<std::string, Loaded> lists;  // by the list's full path

    bool add(const std::string& fullPath, const FrameList& list, Texture2D* texture) {
        Loaded& loaded = lists[fullPath];
        loaded.frames.clear();
        for (const SpriteSheetFrame& f : list.frames) {
            SpriteFrame* frame =
                SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
            frames[f.name] = frame;
            loaded.frames.emplace_back(f.name, frame);
            for (const std::string& alias : f.aliases) {
                frames[alias] = frame;
                loaded.frames.emplace_back(alias, frame);
            }
        }
        return true;
    }
};

SpriteFrameCache::SpriteFrameCache() : _impl(std::make_unique<Impl>()) {}
SpriteFrameCache::~SpriteFrameCache() = default;

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    if (fullPath.empty()) {
        log::warning(plist, "sprite sheet not found");
        return false;
    }
    if (_impl->lists.count(fullPath)) return true;
    FrameList list;
    if (!readFrameList(fullPath, list)) return false;

    // The list's own texture name through the search paths, else beside the list; without a
    // name, the list's name with ".png".
    std::vector<std::string> candidates;
    std::string why;
    if (!list.textureName.empty() && !FileUtils::isConfinedName(list.textureName, why)) {
        log::warning(fullPath, why + ": the sheet adds no frames");
        return false;
    }
    if (!list.textureName.empty()) {
        candidates = {list.textureName, directoryOf(fullPath) + list.textureName};
    } else {
        candidates = {withPngExtension(plist), withPngExtension(fullPath)};
    }
    Texture2D* texture = nullptr;
    bool found = false;
    for (const std::string& candidate : candidates) {
        if (FileUtils::getInstance().isFileExist(candidate)) {
            found = true;
            texture = TextureCache::getInstance().addImage(candidate);  // notes it when undecodable
            break;
        }
    }
    if (!found) {
        log::warning(fullPath,
                     "sheet picture \"" + candidates.front() + "\" not found: the sheet adds no frames");
        TextureCache::getInstance().countMissing(candidates.front());
    }
    if (!texture) return false;
    return _impl->add(fullPath, list, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) return false;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    if (fullPath.empty()) {
        log::warning(plist, "sprite sheet not found");
        return false;
    }
    if (_impl->lists.count(fullPath)) return true;
    FrameList list;
    if (!readFrameList(fullPath, list)) return false;
    return _impl->add(fullPath, list, texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    return !fullPath.empty() && _impl->lists.count(fullPath) > 0;
}

// Replaces an existing frame of that name. No list record is made, so the name does not count as
// part of any file.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    _impl->frames[name] = frame;
}

// The pointer is borrowed: no reference is added for the caller, who needs one of their own to
// keep the frame past its removal from the cache.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _impl->frames.find(name);
    return it == _impl->frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(plist);
    auto list = _impl->lists.find(fullPath);
    if (list == _impl->lists.end()) return;
    for (const auto& [name, frame] : list->second.frames) {
        auto it = _impl->frames.find(name);
        // A frame added later under the same name is not the list's any more.
        if (it != _impl->frames.end() && it->second.get() == frame) _impl->frames.erase(it);
    }
    // Erased last, because the loop above walks this record. Without it the file can be loaded
    // anew.
    _impl->lists.erase(list);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame under several names (aliases) holds one reference per name here.
    std::unordered_map<const SpriteFrame*, unsigned> ownReferences;
    for (const auto& entry : _impl->frames)
        ++ownReferences[entry.second.get()];
    bool removed = false;
    for (auto it = _impl->frames.begin(); it != _impl->frames.end();) {
        // A frame under three names with a count of 3 is held only by the cache; a count of 4
        // means someone else uses it. Erasing the first name lowers the count to 2 while the tally
        // stays 3, so the test has to be <= for the other names to go too.
        if (it->second->getReferenceCount() <= ownReferences[it->second.get()]) {
            it = _impl->frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (!removed) return;
    // A list that lost frames may be loaded again.
    for (auto it = _impl->lists.begin(); it != _impl->lists.end();) {
        // A name taken over by another frame also makes a list incomplete. Only the record is
        // dropped; frames still in use stay available by name.
        bool complete = true;
        for (const auto& [name, frame] : it->second.frames) {
            auto f = _impl->frames.find(name);
            if (f == _impl->frames.end() || f->second.get() != frame) {
                complete = false;
                break;
            }
        }
        it = complete ? std::next(it) : _impl->lists.erase(it);
    }
}

// Both maps go together: a surviving list record would make the next load report success without
// adding any frames.
void SpriteFrameCache::removeSpriteFrames() {
    _impl->frames.clear();
    _impl->lists.clear();
}

}  // namespace platform
