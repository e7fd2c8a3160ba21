#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/Texture2D.h"

namespace platform {

// Textures by full path. Asynchronous loads decode on one worker thread and complete on the
// main thread (processAsyncCompletions, once a frame) with the texture and the path as asked.
class TextureCache {
public:
    using AsyncCallback = std::function<void(Texture2D* texture, const std::string& path)>;

    static TextureCache& getInstance();

    // The texture of a file found through the search paths; null (and a warning naming the file)
    // when missing or not a picture.
    Texture2D* addImage(const std::string& path);
    // Completes exactly once per call: at once when cached, otherwise on a later frame; a failed
    // load completes with null. A second request for a path still loading completes too.
    void addImageAsync(const std::string& path, AsyncCallback callback);
    Texture2D* getTextureForKey(const std::string& path) const;

    // Main-thread side of asynchronous loading. `waitForWorker` first waits until every request
    // made so far has been decoded (the headless loop does, so that loads finish on the next frame).
    void processAsyncCompletions(bool waitForWorker);
    bool hasPendingAsync() const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeUnusedTextures();  // those only the cache holds
    void removeAllTextures();

    // Distinct picture names that were asked for and not found or not decoded (for the run's
    // outcome line). noteMissing also logs "picture not found"; countMissing is for a caller that
    // has already said why, with more to say (the map line that names it).
    size_t getMissingCount() const;
    void noteMissing(const std::string& name);
    void countMissing(const std::string& name);

    // Stops and joins the loader thread; loads still pending are dropped and their callbacks
    // never run. The destructor does it too; a later asynchronous load starts the thread again.
    void shutdown();

    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform
