#include "platform/scene/BMFont.h"

#include <unordered_map>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/render/TextureCache.h"

namespace platform {

namespace {

std::unordered_map<std::string, RefPtr<BMFont>>& cache() {
    static std::unordered_map<std::string, RefPtr<BMFont>> fonts;
    return fonts;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A page named in a .fnt: beside it, then as named through the search paths, then by its bare
// name. A page whose path leaves the game's folders (and the font's own) is refused: "" and `why`.
std::string findPage(const std::string& fntFullPath, const std::string& page, std::string& why) {
    FileUtils& files = FileUtils::getInstance();
    const std::string folder = folderOf(fntFullPath);
    const std::string beside = files.confinedPath(folder, page, {folder}, why);
    if (beside.empty()) return "";
    std::string found = files.fullPathForFilename(beside);
    std::string ignored;
    if (found.empty() && FileUtils::isConfinedName(page, ignored)) found = files.fullPathForFilename(page);
    const size_t slash = page.rfind('/');
    if (found.empty() && slash != std::string::npos)
        found = files.fullPathForFilename(page.substr(slash + 1));
    return found;
}

}  // namespace

BMFont* BMFont::getOrLoad(const std::string& fntFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        log::warning(fntFile, "font not found");
        return nullptr;
    }
    auto& fonts = cache();
    if (auto it = fonts.find(fullPath); it != fonts.end()) return it->second.get();

    RefPtr<BMFont> font;
    {
        auto* created = new BMFont();
        font = created;
        created->release();  // the RefPtr holds the only reference
    }
    std::string error;
    if (!parseBMFont(files.getStringFromFile(fullPath), font->_data, &error)) {
        log::warning(fullPath, error);
        return nullptr;
    }
    font->_fullPath = fullPath;

    std::vector<Size> pageSizes;
    for (const std::string& page : font->_data.pages) {
        Texture2D* texture = nullptr;
        if (!page.empty()) {
            std::string why;
            const std::string pagePath = findPage(fullPath, page, why);
            if (pagePath.empty()) {
                log::warning(fullPath, why.empty() ? "font page \"" + page + "\" not found"
                                                   : why + ": the font page is not loaded");
                TextureCache::getInstance().countMissing(page);
                return nullptr;
            }
            texture = TextureCache::getInstance().addImage(pagePath);  // says why it cannot decode
            if (!texture) {
                log::warning(fullPath, "font page \"" + page + "\" is not a picture: the font is not loaded");
                return nullptr;
            }
        }
        font->_pages.emplace_back(texture);
        pageSizes.push_back(texture ? texture->getContentSize() : Size());
    }
    // A rectangle past its picture would sample the clamped edge: drop it like a glyph the font lacks.
    font->_data.keepCharsIf([&](const BMFontChar& c) {
        const Size& s = pageSizes[size_t(c.page)];
        return c.x + c.width <= s.width && c.y + c.height <= s.height;
    });

    fonts.emplace(fullPath, font);
    return font.get();
}

void BMFont::purgeCache() {
    cache().clear();
}

size_t BMFont::getCachedCount() {
    return cache().size();
}

Texture2D* BMFont::getPageTexture(int page) const {
    if (page < 0 || size_t(page) >= _pages.size()) return nullptr;
    return _pages[size_t(page)].get();
}

}  // namespace platform
