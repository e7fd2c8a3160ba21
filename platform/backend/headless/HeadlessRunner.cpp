#include "platform/backend/headless/HeadlessRunner.h"

#include <string>

#include "platform/backend/headless/RecordingAudio.h"
#include "platform/backend/sdl/SdlImageCodec.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/SoftwareRasterizer.h"

namespace platform::headless {

int run(Application& app, const RunOptions& options) {
    sdl::installImageCodec();
    installRecordingAudio();
    Director* director = Director::getInstance();
    director->getView().setFrameSize(static_cast<float>(options.windowWidth),
                                     static_cast<float>(options.windowHeight));
    director->getView().setViewName("Zentovale");
    director->setWaitForAsyncLoads(true);

    RunOptions bounded = options;
    if (bounded.frames < 0) bounded.frames = DEFAULT_FRAMES;
    FrameLoop loop(app, bounded);
    if (!loop.start()) return 1;
    if (!app.applicationDidFinishLaunching()) return 1;

    SoftwareRasterizer rasterizer(options.windowWidth, options.windowHeight);
    // A recorded window resize: the frame takes the new size and the scene lays itself out again.
    loop.setResizeHandler([&](int width, int height) {
        const Size before = director->getVisibleSize();
        director->getView().setFrameSize(static_cast<float>(width), static_cast<float>(height));
        rasterizer.resize(width, height);
        const Size after = director->getVisibleSize();
        if (after.width != before.width || after.height != before.height) app.applicationDidResize();
    });
    RenderDevice* screenshotDevice = options.screenshotPath.empty() ? nullptr : &rasterizer;
    while (!loop.isFinished()) {
        const View& view = director->getView();
        rasterizer.setProjection(view.getScaleX(), view.getScaleY(), view.getViewportRect().origin.x,
                                 view.getViewportRect().origin.y);
        loop.runIteration(nullptr, screenshotDevice);
    }
    int exitCode = loop.finish() ? 0 : 1;
    std::string why;
    // Opaque, as a window shows it: the alpha the frame blended is not the picture's.
    Image shot = screenshotDevice ? rasterizer.getImage() : Image{};
    for (size_t i = 3; i < shot.rgba.size(); i += 4)
        shot.rgba[i] = 255;
    if (screenshotDevice && !savePng(shot, options.screenshotPath, &why)) {
        log::error(options.screenshotPath, "cannot write the screenshot: " + why);
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace platform::headless
