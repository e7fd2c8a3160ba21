/*
 * Keeps a text as ready-made quads, so that drawing only transforms and submits them. A setter
 * that really changes the text, alignment, width or font ends in relayout, which runs the layout,
 * adds texture coordinates and groups the quads by page. The quads stay in letter order for the
 * index-based getters; a separate index list holds the drawing order, and both are rebuilt
 * together.
 */
#include "platform/scene/Label.h"

namespace platform {

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               float maxLineWidth) {
    auto* label = new Label();
    if (label->initWithBMFont(fntFile, text, alignment, maxLineWidth)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                           float maxLineWidth) {
    if (!Node::init()) return false;
    // Loading comes before the fields are filled, so a failed load leaves the text and font
    // members as they were.
    BMFont* font = BMFont::getOrLoad(fntFile);
    if (!font) return false;
    _font = font;
    _fntFile = fntFile;
    _text = text;
    _alignment = alignment;
    _maxLineWidth = maxLineWidth > 0 ? maxLineWidth : 0;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    // Folding negative values and NaN into 0 first means that going from 0 to -5 counts as no
    // change and skips the relayout.
    width = width > 0 ? width : 0;
    if (width == _maxLineWidth) return;
    _maxLineWidth = width;
    relayout();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    BMFont* font = BMFont::getOrLoad(fntFile);
    if (!font) return false;
    _fntFile = fntFile;
    // Another path may yield the font object already in use; then only the stored path changes and
    // the quads stay valid.
    if (font != _font.get()) {
        _font = font;
        relayout();
    }
    return true;
}

float Label::getLineHeight() const {
    return _font ? static_cast<float>(_font->getData().lineHeight) : 0.f;
}

Rect Label::getGlyphRect(size_t index) const {
    if (index >= _quads.size()) return Rect();
    const Quad& q = _quads[index];
    return Rect(q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0);
}

uint32_t Label::getGlyphCodepoint(size_t index) const {
    return index < _quads.size() ? _quads[index].id : 0;
}

int Label::getGlyphPage(size_t index) const {
    // An index past the end gives -1, because 0 is a real page.
    return index < _quads.size() ? _quads[index].page : -1;
}

// Must run after any change to the layout inputs. Without a font it leaves no quads and an empty
// content size.
void Label::relayout() {
    _quads.clear();
    _drawOrder.clear();
    _pageFirst.clear();
    if (!_font) {
        setContentSize(Size());
        return;
    }
    const BMFontData& data = _font->getData();
    layoutBMFontText(data, _text, _alignment, _maxLineWidth, _layout);

    const size_t pageCount = _font->getPageCount();
    // Counts go one slot above their page, so that the running sum below turns them into start
    // positions, with the total in the last entry.
    _pageFirst.assign(pageCount + 1, 0);
    _quads.reserve(_layout.glyphs.size());
    // Relies on each glyph's page being from 0 to pageCount - 1, since it indexes the counters
    // directly.
    for (const BMFontGlyphPlacement& p : _layout.glyphs) {
        const BMFontChar& g = *p.glyph;
        const Texture2D* texture = _font->getPageTexture(g.page);
        const float texW = static_cast<float>(texture->getPixelsWide());
        const float texH = static_cast<float>(texture->getPixelsHigh());
        Quad q;
        q.x0 = p.x;
        q.y0 = p.y;
        q.x1 = p.x + static_cast<float>(g.width);
        q.y1 = p.y + static_cast<float>(g.height);
        q.u0 = static_cast<float>(g.x) / texW;
        q.v0 = static_cast<float>(g.y) / texH;
        q.u1 = static_cast<float>(g.x + g.width) / texW;
        q.v1 = static_cast<float>(g.y + g.height) / texH;
        q.id = g.id;
        q.page = g.page;
        _quads.push_back(q);
        ++_pageFirst[size_t(g.page) + 1];
    }
    // Counting sort by page, keeping letter order within a page.
    for (size_t p = 1; p <= pageCount; ++p)
        _pageFirst[p] += _pageFirst[p - 1];
    // For three glyphs on pages 1, 0, 1 the counters {0, 1, 2} have become {0, 1, 3}, and the
    // order comes out as {1, 0, 2}.
    _drawOrder.resize(_quads.size());
    std::vector<uint32_t>& fill = _pageCursor;
    // The cursors advance while filling, so they are a copy: draw still needs the untouched
    // starts.
    fill.assign(_pageFirst.begin(), _pageFirst.end() - 1);
    for (size_t i = 0; i < _quads.size(); ++i)
        _drawOrder[fill[size_t(_quads[i].page)]++] = static_cast<uint32_t>(i);

    setContentSize(Size(_layout.width, _layout.height));
}

void Label::draw(Renderer& renderer, const Transform& transform, uint32_t /*flags*/) {
    // Quads exist only when a font was set, so passing this test also makes _font usable below.
    if (_quads.empty()) return;
    const Color4B color{getDisplayedColor(), getDisplayedOpacity()};
    for (size_t page = 0; page + 1 < _pageFirst.size(); ++page) {
        const Texture2D* texture = _font->getPageTexture(static_cast<int>(page));
        for (uint32_t k = _pageFirst[page]; k < _pageFirst[page + 1]; ++k) {
            const Quad& q = _quads[_drawOrder[k]];
            // Picture rows count downwards while y counts upwards, hence the upper corners (y1)
            // take v0 and the lower ones v1.
            const Vertex quad[4] = {{transform.apply({q.x0, q.y1}), color, q.u0, q.v0},
                                    {transform.apply({q.x0, q.y0}), color, q.u0, q.v1},
                                    {transform.apply({q.x1, q.y1}), color, q.u1, q.v0},
                                    {transform.apply({q.x1, q.y0}), color, q.u1, q.v1}};
            renderer.addQuad(_globalZOrder, texture, _blend, quad);
        }
    }
}

}  // namespace platform
