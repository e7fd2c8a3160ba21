/*
 * Turns a list of PNG frames into one sheet texture and a plist that tells where each frame lies
 * in it. packSheet drives the run: it checks each path and decodes it with readFrame, hands only
 * names and sizes to packFrames, blits the kept pictures to the returned positions, then writes
 * the PNG and the text from frameListXml. packFrames touches no pixels or files; it runs shelfPack
 * once per row width and keeps the best layout. The frame name, the part of the path after the
 * last slash, ties sizes, placements, pictures and list entries together, so it must be unique.
 */
#include "tools/pack/SheetPacker.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

namespace zvtools {

namespace {

// Textures larger than this do not load on every GPU the game runs on.
constexpr int kMaxSheetSide = 4096;

struct Candidate {
    SheetLayout layout;
    long long area = 0;
};

// Shelf packing: frames sorted tallest first fill rows of at most `rowWidth` pixels.
SheetLayout shelfPack(const std::vector<FrameSize>& sorted, int padding, int rowWidth) {
    SheetLayout layout;
    int x = padding;
    int y = padding;
    int rowHeight = 0;
    for (const FrameSize& f : sorted) {
        // A row breaks only once it holds a frame, so a frame wider than the row still gets placed
        // and no row is empty. With padding 2 and rowWidth 14, a 10 px frame moves x to 14; a 6 px
        // frame would then end at 14 + 6 + 2 = 22, so it starts the next row.
        if (x > padding && x + f.width + padding > rowWidth) {
            y += rowHeight + padding;
            x = padding;
            rowHeight = 0;
        }
        layout.frames.push_back({f.name, x, y, f.width, f.height});
        layout.width = std::max(layout.width, x + f.width + padding);
        x += f.width + padding;
        rowHeight = std::max(rowHeight, f.height);
    }
    layout.height = sorted.empty() ? 0 : y + rowHeight + padding;
    return layout;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool readFrame(const std::string& path, SurfacePtr& out, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = path + ": cannot open the file";
        return false;
    }
    if (!IMG_isPNG(rw)) {
        SDL_RWclose(rw);
        error = path + ": not a PNG file";
        return false;
    }
    // The 1 makes SDL_image close rw whether or not decoding succeeds, so only the early return
    // above closes it by hand.
    SurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, "PNG"));
    if (!loaded) {
        error = path + ": cannot decode the PNG (" + SDL_GetError() + ")";
        return false;
    }
    if (loaded->w <= 0 || loaded->h <= 0) {
        error = path + ": the picture is empty";
        return false;
    }
    // One common format whatever the PNG stores, palette or grey included, so each blit into the
    // RGBA32 sheet copies channels and alpha directly.
    out.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!out) {
        error = path + ": cannot convert to RGBA (" + SDL_GetError() + ")";
        return false;
    }
    return true;
}

}  // namespace

SheetLayout packFrames(const std::vector<FrameSize>& frames, int padding) {
    if (frames.empty()) return {};
    std::vector<FrameSize> sorted = frames;
    // Height comes first because a row is as tall as its tallest frame, so similar heights
    // together waste less. Width and the unique name settle ties, which makes the order, and so
    // the layout, independent of the input order.
    std::sort(sorted.begin(), sorted.end(), [](const FrameSize& a, const FrameSize& b) {
        if (a.height != b.height) return a.height > b.height;
        if (a.width != b.width) return a.width > b.width;
        return a.name < b.name;
    });

    int widest = 0;
    long long rowOfAll = padding;
    for (const FrameSize& f : sorted) {
        widest = std::max(widest, f.width);
        rowOfAll += f.width + padding;
    }
    // A frame too wide for the limit makes narrowest exceed widestRow; the loop below then still
    // runs once, and packSheet refuses the oversized result.
    const int narrowest = widest + 2 * padding;
    const int widestRow = static_cast<int>(std::min<long long>(rowOfAll, kMaxSheetSide));

    // Try every row width from one frame per row to all frames in one row; keep the smallest
    // sheet, then the squarest, then the narrowest, so the choice is stable.
    Candidate best;
    best.area = std::numeric_limits<long long>::max();
    for (int rowWidth = narrowest; rowWidth <= std::max(narrowest, widestRow); ++rowWidth) {
        SheetLayout layout = shelfPack(sorted, padding, rowWidth);
        const long long area = static_cast<long long>(layout.width) * layout.height;
        const int side = std::max(layout.width, layout.height);
        const int bestSide = std::max(best.layout.width, best.layout.height);
        // Any real area beats the maximal start value. For 10x8 and 6x5 frames with padding 2,
        // width 14 gives a 14x19 sheet (266) and width 22 gives 22x12 (264), so the single row is
        // kept. Equal area and side keep the earlier, narrower try.
        if (area < best.area || (area == best.area && side < bestSide)) {
            best.layout = std::move(layout);
            best.area = area;
        }
    }
    std::sort(best.layout.frames.begin(), best.layout.frames.end(),
              [](const FramePlacement& a, const FramePlacement& b) { return a.name < b.name; });
    return best.layout;
}

std::string frameListXml(const SheetLayout& layout, const std::string& textureFileName) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "    <dict>\n"
           "        <key>frames</key>\n"
           "        <dict>\n";
    for (const FramePlacement& f : layout.frames) {
        // Frames are never trimmed, so one size serves as spriteSize, spriteSourceSize and the
        // rectangle's extent, and the offset is zero: a 10x8 frame at 2,2 gets the textureRect
        // {{2,2},{10,8}}.
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        xml << "            <key>" << f.name << "</key>\n"
            << "            <dict>\n"
            << "                <key>aliases</key>\n"
            << "                <array/>\n"
            << "                <key>spriteOffset</key>\n"
            << "                <string>{0,0}</string>\n"
            << "                <key>spriteSize</key>\n"
            << "                <string>" << size << "</string>\n"
            << "                <key>spriteSourceSize</key>\n"
            << "                <string>" << size << "</string>\n"
            << "                <key>textureRect</key>\n"
            << "                <string>{{" << f.x << "," << f.y << "}," << size << "}</string>\n"
            << "                <key>textureRotated</key>\n"
            << "                <false/>\n"
            << "            </dict>\n";
    }
    xml << "        </dict>\n"
           "        <key>metadata</key>\n"
           "        <dict>\n"
           "            <key>format</key>\n"
           "            <integer>3</integer>\n"
           "            <key>pixelFormat</key>\n"
           "            <string>RGBA8888</string>\n"
           "            <key>premultiplyAlpha</key>\n"
           "            <false/>\n"
           "            <key>realTextureFileName</key>\n"
           "            <string>"
        << textureFileName
        << "</string>\n"
           "            <key>size</key>\n"
           "            <string>{"
        << layout.width << "," << layout.height
        << "}</string>\n"
           "            <key>textureFileName</key>\n"
           "            <string>"
        << textureFileName
        << "</string>\n"
           "        </dict>\n"
           "    </dict>\n"
           "</plist>\n";
    return xml.str();
}

bool packSheet(const std::vector<std::string>& framePaths, const std::string& sheetPath,
               const std::string& plistPath, int padding, std::string& error) {
    if (framePaths.empty()) {
        error = sheetPath + ": no frames to pack";
        return false;
    }
    if (padding < 0) {
        error = "padding must not be negative (got " + std::to_string(padding) + ")";
        return false;
    }
    std::map<std::string, SurfacePtr> pictures;
    std::map<std::string, std::string> pathOf;
    std::vector<FrameSize> sizes;
    for (const std::string& path : framePaths) {
        const std::string name = baseName(path);
        // Five characters is the shortest valid name, such as a.png; a path ending in a slash has
        // an empty name and fails here too.
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0) {
            error = path + ": frame files must be named NAME.png";
            return false;
        }
        // frameListXml writes names without escaping, so characters that would break the XML are
        // refused here.
        if (name.find_first_of("<>&") != std::string::npos) {
            error = path + ": frame names must not contain <, > or &";
            return false;
        }
        // a/x.png and b/x.png share the key x.png and would overwrite each other in the maps.
        if (pathOf.count(name)) {
            error = path + ": frame name \"" + name + "\" is already used by " + pathOf[name];
            return false;
        }
        SurfacePtr picture;
        if (!readFrame(path, picture, error)) return false;
        sizes.push_back({name, picture->w, picture->h});
        pathOf[name] = path;
        pictures[name] = std::move(picture);
    }

    const SheetLayout layout = packFrames(sizes, padding);
    if (layout.width > kMaxSheetSide || layout.height > kMaxSheetSide) {
        error = sheetPath + ": the frames need a " + std::to_string(layout.width) + "x" +
                std::to_string(layout.height) + " sheet, larger than " + std::to_string(kMaxSheetSide) +
                " px; split the sheet";
        return false;
    }

    SurfacePtr sheet(
        SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) {
        error = sheetPath + ": cannot create the sheet (" + SDL_GetError() + ")";
        return false;
    }
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
    for (const FramePlacement& f : layout.frames) {
        SDL_Surface* picture = pictures[f.name].get();
        // Copy pixels as they are: blending would darken the frames' soft edges.
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        // SDL writes the clipped rectangle back into `to`, so it gets a copy and not the layout's
        // own numbers.
        SDL_Rect to{f.x, f.y, f.width, f.height};
        if (SDL_BlitSurface(picture, nullptr, sheet.get(), &to) != 0) {
            error = pathOf[f.name] + ": cannot copy into the sheet (" + SDL_GetError() + ")";
            return false;
        }
    }

    // Output starts only after all frames have been read, placed and copied, so refused input
    // leaves existing files untouched.
    if (IMG_SavePNG(sheet.get(), sheetPath.c_str()) != 0) {
        error = sheetPath + ": cannot write the sheet (" + SDL_GetError() + ")";
        return false;
    }
    std::ofstream plist(plistPath, std::ios::binary | std::ios::trunc);
    plist << frameListXml(layout, baseName(sheetPath));
    // Closing flushes the buffer, so a write error that appears only then still reaches the check
    // below.
    plist.close();
    if (!plist) {
        error = plistPath + ": cannot write the frame list";
        return false;
    }
    return true;
}

}  // namespace zvtools
