/*
 * Draws the pictures found under a data folder into one tall image and saves it as a PNG.
 * writeContactSheet first gathers sections of items, each item a rectangle inside a decoded image,
 * then adds up the height they need, and only then creates the Canvas and draws. Writer sets the
 * titles and labels from a bitmap font and hands its glyphs to the same Canvas, which turns y-down
 * layout coordinates into the rasteriser's y-up ones. The items only point at the decoded images,
 * so those stay alive until drawing ends. The measuring pass and the drawing pass must step
 * through rows in the same way, or the last rows fall off the image.
 */
#include "tools/contact-sheet/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <string_view>
#include <vector>

#include "game/GameFiles.h"
#include "platform/base/FileUtils.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/SoftwareRasterizer.h"
#include "platform/scene/BMFont.h"
#include "platform/scene/BMFontLayout.h"
#include "tools/datacheck/FrameList.h"

namespace zvtools {

namespace fs = std::filesystem;
using platform::Color4B;
using platform::Image;

namespace {

// All four are in pixels of the finished image except kLabelLines, which counts the lines a name
// may wrap to. The size line under the name comes on top of that, so the label height is worked
// out from kLabelLines + 1.
constexpr int kMargin = 12;
constexpr int kGap = 12;
constexpr int kHeaderHeight = 34;
constexpr int kLabelLines = 3;

const Color4B kBackground{24, 28, 46, 255};
const Color4B kCheckerA{70, 74, 92, 255};
const Color4B kCheckerB{86, 90, 108, 255};
const Color4B kTitle{53, 208, 255, 255};
const Color4B kName{240, 234, 216, 255};
const Color4B kSize{150, 158, 184, 255};

// A picture to show: a region of a decoded image.
struct Item {
    std::string name;
    // Not owned: it points at an element of the deque in writeContactSheet, which has to outlive
    // the item.
    const Image* image = nullptr;
    // The region in pixels of the image, with y counted down from its first row; a loose picture
    // uses 0, 0 and its full size.
    int x = 0, y = 0, width = 0, height = 0;
};

// A heading with the cells under it. A sheet without frames gives a section with no items, which
// still takes up its heading.
struct Section {
    std::string title;
    std::vector<Item> items;
};

// False for an unreadable or empty file, for bytes that do not decode and for a decoded image that
// is not valid. The callers then skip the picture and go on.
bool loadPicture(const std::string& path, Image& out) {
    const std::vector<unsigned char> bytes = platform::FileUtils::getInstance().getDataFromFile(path);
    return !bytes.empty() && platform::decodeImage(bytes.data(), bytes.size(), out) && out.valid();
}

// Area-averaged downscale of a region (premultiplied while averaging, so edges do not darken).
Image scaledRegion(const Image& src, int rx, int ry, int rw, int rh, int tw, int th) {
    // Starts as fully transparent black, so target pixels that are left alone below stay
    // invisible.
    Image out;
    out.width = tw;
    out.height = th;
    out.rgba.assign(size_t(tw) * th * 4, 0);
    // Source pixels per target pixel. Three rows scaled to two give sy = 1.5: target row 0
    // averages source row 0, and target row 1 averages rows 1 and 2.
    const double sx = double(rw) / tw, sy = double(rh) / th;
    for (int ty = 0; ty < th; ++ty) {
        const int y0 = ry + int(std::floor(ty * sy));
        // Each range ends where the next one begins, so no source row counts twice when scaling
        // down. The max keeps at least one row in the range even if both ends round to the same
        // number.
        const int y1 = std::max(y0 + 1, ry + int(std::floor((ty + 1) * sy)));
        for (int tx = 0; tx < tw; ++tx) {
            const int x0 = rx + int(std::floor(tx * sx));
            const int x1 = std::max(x0 + 1, rx + int(std::floor((tx + 1) * sx)));
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int y = y0; y < y1; ++y) {
                // A frame may reach past its picture. Those pixels are left out of the sums and of
                // n, so they neither read outside the buffer nor dilute the average.
                if (y < 0 || y >= src.height) continue;
                for (int x = x0; x < x1; ++x) {
                    if (x < 0 || x >= src.width) continue;
                    const uint8_t* p = &src.rgba[(size_t(y) * src.width + x) * 4];
                    const double alpha = p[3] / 255.0;
                    r += p[0] * alpha;
                    g += p[1] * alpha;
                    b += p[2] * alpha;
                    a += alpha;
                    ++n;
                }
            }
            uint8_t* q = &out.rgba[(size_t(ty) * tw + tx) * 4];
            // Nothing to average, or only transparent pixels: the target stays as it was cleared,
            // and the division by a is avoided.
            if (n == 0 || a <= 0) continue;
            // Dividing by the summed alpha turns the colour back to non-premultiplied, which is
            // what Canvas::quad blends with. One opaque red pixel and one transparent pixel give r
            // = 255, a = 1, n = 2: still full red, with alpha 128.
            q[0] = uint8_t(std::lround(r / a));
            q[1] = uint8_t(std::lround(g / a));
            q[2] = uint8_t(std::lround(b / a));
            q[3] = uint8_t(std::lround(255.0 * a / n));
        }
    }
    return out;
}

Image checkerboard(int w, int h) {
    Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Squares of 8 pixels: (0, 0) sums to 0 and takes kCheckerB, (8, 0) sums to 1 and
            // takes kCheckerA, and (8, 8) is back at kCheckerB.
            const Color4B c = ((x / 8 + y / 8) % 2) ? kCheckerA : kCheckerB;
            uint8_t* q = &out.rgba[(size_t(y) * w + x) * 4];
            q[0] = c.r;
            q[1] = c.g;
            q[2] = c.b;
            q[3] = 255;
        }
    }
    return out;
}

