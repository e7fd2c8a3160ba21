#pragma once

#include <memory>
#include <string>

#include "platform/scene/SpriteFrame.h"

namespace platform {

// Sprite-sheet frames by name, read from frame lists in the plist format texture packers write
// (formats 1 to 3; the reader is parseSpriteSheetPlist). A list that is missing or malformed, or
// whose picture is missing or not confined to the game's folders, adds nothing and logs why.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads the list and its texture (the list's own texture name, else the list's name with
    // ".png"); returns false and adds nothing when either is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;  // null when unknown

    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();  // those only the cache holds
    void removeSpriteFrames();

    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform
