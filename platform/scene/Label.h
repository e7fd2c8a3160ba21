#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/scene/BMFont.h"
#include "platform/scene/BMFontLayout.h"
#include "platform/scene/Node.h"

namespace platform {

// Text in a bitmap font (AngelCode BMFont, text format). The content size is the laid-out text
// box: the widest line by lineHeight times the lines; the anchor defaults to the middle.
// Opacity and colour cascade by default, to the glyphs and to any children.
//
// The glyphs are drawn as quads straight from the label (one font pixel is one point), page by
// page, so that all glyphs of one page batch into one draw call. Characters the font lacks
// are skipped. See layoutBMFontText for the layout rules.
class Label : public Node {
public:
    // Null when the font cannot be loaded (missing, malformed, a page picture missing).
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, float maxLineWidth = 0);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                        float maxLineWidth);

    // UTF-8; lays the text out again at once (the content size follows).
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }
    // Wraps lines at spaces to stay within this width; 0 for no wrapping.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // Switches font; false (and the label unchanged) when the new one cannot be loaded.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return _fntFile; }
    BMFont* getFont() const { return _font.get(); }

    int getLineCount() const { return _layout.lineCount(); }
    float getLineHeight() const;

    // The drawn glyphs in letter order (characters without a picture, like the space, are not
    // among them): rectangle in the label's own space, character and page.
    size_t getGlyphCount() const { return _quads.size(); }
    Rect getGlyphRect(size_t index) const;
    uint32_t getGlyphCodepoint(size_t index) const;
    int getGlyphPage(size_t index) const;

    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    BlendFunc getBlendFunc() const { return _blend; }

    void draw(Renderer& renderer, const Transform& transform, uint32_t flags) override;

public:
    Label() = default;

private:
    void relayout();

    struct Quad {
        float x0, y0, x1, y1;  // in the label's space
        float u0, v0, u1, v1;
        uint32_t id;
        int page;
    };

    RefPtr<BMFont> _font;
    std::string _fntFile;
    std::string _text;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    float _maxLineWidth = 0;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    BMFontTextLayout _layout;
    std::vector<Quad> _quads;           // letter order
    std::vector<uint32_t> _drawOrder;   // quad indices, page by page
    std::vector<uint32_t> _pageFirst;   // where each page starts in _drawOrder (one more entry)
    std::vector<uint32_t> _pageCursor;  // scratch of the sort
};

}  // namespace platform