// Draws on the rasteriser in pixel coordinates with y down, as the layout thinks.
class Canvas {
public:
    // The frame opened here stays open until finish(), so everything drawn in between lands in one
    // image.
    Canvas(int width, int height) : _device(width, height), _height(height) {
        _device.setProjection(1, 1, 0, 0);
        _device.beginFrame(kBackground);
    }

    void quad(const platform::Texture2D* texture, float x, float y, float w, float h, Color4B color,
              float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
        // Flips y against the canvas height. On a canvas 400 high, a quad at y = 12 with h = 136
        // spans 388 down to 252. The top corners get v0, so the first row of the texture ends up
        // on top.
        const float top = float(_height) - y, bottom = float(_height) - (y + h);
        const platform::Vertex v[4] = {
            {{x, bottom}, color, u0, v1},
            {{x + w, bottom}, color, u1, v1},
            {{x + w, top}, color, u1, v0},
            {{x, top}, color, u0, v0},
        };
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
        _device.drawTriangles(texture, platform::BlendFunc::ALPHA_NON_PREMULTIPLIED, v, 4, indices, 6);
    }

    void image(const Image& picture, float x, float y) {
        // The RefPtr must hold the texture before the pool is cleared. After that it is the holder
        // that counts, so the texture can go at the end of this call and a large sheet does not
        // pile up one texture per cell.
        platform::RefPtr<platform::Texture2D> texture = platform::Texture2D::createWithImage(picture);
        platform::AutoreleasePool::getInstance().clear();
        if (texture)
            quad(texture.get(), x, y, float(picture.width), float(picture.height), {255, 255, 255, 255});
    }

    // Ends the frame, so all drawing has to be done by now. The reference leads into the
    // rasteriser's own image and is good only while the Canvas lives.
    const Image& finish() {
        _device.endFrame();
        return _device.getImage();
    }

private:
    platform::SoftwareRasterizer _device;
    int _height;
};

// Lays text out with one borrowed font. _layout is scratch space that width() and line() both
// overwrite, so nothing may rely on it across calls.
class Writer {
public:
    Writer(const platform::BMFont* font, float scale) : _font(font), _scale(scale) {}

    // Measured at the writer's own scale, not at a scale passed to line().
    float width(std::string_view text) {
        platform::layoutBMFontText(_font->getData(), text, platform::TextHAlignment::LEFT, 0, _layout);
        return _layout.width * _scale;
    }
    float lineHeight() const { return float(_font->getData().lineHeight) * _scale; }

