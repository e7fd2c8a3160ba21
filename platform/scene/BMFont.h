#pragma once

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/formats/BMFontData.h"
#include "platform/render/Texture2D.h"

namespace platform {

// A bitmap font ready to draw: the parsed .fnt and one texture per page. Loaded once per full
// path and kept until purgeCache.
//
// The .fnt is found through FileUtils. A page picture is looked for beside the .fnt first, then
// by its name through the search paths. Glyphs whose rectangle lies outside their page's picture
// are dropped.
class BMFont : public Ref {
public:
    // The cached font, loading it on first use; null when the file is missing, malformed or a
    // page picture cannot be loaded (nothing is cached then).
    static BMFont* getOrLoad(const std::string& fntFile);
    // Drops every cached font (labels keep theirs alive until they let go).
    static void purgeCache();
    static size_t getCachedCount();

    const BMFontData& getData() const { return _data; }
    const std::string& getFullPath() const { return _fullPath; }
    // Null for an id the file skipped.
    Texture2D* getPageTexture(int page) const;
    size_t getPageCount() const { return _pages.size(); }

private:
    BMFont() = default;
    BMFontData _data;
    std::string _fullPath;
    std::vector<RefPtr<Texture2D>> _pages;
};

}  // namespace platform
