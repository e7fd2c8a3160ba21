#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/formats/BMFontData.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/BMFont.h"

using namespace platform;

namespace {

const std::string kFonts = std::string(ZV_TEST_DATA_DIR) + "/fonts/";

TEST(BMFontParseTest, ReadsEveryLineOfAFontFile) {
    BMFontData font;
    std::string error;
    ASSERT_TRUE(parseBMFont(FileUtils::getInstance().getStringFromFile(kFonts + "layout.fnt"), font, &error))
        << error;
    EXPECT_EQ(font.face, "Layout Test");
    EXPECT_EQ(font.size, 16);
    EXPECT_EQ(font.lineHeight, 16);
    EXPECT_EQ(font.base, 12);
    EXPECT_EQ(font.scaleW, 64);
    EXPECT_EQ(font.scaleH, 32);
    ASSERT_EQ(font.pages, std::vector<std::string>{"layout.png"});
    ASSERT_EQ(font.chars.size(), 6u);

    const BMFontChar* v = font.findChar('V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->x, 20);
    EXPECT_EQ(v->y, 0);
    EXPECT_EQ(v->width, 8);
    EXPECT_EQ(v->height, 10);
    EXPECT_EQ(v->xoffset, -1);
    EXPECT_EQ(v->yoffset, 2);
    EXPECT_EQ(v->xadvance, 9);
    EXPECT_EQ(v->page, 0);
    // Ids past the direct table go through the sorted search.
    ASSERT_NE(font.findChar(0x20AC), nullptr);
    EXPECT_EQ(font.findChar(0x20AC)->x, 40);
    // C is absent from the direct table and 0x20AD lies just past a glyph that exists, so a miss
    // is tried on both lookup paths.
    EXPECT_EQ(font.findChar('C'), nullptr);
    EXPECT_EQ(font.findChar(0x20AD), nullptr);

    EXPECT_EQ(font.kerning('A', 'V'), -2);
    EXPECT_EQ(font.kerning('V', 'A'), 0);  // pairs are ordered
    EXPECT_EQ(font.kerning(0x20AC, 'A'), 3);
    EXPECT_EQ(font.kerning('A', 'A'), 0);
}

// Each case is a whole file; `check` looks at what was kept.
struct ParseCase {
    const char* name;
    std::string text;
    bool loads;
    std::function<void(const BMFontData&)> check;
};

// The smallest usable start of a file: one named page, declared as 32 x 32, which sets the limits
// the rectangle cases test against.
const std::string kHead =
    "common lineHeight=10 base=8 scaleW=32 scaleH=32 pages=1\npage id=0 file=\"p.png\"\n";

std::vector<ParseCase> parseCases() {
    // n is captured by value, so the returned check stays valid after this function has ended.
    auto charCount = [](size_t n) { return [n](const BMFontData& f) { EXPECT_EQ(f.chars.size(), n); }; };
    // The first cases cannot be used at all, as they are binary or lack a positive line height or
    // a page file; the rest load and lose just their bad lines. Some numbers would look valid if
    // mishandled: id 1114112 is 0x110000, one past the last Unicode code point, and width
    // 4294967300 is 2^32 + 4, which would wrap to 4 in 32 bits. Strings with zero bytes are built
    // with an explicit length, since a plain literal would be cut at the first zero.
    return {
        {"empty file", "", false, nullptr},
        {"binary BMFont", std::string("BMF\3\1\0\0\0", 8) + kHead, false, nullptr},
        {"no common line", "page id=0 file=\"p.png\"\nchar id=65 width=4 height=4\n", false, nullptr},
        {"zero line height", "common lineHeight=0\npage id=0 file=\"p.png\"\n", false, nullptr},
        {"negative line height", "common lineHeight=-12\npage id=0 file=\"p.png\"\n", false, nullptr},
        {"line height not a number", "common lineHeight=ten\npage id=0 file=\"p.png\"\n", false, nullptr},
        {"no page", "common lineHeight=10\nchar id=65 width=4 height=4\n", false, nullptr},
        {"page without a file", "common lineHeight=10\npage id=0\n", false, nullptr},
        {"only garbage", std::string(1000, '='), false, nullptr},
        {"quoted values with spaces",
         "info face=\"Deja Vu  Sans\" size=24\ncommon lineHeight=10\npage id=0 file=\"my page.png\"\n", true,
         [](const BMFontData& f) {
             EXPECT_EQ(f.face, "Deja Vu  Sans");
             EXPECT_EQ(f.pages[0], "my page.png");
         }},
        {"unclosed quote runs to the end of its line",
         "common lineHeight=10\npage id=0 file=\"p q.png\nchar id=65\n", true,
         [](const BMFontData& f) {
             EXPECT_EQ(f.pages[0], "p q.png");
             EXPECT_EQ(f.chars.size(), 1u);
         }},
        {"CRLF line ends", "common lineHeight=10\r\npage id=0 file=p.png\r\nchar id=65 width=4 height=4\r\n",
         true,
         [](const BMFontData& f) {
             // The carriage return must not become part of an unquoted name or spoil the number at
             // the end of a line.
             EXPECT_EQ(f.pages[0], "p.png");
             ASSERT_EQ(f.chars.size(), 1u);
             EXPECT_EQ(f.chars[0].height, 4);
         }},
        {"missing fields default to zero", kHead + "char id=65\n", true,
         [](const BMFontData& f) {
             ASSERT_EQ(f.chars.size(), 1u);
             EXPECT_EQ(f.chars[0].width, 0);
             EXPECT_EQ(f.chars[0].xadvance, 0);
         }},
        {"char without id", kHead + "char x=1 y=1 width=4 height=4\n", true, charCount(0)},
        {"ids out of range",
         kHead + "char id=1114112\nchar id=-1\nchar id=99999999999999999999\nchar id=65\n", true,
         charCount(1)},
        {"negative and overflowing sizes",
         kHead + "char id=65 width=-4\nchar id=66 height=-1\nchar id=67 width=4294967300\n", true,
         charCount(0)},
        {"numbers with junk",
         kHead + "char id=65 width=4px\nchar id=66 x=0x10\nchar id=67 width=\nchar id=68 width=+4\n", true,
         [](const BMFontData& f) {
             // Only the +4 line is accepted: a unit suffix, a hex number and an empty value each
             // make the parser drop the whole char line.
             ASSERT_EQ(f.chars.size(), 1u);
             EXPECT_EQ(f.chars[0].id, 68u);
         }},
        {"char on a page that does not exist",
         kHead + "char id=65 page=1\nchar id=66 page=-1\nchar id=67 page=99999\n", true, charCount(0)},
        {"rectangle outside the declared page",
         kHead + "char id=65 x=30 width=3\nchar id=66 y=29 height=4\nchar id=67 x=28 width=4\n", true,
         [](const BMFontData& f) {
             // Reaching the edge is allowed, crossing it is not: 28 + 4 = 32 fits the 32-pixel
             // page, while 30 + 3 and 29 + 4 both give 33.
             ASSERT_EQ(f.chars.size(), 1u);
             EXPECT_EQ(f.chars[0].id, 67u);
         }},
        {"page ids out of range",
         "common lineHeight=10 pages=1\npage id=0 file=a.png\npage id=1 file=b.png\npage id=300 "
         "file=c.png\npage id=-1 file=d.png\n",
         true, [](const BMFontData& f) { EXPECT_EQ(f.pages, std::vector<std::string>{"a.png"}); }},
        {"a gap in the page ids",
         "common lineHeight=10\npage id=2 file=c.png\nchar id=65 page=2\nchar id=66 page=0\n", true,
         [](const BMFontData& f) {
             // Pages are indexed by id, so id 2 alone makes three slots with 0 and 1 empty. The
             // char on page 0 is dropped because that slot has no file.
             EXPECT_EQ(f.pages.size(), 3u);
             ASSERT_EQ(f.chars.size(), 1u);
             EXPECT_EQ(f.chars[0].page, 2);
         }},
        {"huge counts are not trusted",
         "chars count=2147483647\nkernings count=999999999999\n" + kHead + "char id=65\n", true,
         charCount(1)},
        {"repeated ids keep the first", kHead + "char id=65 xadvance=3\nchar id=65 xadvance=9\n", true,
         [](const BMFontData& f) {
             ASSERT_EQ(f.chars.size(), 1u);
             EXPECT_EQ(f.chars[0].xadvance, 3);
         }},
        {"second common line ignored", kHead + "common lineHeight=99\n", true,
         [](const BMFontData& f) { EXPECT_EQ(f.lineHeight, 10); }},
        {"malformed kernings dropped",
         kHead +
             "kerning first=65 second=86 amount=-2\nkerning first=65 second=66\nkerning first=65 amount=1\n"
             "kerning first=65 second=67 amount=0\nkerning first=-3 second=66 amount=1\nkerning first=65 "
             "second=86 amount=5\n",
         true,
         [](const BMFontData& f) {
             // Of six lines one is kept. The others lack an amount or a second id, have a zero
             // amount or a negative id, or repeat a pair, where the first amount, -2, wins over 5.
             ASSERT_EQ(f.kernings.size(), 1u);
             EXPECT_EQ(f.kerning('A', 'V'), -2);
         }},
        {"zero bytes and very long lines",
         kHead + std::string("char id=65 \0width=4\n", 21) + "char " + std::string(100000, 'x') +
             "\nchar id=66 " +
             [] {
                 std::string s;
                 for (int i = 0; i < 500; ++i)
                     s += "k" + std::to_string(i) + "=1 ";
                 return s;
             }() +
             "\n",
         true, [](const BMFontData& f) { EXPECT_EQ(f.chars.size(), 2u); }},
        {"truncated in the middle of a value", kHead + "char id=65 width=4 height=4\nchar id=66 width=\"4",
         true,
         [](const BMFontData& f) {
             ASSERT_EQ(f.chars.size(), 2u);
             EXPECT_EQ(f.chars[1].width, 4);
         }},
        {"truncated after a key", kHead + "char id=65 width", true, charCount(1)},
    };
}

TEST(BMFontParseTest, MalformedFilesLoadEmptyOrFailWithoutCrashing) {
    for (const ParseCase& c : parseCases()) {
        SCOPED_TRACE(c.name);
        BMFontData font;
        std::string error;
        EXPECT_EQ(parseBMFont(c.text, font, &error), c.loads) << error;
        if (!c.loads) {
            // A refusal must explain itself and leave nothing half filled, even when the text also
            // holds good page or char lines.
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(font.chars.empty());
            EXPECT_TRUE(font.pages.empty());
        } else if (c.check) {
            c.check(font);
        }
        // Whatever was kept must be safe to look up.
        for (const BMFontChar& ch : font.chars) {
            // The address is compared, not just the id, so findChar must return this very entry; a
            // duplicate id left in the list would fail here for one of the two.
            EXPECT_EQ(font.findChar(ch.id), &ch);
            ASSERT_LT(size_t(ch.page), font.pages.size());
            EXPECT_FALSE(font.pages[size_t(ch.page)].empty());
        }
    }
}

class BMFontLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        BMFont::purgeCache();
        _searchPaths = FileUtils::getInstance().getSearchPaths();
    }
    void TearDown() override {
        FileUtils::getInstance().setSearchPaths(_searchPaths);
        // Fonts are dropped before the textures, and the pool is cleared last to let go of objects
        // that were only waiting there.
        BMFont::purgeCache();
        TextureCache::getInstance().removeAllTextures();
        AutoreleasePool::getInstance().clear();
    }
    std::vector<std::string> _searchPaths;
};

TEST_F(BMFontLoadTest, LoadsOncePerFullPath) {
    BMFont* font = BMFont::getOrLoad(kFonts + "layout.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getFullPath(), kFonts + "layout.fnt");
    ASSERT_EQ(font->getPageCount(), 1u);
    ASSERT_NE(font->getPageTexture(0), nullptr);
    EXPECT_EQ(font->getPageTexture(0)->getPixelsWide(), 64);
    EXPECT_EQ(font->getPageTexture(1), nullptr);
    EXPECT_EQ(font->getPageTexture(-1), nullptr);

    // The same file by a bare name through the search paths is the same font.
    FileUtils::getInstance().addSearchPath(kFonts);
    // Comparing pointers shows that the cache goes by the resolved path, not the name passed in;
    // the count stays at 1.
    EXPECT_EQ(BMFont::getOrLoad("layout.fnt"), font);
    EXPECT_EQ(BMFont::getCachedCount(), 1u);
}

TEST_F(BMFontLoadTest, PagesAreFoundBesideTheFontThenByBareNameThroughTheSearchPaths) {
    // The page picture is not beside this font, so the load fails until kFonts is a search path.
    // The second try succeeds with the same name, which shows that the failure was not remembered.
    EXPECT_EQ(BMFont::getOrLoad(kFonts + "fallback/fallback.fnt"), nullptr);
    FileUtils::getInstance().addSearchPath(kFonts);
    BMFont* font = BMFont::getOrLoad(kFonts + "fallback/fallback.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getPageTexture(0)->getPixelsHigh(), 32);
}

TEST_F(BMFontLoadTest, MissingFilesAndPicturesFailAndAreNotCached) {
    const size_t missingBefore = TextureCache::getInstance().getMissingCount();
    EXPECT_EQ(BMFont::getOrLoad(kFonts + "nothing_here.fnt"), nullptr);
    EXPECT_EQ(BMFont::getOrLoad(""), nullptr);
    EXPECT_EQ(BMFont::getOrLoad(kFonts + "missing_page.fnt"), nullptr);
    EXPECT_GT(TextureCache::getInstance().getMissingCount(), missingBefore);
    // A page that is not a picture.
    const std::string dir = std::string(ZV_BINARY_DIR) + "/bmfont_test/";
    FileUtils::createDirectories(dir);
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("not a picture", dir + "page.png"));
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(
        "common lineHeight=16\npage id=0 file=\"page.png\"\nchar id=65 width=1 height=1\n",
        dir + "not_a_picture.fnt"));
    log::Capture capture;
    EXPECT_EQ(BMFont::getOrLoad(dir + "not_a_picture.fnt"), nullptr);
    EXPECT_TRUE(capture.has({"not_a_picture.fnt", "font page \"page.png\" is not a picture"}))
        << capture.text();
    EXPECT_EQ(BMFont::getCachedCount(), 0u);
}

TEST_F(BMFontLoadTest, GlyphsOutsideTheirPagePictureAreDropped) {
    // No scaleW/scaleH, so only the picture itself (64 x 32) can tell.
    const std::string dir = std::string(ZV_BINARY_DIR) + "/bmfont_test/";
    FileUtils::createDirectories(dir);
    const std::string fnt = dir + "outside.fnt";
    // The page beside the font: a page named by an absolute path would be refused.
    std::filesystem::copy_file(kFonts + "layout.png", dir + "layout.png",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(
        FileUtils::getInstance().writeStringToFile("common lineHeight=16\npage id=0 file=\""
                                                   "layout.png\"\n"
                                                   "char id=65 x=0 y=0 width=8 height=10\n"
                                                   "char id=66 x=60 y=0 width=8 height=10\n"
                                                   "char id=67 x=0 y=30 width=8 height=10\n",
                                                   fnt));
    BMFont* font = BMFont::getOrLoad(fnt);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->getData().findChar('A'), nullptr);
    EXPECT_EQ(font->getData().findChar('B'), nullptr);
    EXPECT_EQ(font->getData().findChar('C'), nullptr);
}

// The font the asset build bakes for the engine's test scene.
TEST_F(BMFontLoadTest, TheBakedTestFontHasItsCharacters) {
    BMFont* font =
        BMFont::getOrLoad(std::string(ZV_GAME_DATA_DIR) + "/resources/fonts-hd/dejavu_sans_24.fnt");
    ASSERT_NE(font, nullptr);
    const BMFontData& data = font->getData();
    EXPECT_EQ(data.face, "DejaVu Sans");
    EXPECT_EQ(data.size, 24);
    EXPECT_GE(data.lineHeight, 24);
    EXPECT_LE(data.lineHeight, 32);
    ASSERT_GE(font->getPageCount(), 1u);
    for (size_t p = 0; p < font->getPageCount(); ++p) {
        ASSERT_NE(font->getPageTexture(int(p)), nullptr);
        EXPECT_EQ(font->getPageTexture(int(p))->getPixelsWide(), data.scaleW);
        EXPECT_EQ(font->getPageTexture(int(p))->getPixelsHigh(), data.scaleH);
    }

    std::vector<uint32_t> expected;
    for (uint32_t c = 32; c <= 126; ++c)
        expected.push_back(c);
    for (uint32_t c : {0xE9u, 0xC9u, 0xE7u, 0xF6u, 0xDFu, 0xF1u, 0x152u, 0x20ACu})
        expected.push_back(c);
    for (uint32_t c : expected) {
        const BMFontChar* g = data.findChar(c);
        ASSERT_NE(g, nullptr) << "U+" << std::hex << c;
        EXPECT_GT(g->xadvance, 0) << c;
        // A space moves the pen but has no picture, so it must have an advance and an empty
        // rectangle, and the ink checks are skipped.
        if (c == ' ') {
            EXPECT_EQ(g->width * g->height, 0);
            continue;
        }
        // Every other glyph has ink in its rectangle, and nothing bleeds into its frame.
        ASSERT_GT(g->width, 0) << c;
        const Texture2D* page = font->getPageTexture(g->page);
        int ink = 0;
        for (int y = g->y; y < g->y + g->height; ++y) {
            for (int x = g->x; x < g->x + g->width; ++x)
                ink += page->pixelAt(x, y).a;
        }
        EXPECT_GT(ink, 0) << c;
        for (int x = g->x; x < g->x + g->width; ++x) {
            // The row above the glyph must be fully transparent, or filtering could draw a line
            // from a neighbour; at y 0 there is no such row.
            if (g->y > 0) {
                EXPECT_EQ(page->pixelAt(x, g->y - 1).a, 0) << c;
            }
        }
        // The corner is read whatever its alpha, so transparent pixels must be white too; a dark
        // colour there could show at the edges once filtered.
        EXPECT_GT(page->pixelAt(g->x, g->y).r, 250) << "glyphs are white, to take any tint";
    }
    // Capitals sit on the baseline: same bottom edge.
    const BMFontChar* h = data.findChar('H');
    const BMFontChar* e = data.findChar('E');
    // yoffset counts down from the top of the line, so yoffset + height is the bottom edge of the
    // glyph, which for a capital must equal base.
    EXPECT_EQ(h->yoffset + h->height, e->yoffset + e->height);
    EXPECT_EQ(h->yoffset + h->height, data.base);
    // The accent rises above the capital it sits on.
    EXPECT_LT(data.findChar(0xC9)->yoffset, e->yoffset);
    EXPECT_LT(data.kerning('T', 'o'), 0);
    EXPECT_LT(data.kerning('A', 'V'), 0);
    EXPECT_EQ(data.findChar(0x4E00), nullptr);
}

}  // namespace