    // One line, centred on cx when asked, its top at y.
    void line(Canvas& canvas, std::string_view text, float x, float y, Color4B color, bool centred,
              float scale = 0) {
        // Zero, the default, means the writer's own scale; section titles pass a larger one.
        const float s = scale > 0 ? scale : _scale;
        platform::layoutBMFontText(_font->getData(), text, platform::TextHAlignment::LEFT, 0, _layout);
        const float left = centred ? x - _layout.width * s * 0.5f : x;
        // Glyph positions in the layout count upwards from the bottom of the text box, so the
        // bottom edge is found first and heights are subtracted from it.
        const float boxBottom = y + _layout.height * s;  // y down
        for (const platform::BMFontGlyphPlacement& g : _layout.glyphs) {
            const platform::Texture2D* page = _font->getPageTexture(g.glyph->page);
            // Glyphs without an area, such as a space may be, have nothing to draw; the layout has
            // already placed the glyphs after them.
            if (!page || g.glyph->width <= 0 || g.glyph->height <= 0) continue;
            const float pw = float(page->getPixelsWide()), ph = float(page->getPixelsHigh());
            const float gx = left + g.x * s;
            // The top edge of the glyph. With y = 100, a layout 30 high and s = 0.5, boxBottom is
            // 115; a glyph at g.y = 6 that is 18 high starts at 115 - 24 * 0.5 = 103.
            const float gy = boxBottom - (g.y + g.glyph->height) * s;
            // The glyph's pixel rectangle divided by the page size gives the texture coordinates
            // from 0 to 1.
            canvas.quad(page, gx, gy, g.glyph->width * s, g.glyph->height * s, color, g.glyph->x / pw,
                        g.glyph->y / ph, (g.glyph->x + g.glyph->width) / pw,
                        (g.glyph->y + g.glyph->height) / ph);
        }
    }

    // A file name broken after underscores into lines that fit, at most `maxLines` of them.
    std::vector<std::string> wrap(const std::string& name, float maxWidth, int maxLines) {
        // Splits after each underscore and keeps it with the part before: "rock_big_01.png"
        // becomes "rock_", "big_" and "01.png". The parts are then joined greedily for as long as
        // the line fits.
        std::vector<std::string> tokens;
        std::string token;
        for (char c : name) {
            token += c;
            if (c == '_') {
                tokens.push_back(token);
                token.clear();
            }
        }
        if (!token.empty()) tokens.push_back(token);
        std::vector<std::string> lines;
        std::string current;
        for (const std::string& t : tokens) {
            // The check for an empty line lets a part that is wider than maxWidth stand on a line
            // of its own, where it overflows, instead of pushing an empty line first.
            if (!current.empty() && width(current + t) > maxWidth) {
                lines.push_back(current);
                current.clear();
            }
            current += t;
        }
        if (!current.empty()) lines.push_back(current);
        // The lines past the limit are dropped and the dots mark the cut; they are added without
        // measuring again. maxLines must be at least 1, since back() needs a line.
        if (int(lines.size()) > maxLines) {
            lines.resize(size_t(maxLines));
            lines.back() += "...";
        }
        return lines;
    }

private:
    const platform::BMFont* _font;
    float _scale;
    platform::BMFontTextLayout _layout;
};

// Full paths of the files directly in dir, not in its subfolders. The extension includes the dot
// and is compared exactly. A missing folder gives an empty list.
std::vector<std::string> filesIn(const fs::path& dir, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            out.push_back(entry.path().string());
    }
    // Directory iteration has no fixed order; sorting gives the same sheet on each run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

bool writeContactSheet(const std::string& dataFolder, const std::string& outPath,
                       const ContactSheetOptions& options, ContactSheetSummary& summary, std::string& error) {
    std::error_code absoluteError;
    const std::string dataDir = fs::absolute(dataFolder, absoluteError).lexically_normal().string();
    namespace files = ZENTOVALE::files;
    platform::FileUtils& fileUtils = platform::FileUtils::getInstance();
    // The FileUtils instance is shared, and these settings stay in place after the return. They
    // must come before the font is loaded, because options.font is a bare name looked up on the
    // search paths.
    fileUtils.setDataRoot(dataDir);
    fileUtils.setSearchPaths(
        std::vector<std::string>(std::begin(files::SEARCH_PATHS), std::end(files::SEARCH_PATHS)));

    const platform::BMFont* font = platform::BMFont::getOrLoad(options.font);
    if (!font) {
        error = "the font " + options.font + " is missing from " + dataDir;
        return false;
    }

    const fs::path images = fs::path(dataDir) / "resources/images-sd";
    std::deque<Image> decoded;  // stable addresses for the items
    std::vector<Section> sections;

    // Sheets first, so their pictures are not also shown whole among the files.
    std::vector<Section> sheetSections;
    // Canonical paths, so that a picture reached by a differently written path still compares
    // equal further down.
    std::vector<std::string> sheetPictures;
    for (const fs::path& dir : {images, images / "spritesheets"}) {
        for (const std::string& plist : filesIn(dir, ".plist")) {
            std::vector<SheetFrame> frames;
            std::string texture, why;
            // A plist that is not a frame list is passed over here, without an error.
            if (!readFrameList(plist, frames, texture, why)) continue;
            // A list that names no texture is paired with the picture of the same base name:
            // "hero.plist" goes with "hero.png".
            if (texture.empty()) texture = fs::path(plist).stem().string() + ".png";
            const std::string picture = (fs::path(plist).parent_path() / texture).string();
            Image sheet;
            if (!loadPicture(picture, sheet)) continue;
            sheetPictures.push_back(fs::weakly_canonical(picture).string());
            // Moved into the deque before any item is made, as the items keep the address of the
            // stored image.
            decoded.push_back(std::move(sheet));
            const Image& image = decoded.back();
            Section section{"sheet " + fs::path(plist).stem().string() + "  (" + std::to_string(image.width) +
                                " x " + std::to_string(image.height) + ", " + std::to_string(frames.size()) +
                                " frames)",
                            {}};
            for (const SheetFrame& f : frames) {
                // A rotated frame lies on its side in the sheet, so its region there has the sides
                // swapped: a frame of 40 x 60 covers 60 x 40. It is shown, and its size given, as
                // it lies.
                const int w = int(std::lround(f.rotated ? f.height : f.width));
                const int h = int(std::lround(f.rotated ? f.width : f.height));
                section.items.push_back({f.name, &image, int(std::lround(f.x)), int(std::lround(f.y)), w, h});
            }
            sheetSections.push_back(std::move(section));
        }
    }

    Section loose{"picture files (images-sd)", {}};
    for (const std::string& path : filesIn(images, ".png")) {
        if (std::count(sheetPictures.begin(), sheetPictures.end(), fs::weakly_canonical(path).string()))
            continue;
        Image picture;
        if (!loadPicture(path, picture)) continue;
        decoded.push_back(std::move(picture));
        const Image& image = decoded.back();
        loose.items.push_back({fs::path(path).filename().string(), &image, 0, 0, image.width, image.height});
    }
    if (!loose.items.empty()) sections.push_back(std::move(loose));
    for (Section& s : sheetSections)
        sections.push_back(std::move(s));

    Section pages{"font pages (fonts-hd)", {}};
    for (const std::string& path : filesIn(fs::path(dataDir) / "resources/fonts-hd", ".png")) {
        Image picture;
        if (!loadPicture(path, picture)) continue;
        decoded.push_back(std::move(picture));
        const Image& image = decoded.back();
        pages.items.push_back({fs::path(path).filename().string(), &image, 0, 0, image.width, image.height});
    }
    if (!pages.items.empty()) sections.push_back(std::move(pages));

    int count = 0;
    for (const Section& s : sections)
        count += int(s.items.size());
    // Stops before a canvas is made, so no file is written for a folder without pictures.
    if (count == 0) {
        error = "no pictures under " + images.string();
        return false;
    }

    // Layout.
    Writer writer(font, options.textScale);
    // Room for the wrapped name and the size line. The 4 extra pixels cover the gap of 3 between
    // the picture area and the first line of text.
    const int labelHeight = int(std::ceil(writer.lineHeight() * (kLabelLines + 1))) + 4;
    const int cellW = options.cellWidth, cellH = options.pictureHeight + labelHeight;
    // Zero or a negative number would break the divisions below, so it becomes one column.
    const int columns = std::max(1, options.columns);
    // The defaults give 24 + 10 * 180 + 9 * 12 = 1932 pixels.
    const int width = kMargin * 2 + columns * cellW + (columns - 1) * kGap;
    int height = kMargin;
    for (const Section& s : sections) {
        // Rounds up: 23 items in 10 columns make (23 + 9) / 10 = 3 rows.
        const int rows = (int(s.items.size()) + columns - 1) / columns;
        height += kHeaderHeight + rows * (cellH + kGap);
    }
    height += kMargin;

    Canvas canvas(width, height);
    // One cell background, drawn again for each item.
    const Image checker = checkerboard(cellW, options.pictureHeight);
    platform::RefPtr<platform::Texture2D> checkerTexture = platform::Texture2D::createWithImage(checker);
    platform::AutoreleasePool::getInstance().clear();

    int y = kMargin;
    for (const Section& section : sections) {
        writer.line(canvas, section.title, float(kMargin), float(y + 4), kTitle, false,
                    options.textScale * 1.2f);
        y += kHeaderHeight;
        for (size_t i = 0; i < section.items.size(); ++i) {
            const Item& item = section.items[i];
            const int column = int(i) % columns;
            // Steps down at the start of each row but the first. The step past the last row is
            // made after the loop, which brings y to the sum used for the height.
            if (i > 0 && column == 0) y += cellH + kGap;
            const int x = kMargin + column * (cellW + kGap);
            canvas.quad(checkerTexture.get(), float(x), float(y), float(cellW), float(options.pictureHeight),
                        {255, 255, 255, 255});

            // Scaled down to fit, never up: small pictures keep their true size.
            const double fit = std::min({1.0, double(cellW - 4) / std::max(1, item.width),
                                         double(options.pictureHeight - 4) / std::max(1, item.height)});
            // Thin pictures keep at least one pixel: a strip of 1000 x 2 scales by 0.176, and its
            // height would otherwise round to 0.
            const int tw = std::max(1, int(std::lround(item.width * fit)));
            const int th = std::max(1, int(std::lround(item.height * fit)));
            // An empty region has nothing to scale; its cell still shows the background, the name
            // and the size.
            if (item.width > 0 && item.height > 0) {
                const Image picture =
                    scaledRegion(*item.image, item.x, item.y, item.width, item.height, tw, th);
                canvas.image(picture, float(x + (cellW - tw) / 2),
                             float(y + (options.pictureHeight - th) / 2));
            }

            float ty = float(y + options.pictureHeight + 3);
            for (const std::string& text : writer.wrap(item.name, float(cellW), kLabelLines)) {
                writer.line(canvas, text, float(x + cellW / 2), ty, kName, true);
                ty += writer.lineHeight();
            }
            // Follows directly on the last line of the name, so it sits higher under short names.
            writer.line(canvas, std::to_string(item.width) + " x " + std::to_string(item.height),
                        float(x + cellW / 2), ty, kSize, true);
        }
        const int rows = (int(section.items.size()) + columns - 1) / columns;
        if (rows > 0) y += cellH + kGap;
    }

    // A failure to create the folder is not reported by itself; it shows up as savePng failing.
    std::error_code ec;
    if (fs::path(outPath).has_parent_path()) fs::create_directories(fs::path(outPath).parent_path(), ec);
    if (!platform::savePng(canvas.finish(), outPath)) {
        error = "could not write " + outPath;
        return false;
    }
    // Filled in only on success; the error returns above leave the summary as the caller passed
    // it.
    summary.pictures = count;
    summary.width = width;
    summary.height = height;
    return true;
}

}  // namespace zvtools
