/*
 * Tests the sprite-sheet packer at three levels: the layout calculation, the sheet and frame list
 * written to disk, and the command-line tool. The layout tests need no files; the file tests write
 * small pictures to a scratch folder, pack them, and read the results back through loadRgba and
 * readFrameList. The last tests apply the same reader and the same spacing check,
 * expectWellPlaced, to the sheets kept with the project. Layouts and written files must not depend
 * on the order of the input frames.
 */
#include "tools/pack/SheetPacker.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zvtools::FramePlacement;
using zvtools::FrameSize;
using zvtools::SheetLayout;

namespace {

struct Rect {
    int x, y, w, h;
};

// Every frame sits `padding` pixels inside the sheet and at least `padding` pixels from every other.
void expectWellPlaced(const SheetLayout& layout, int padding) {
    // The inner loop starts at i + 1, so each pair is compared once and no frame is compared with
    // itself.
    for (size_t i = 0; i < layout.frames.size(); ++i) {
        const FramePlacement& a = layout.frames[i];
        EXPECT_GE(a.x, padding) << a.name;
        EXPECT_GE(a.y, padding) << a.name;
        EXPECT_LE(a.x + a.width + padding, layout.width) << a.name;
        EXPECT_LE(a.y + a.height + padding, layout.height) << a.name;
        for (size_t j = i + 1; j < layout.frames.size(); ++j) {
            const FramePlacement& b = layout.frames[j];
            // Two frames are apart when a gap of at least the padding lies between them on one
            // axis; the other axis may overlap. With padding 2, a frame at x 2 and 30 wide allows
            // its right neighbour from x 34 on.
            const bool apart = a.x + a.width + padding <= b.x || b.x + b.width + padding <= a.x ||
                               a.y + a.height + padding <= b.y || b.y + b.height + padding <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " are closer than " << padding << " px";
        }
    }
}

struct LayoutCase {
    const char* label;
    std::vector<FrameSize> frames;
};

// GoogleTest finds this by argument lookup and prints the label for a failing parameter; without
// it the message would show the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.label;
}

class PackLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PackLayout, KeepsSizesAndPaddingAndIgnoresInputOrder) {
    const auto& frames = GetParam().frames;
    for (int padding : {0, 2, 5}) {
        // Padding 0 is included because frames may then touch each other and the sheet's edge,
        // where an off-by-one in the spacing would show as an overlap.
        const SheetLayout layout = zvtools::packFrames(frames, padding);
        // Fatal, because a lost or doubled frame would make the comparisons below meaningless.
        ASSERT_EQ(layout.frames.size(), frames.size());
        std::map<std::string, FrameSize> wanted;
        for (const FrameSize& f : frames)
            wanted[f.name] = f;
        std::string previous;
        for (const FramePlacement& p : layout.frames) {
            // Checked before wanted[p.name] is read, since operator[] would quietly insert an
            // empty size for an unknown name.
            ASSERT_TRUE(wanted.count(p.name)) << p.name;
            EXPECT_EQ(p.width, wanted[p.name].width) << p.name;  // untrimmed, unrotated
            EXPECT_EQ(p.height, wanted[p.name].height) << p.name;
            // The comparison is strict, so it rules out duplicates as well as disorder. The order
            // is by character and not by number: walk_10.png comes before walk_2.png.
            EXPECT_LT(previous, p.name);  // sorted, each name once
            previous = p.name;
        }
        expectWellPlaced(layout, padding);

        // The same frames in any order give the same sheet, so rebuilding does not churn.
        std::vector<FrameSize> shuffled = frames;
        // A fixed seed makes a failing order come back on the next run.
        std::mt19937 random(7);
        for (int round = 0; round < 3; ++round) {
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            const SheetLayout again = zvtools::packFrames(shuffled, padding);
            EXPECT_EQ(again.width, layout.width);
            EXPECT_EQ(again.height, layout.height);
            // Comparing by index is enough, as both layouts are sorted by name and hold the same
            // frames.
            for (size_t i = 0; i < layout.frames.size(); ++i) {
                EXPECT_EQ(again.frames[i].x, layout.frames[i].x) << layout.frames[i].name;
                EXPECT_EQ(again.frames[i].y, layout.frames[i].y) << layout.frames[i].name;
            }
        }
    }
}

// Numbers start at 1 without leading zeros: a count of 12 gives stem_1.png to stem_12.png, all of
// one size.
std::vector<FrameSize> animation(const std::string& stem, int count, int w, int h) {
    std::vector<FrameSize> frames;
    for (int i = 1; i <= count; ++i)
        frames.push_back({stem + "_" + std::to_string(i) + ".png", w, h});
    return frames;
}

// Puts extreme shapes next to a run of equal frames: a wide strip, a tall one and a single pixel,
// which a packer that places by rows or shelves has to fit together.
std::vector<FrameSize> mixed() {
    std::vector<FrameSize> frames = animation("flame", 9, 30, 46);
    frames.push_back({"bar.png", 300, 6});
    frames.push_back({"pole.png", 4, 120});
    frames.push_back({"dot.png", 1, 1});
    frames.push_back({"panel.png", 128, 64});
    return frames;
}

// The last argument turns the label into part of the test's name, so labels must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, PackLayout,
                         ::testing::Values(LayoutCase{"single", {{"only.png", 17, 9}}},
                                           LayoutCase{"animation", animation("walk", 12, 40, 40)},
                                           LayoutCase{"mixed", mixed()},
                                           LayoutCase{"same_sizes_many", animation("tile", 40, 16, 16)}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PackLayout, StaysCompact) {
    // Twelve 40x40 frames must not end up in one 12-frame row or column.
    const SheetLayout layout = zvtools::packFrames(animation("walk", 12, 40, 40), 2);
    // Each frame counts with one padding on each axis, 40 + 2 = 42, so used is 12 * 42 * 42 =
    // 21168 and the area may reach 27518, about 30 percent more.
    const long long used = 12LL * 42 * 42;
    EXPECT_LE(static_cast<long long>(layout.width) * layout.height, used * 13 / 10);
    // The area limit alone would accept a single row: 12 * 42 + 2 = 506 by 44 is 22264 pixels. The
    // ratio rejects it, as 506 is more than 4 * 44 = 176. A grid of 4 by 3, 170 x 128, passes
    // both.
    EXPECT_LE(std::max(layout.width, layout.height), 4 * std::min(layout.width, layout.height));
}

// A scratch folder per test, removed afterwards.
class PackFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run side by side out of each other's
        // folder.
        dir_ = fs::temp_directory_path() /
               ("zv_pack_" + std::string(info->name()) + "_" + std::to_string(static_cast<long>(::getpid())));
        // Clears what a crashed run with the same process id may have left, so checks that a file
        // does not exist start from an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A frame whose every pixel is different, with partly transparent pixels in it.
    std::string writeFrame(const std::string& name, int w, int h, Uint8 seed) {
        // RGBA32 names the byte order in memory, red first on any machine, which is what the
        // writes to p[0] to p[3] rely on.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Rows are stepped by pitch and not by w * 4, since SDL may pad the end of a row.
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                // The casts wrap at 256, so large seeds are fine. The seed shifts red and green,
                // which lets two frames of the same size be told apart.
                p[0] = static_cast<Uint8>(seed + x);
                p[1] = static_cast<Uint8>(seed * 3 + y);
                p[2] = static_cast<Uint8>(x * y);
                // Every third diagonal is half clear, so a packer that blended frames onto the
                // sheet instead of copying them would change these pixels.
                p[3] = static_cast<Uint8>((x + y) % 3 == 0 ? 90 : 255);
            }
        }
        const std::string file = path(name);
        // Lets a name contain a subfolder, as other/good.png does below.
        fs::create_directories(fs::path(file).parent_path());
        EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(s);
        return file;
    }

    fs::path dir_;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Gives the picture in one fixed format whatever the file held, so that pixel() values from two
// surfaces can be compared. The result is null when the file does not load; the caller has to test
// for it. The deleter is a function pointer, so it must be passed even with a null surface.
SurfacePtr loadRgba(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return SurfacePtr(nullptr, SDL_FreeSurface);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return SurfacePtr(rgba, SDL_FreeSurface);
}

// Copies the four bytes instead of casting the pointer, which avoids alignment and aliasing
// trouble. The caller keeps x and y inside the surface; nothing is checked here.
Uint32 pixel(const SDL_Surface* s, int x, int y) {
    Uint32 v;
    std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    return v;
}

// Fields that do not parse stay at -1, because sscanf stops at the first mismatch.
// "{{2,4},{30,46}}" gives x 2, y 4, w 30, h 46.
Rect parseRect(const std::string& text) {
    Rect r{-1, -1, -1, -1};
    std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h);
    return r;
}

// Reads a format-3 frame list the way the engine will: frame name -> texture rectangle.
struct FrameList {
    std::map<std::string, Rect> rects;
    std::map<std::string, std::string> metadata;
};

// An unreadable file gives an empty list and no failure, so callers check the list before using
// it. The expectations inside count against the test that called.
FrameList readFrameList(const std::string& file) {
    FrameList list;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) return list;
    const auto* root = doc.FirstChildElement("plist")->FirstChildElement("dict");
    // A plist dictionary is a flat run of siblings, each key followed by its value. Searching for
    // the next element named key steps over the value, and the plain NextSiblingElement() fetches
    // it.
    for (auto* key = root->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const auto* value = key->NextSiblingElement();
        const std::string section = key->GetText();
        for (auto* k = value->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
            const auto* v = k->NextSiblingElement();
            if (section == "frames") {
                for (auto* fk = v->FirstChildElement("key"); fk; fk = fk->NextSiblingElement("key")) {
                    const auto* fv = fk->NextSiblingElement();
                    if (std::string(fk->GetText()) == "textureRect")
                        list.rects[k->GetText()] = parseRect(fv->GetText());
                    if (std::string(fk->GetText()) == "textureRotated") {
                        // A plist boolean is an empty element, so its value is the element's name
                        // and not its text.
                        EXPECT_STREQ(fv->Name(), "false") << k->GetText();
                    }
                    if (std::string(fk->GetText()) == "spriteOffset") {
                        EXPECT_STREQ(fv->GetText(), "{0,0}") << k->GetText();
                    }
                }
            } else if (section == "metadata") {
                // Text is taken where there is some; a boolean has none and is stored under its
                // element name, which is how premultiplyAlpha reads as "false".
                list.metadata[k->GetText()] = v->GetText() ? v->GetText() : v->Name();
            }
        }
    }
    return list;
}

TEST_F(PackFiles, SheetHoldsEveryFrameExactlyWhereTheListSays) {
    const std::vector<std::string> frames = {
        writeFrame("flame_1.png", 30, 46, 10), writeFrame("flame_2.png", 30, 46, 60),
        writeFrame("bar.png", 70, 5, 120), writeFrame("dot.png", 1, 1, 200)};
    std::string error;
    ASSERT_TRUE(zvtools::packSheet(frames, path("fire.png"), path("fire.plist"), 2, error)) << error;

    const FrameList list = readFrameList(path("fire.plist"));
    ASSERT_EQ(list.rects.size(), 4u);
    EXPECT_EQ(list.metadata.at("format"), "3");
    EXPECT_EQ(list.metadata.at("textureFileName"), "fire.png");
    EXPECT_EQ(list.metadata.at("realTextureFileName"), "fire.png");
    EXPECT_EQ(list.metadata.at("premultiplyAlpha"), "false");

    SurfacePtr sheet = loadRgba(path("fire.png"));
    ASSERT_TRUE(sheet);
    // The size in the list must be that of the picture actually written, in the form
    // "{width,height}".
    EXPECT_EQ(list.metadata.at("size"),
              "{" + std::to_string(sheet->w) + "," + std::to_string(sheet->h) + "}");

    // Pixels inside a rectangle are the frame's own, soft alpha included; all others are clear.
    std::vector<bool> covered(static_cast<size_t>(sheet->w * sheet->h), false);
    for (const std::string& file : frames) {
        const std::string name = fs::path(file).filename().string();
        ASSERT_TRUE(list.rects.count(name)) << name;
        const Rect r = list.rects.at(name);
        SurfacePtr frame = loadRgba(file);
        // Size and bounds are fatal checks because the loops below read pixels at r.x + x and r.y
        // + y without any of their own.
        ASSERT_EQ(r.w, frame->w) << name;
        ASSERT_EQ(r.h, frame->h) << name;
        ASSERT_LE(r.x + r.w, sheet->w) << name;
        ASSERT_LE(r.y + r.h, sheet->h) << name;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                ASSERT_EQ(pixel(sheet.get(), r.x + x, r.y + y), pixel(frame.get(), x, y))
                    << name << " at " << x << "," << y;
                // Marks the sheet pixel row by row, so the second pass can tell padding from
                // frame.
                covered[static_cast<size_t>((r.y + y) * sheet->w + r.x + x)] = true;
            }
        }
    }
    for (int y = 0; y < sheet->h; ++y) {
        for (int x = 0; x < sheet->w; ++x) {
            if (!covered[static_cast<size_t>(y * sheet->w + x)]) {
                // Zero means all four channels, so padding that is transparent but still carries
                // colour fails too.
                ASSERT_EQ(pixel(sheet.get(), x, y), 0u) << "padding pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(PackFiles, SameFramesGiveTheSameBytes) {
    const std::vector<std::string> frames = {writeFrame("a.png", 12, 30, 1), writeFrame("b.png", 40, 8, 2),
                                             writeFrame("c.png", 9, 9, 3)};
    std::string error;
    ASSERT_TRUE(zvtools::packSheet(frames, path("one.png"), path("one.plist"), 2, error)) << error;
    // Packs the same files in the opposite order under new output names, so the first results
    // survive for comparison.
    const std::vector<std::string> reversed(frames.rbegin(), frames.rend());
    ASSERT_TRUE(zvtools::packSheet(reversed, path("two.png"), path("one_again.plist"), 2, error)) << error;
    auto bytes = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(path("one.png")), bytes(path("two.png")));
    std::string second = bytes(path("one_again.plist"));
    std::string first = bytes(path("one.plist"));
    // Only the texture's name differs.
    for (std::string* s : {&first, &second}) {
        // Both names are 7 characters long, which is the length replaced, and X.png contains
        // neither, so the search ends. The list's own file names also differ and are not evened
        // out, so a list that recorded its own name would fail.
        for (const char* n : {"one.png", "two.png"}) {
            for (auto at = s->find(n); at != std::string::npos; at = s->find(n))
                s->replace(at, 7, "X.png");
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(PackFiles, BadInputFailsNamingTheFileAndWritesNothing) {
    const std::string good = writeFrame("good.png", 8, 8, 5);
    // A second file with the same base name but another folder and size: frames are listed by base
    // name, so the two would collide.
    const std::string sameName = writeFrame("other/good.png", 4, 4, 6);
    {
        std::ofstream(path("text.png")) << "this is not a picture";
        std::ofstream(path("frame.bmp")) << "BM";
        // The length is given because the text contains zero bytes, at which a plain literal would
        // end. The 16 bytes are the PNG signature and the start of the header chunk, so the file
        // looks like a PNG and then breaks off.
        std::ofstream(path("cut.png"), std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    }
    struct BadCase {
        std::vector<std::string> frames;
        std::string mentions;  // the file or the problem the message must name
    };
    const std::vector<BadCase> cases = {
        {{good, path("missing.png")}, path("missing.png")},
        {{good, path("text.png")}, path("text.png")},
        {{path("cut.png")}, path("cut.png")},
        {{path("frame.bmp")}, path("frame.bmp")},
        {{good, sameName}, "good.png"},
        {{}, "no frames"},
    };
    // All cases share the output names and expect no files, so an output left by one case would
    // fail the following ones as well.
    for (const BadCase& c : cases) {
        std::string error;
        EXPECT_FALSE(zvtools::packSheet(c.frames, path("out.png"), path("out.plist"), 2, error))
            << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "message: " << error;
        EXPECT_FALSE(fs::exists(path("out.png"))) << c.mentions;
        EXPECT_FALSE(fs::exists(path("out.plist"))) << c.mentions;
    }
    std::string error;
    // Negative padding is refused even when the frame itself is good.
    EXPECT_FALSE(zvtools::packSheet({good}, path("out.png"), path("out.plist"), -1, error));
}

TEST_F(PackFiles, CommandLineExitsWithOneAndSaysWhy) {
    const fs::path tool = fs::path(ZV_BINARY_DIR) / "tools" / "zv-pack";
    ASSERT_TRUE(fs::exists(tool)) << "zv-pack is not built";
    std::ofstream(path("broken.png")) << "not a png";
    const std::string log = path("stderr.txt");
    // Returns the exit code and what the tool wrote to standard error; standard output is dropped.
    // Each run truncates the log, so a message belongs to the latest run only.
    auto run = [&](const std::string& args) {
        const int status = std::system((tool.string() + " " + args + " 2>" + log + " >/dev/null").c_str());
        std::ifstream in(log);
        return std::make_pair(WEXITSTATUS(status), std::string(std::istreambuf_iterator<char>(in), {}));
    };
    auto [code, message] =
        run("--sheet " + path("s.png") + " --plist " + path("s.plist") + " " + path("broken.png"));
    EXPECT_EQ(code, 1);
    EXPECT_NE(message.find(path("broken.png")), std::string::npos) << message;
    EXPECT_NE(message.find("not a PNG"), std::string::npos) << message;

    // writeFrame leaves f.png in the folder, and the successful run at the end uses it again.
    std::tie(code, message) = run("--sheet " + path("s.png") + " " + writeFrame("f.png", 3, 3, 1));
    EXPECT_EQ(code, 1);  // no frame list given
    // None of these files exist in the scratch folder; the message must quote the bad padding
    // value.
    std::tie(code, message) = run("--padding two --sheet a.png --plist a.plist x.png");
    EXPECT_EQ(code, 1);
    EXPECT_NE(message.find("two"), std::string::npos) << message;

    // Uses the same output names as the failed runs above, now with a valid frame and both outputs
    // given.
    std::tie(code, message) =
        run("--sheet " + path("s.png") + " --plist " + path("s.plist") + " " + path("f.png"));
    EXPECT_EQ(code, 0) << message;
    EXPECT_TRUE(fs::exists(path("s.plist")));
}

// Every committed sheet must agree with its list: rectangles inside the texture and apart.
TEST(CommittedSheets, ListsMatchTheirTextures) {
    // The test sheet is listed first, so the loop has something to check even when the game's
    // sheet folder does not exist.
    std::vector<fs::path> lists = {fs::path(ZV_TEST_DATA_DIR) / "sheets" / "test_sheet.plist"};
    const fs::path sheets = fs::path(ZV_GAME_DATA_DIR) / "resources" / "images-sd" / "spritesheets";
    if (fs::exists(sheets)) {
        for (const auto& entry : fs::directory_iterator(sheets)) {
            if (entry.path().extension() == ".plist") lists.push_back(entry.path());
        }
    }
    for (const fs::path& file : lists) {
        SCOPED_TRACE(file.string());
        const FrameList list = readFrameList(file.string());
        ASSERT_FALSE(list.rects.empty());
        // The texture is looked up beside its list, under the name the list itself gives.
        SurfacePtr texture = loadRgba((file.parent_path() / list.metadata.at("textureFileName")).string());
        ASSERT_TRUE(texture);
        EXPECT_EQ(list.metadata.at("size"),
                  "{" + std::to_string(texture->w) + "," + std::to_string(texture->h) + "}");
        // Rebuilds a layout from the list so the packer's own spacing check can judge it, with the
        // 2 pixels of padding used below. A sheet packed more tightly fails here.
        SheetLayout layout{texture->w, texture->h, {}};
        for (const auto& [name, r] : list.rects)
            layout.frames.push_back({name, r.x, r.y, r.w, r.h});
        expectWellPlaced(layout, 2);
    }
}

// The engine's frame-list tests rely on the test sheet's documented frames.
TEST(CommittedSheets, TestSheetFramesAreSolidColours) {
    const std::string dir = std::string(ZV_TEST_DATA_DIR) + "/sheets/";
    const FrameList list = readFrameList(dir + "test_sheet.plist");
    SurfacePtr sheet = loadRgba(dir + "test_sheet.png");
    ASSERT_TRUE(sheet);
    struct Expected {
        const char* name;
        int w, h;
        Uint8 r, g, b;
    };
    for (const Expected& e :
         {Expected{"test_red.png", 32, 16, 255, 0, 0}, Expected{"test_green.png", 20, 40, 0, 255, 0},
          Expected{"test_blue.png", 48, 24, 0, 0, 255}, Expected{"test_yellow.png", 12, 12, 255, 255, 0}}) {
        ASSERT_TRUE(list.rects.count(e.name)) << e.name;
        // The position comes from the list and only size and colour are fixed, so the sheet may be
        // packed again in another arrangement.
        const Rect r = list.rects.at(e.name);
        EXPECT_EQ(r.w, e.w) << e.name;
        EXPECT_EQ(r.h, e.h) << e.name;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                Uint8 pr, pg, pb, pa;
                SDL_GetRGBA(pixel(sheet.get(), x, y), sheet->format, &pr, &pg, &pb, &pa);
                // Comparing integer vectors shows all four channels at once in a failure, as
                // numbers; an alpha of 255 is required too.
                ASSERT_EQ(std::vector<int>({pr, pg, pb, pa}), std::vector<int>({e.r, e.g, e.b, 255}))
                    << e.name << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
