#include "platform/render/TextureCache.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/base/FileUtils.h"
#include "platform/base/Log.h"
#include "platform/render/ImageCodec.h"

namespace platform {

namespace {

// One picture for the loader thread. `fullPath` is empty for a name the search paths do not
// hold: it still goes through the queue so that completions keep the order of the requests.
struct Job {
    std::string key;
    std::string fullPath;
};

struct Decoded {
    std::string key;
    Image image;
    bool ok = false;
    std::string why;  // when not ok; logged on the main thread
};

// The path is kept as the caller wrote it, because several spellings can lead to one full path and
// each callback gets its own back.
struct Waiter {
    std::string asked;
    TextureCache::AsyncCallback callback;
};

// Not through FileUtils: its search paths belong to the main thread.
bool readAndDecode(const std::string& fullPath, Image& image, std::string& why) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return decodeImage(data.data(), data.size(), image, &why);
}

}  // namespace

struct TextureCache::Impl {
    // Main thread only.
    std::unordered_map<std::string, RefPtr<Texture2D>> textures;  // by full path
    std::unordered_set<std::string> missing;
    std::unordered_map<std::string, std::vector<Waiter>> waiting;  // by job key

    // Shared with the loader thread.
    std::mutex mutex;
    std::condition_variable wake;  // work queued, or stop
    std::condition_variable idle;  // nothing left to decode
    std::deque<Job> jobs;
    std::vector<Decoded> done;
    size_t unfinished = 0;  // jobs queued or being decoded
    bool stop = false;
    std::thread worker;

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stop || !jobs.empty(); });
                if (stop) break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            Decoded result;
            result.key = std::move(job.key);
            // Decoding builds the texture's whole pixel store here; the main thread only moves it.
            if (!job.fullPath.empty()) result.ok = readAndDecode(job.fullPath, result.image, result.why);
            {
                std::lock_guard<std::mutex> lock(mutex);
                done.push_back(std::move(result));
                if (--unfinished == 0) idle.notify_all();
            }
        }
        releaseDecoderThread();
    }

    void enqueue(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
            ++unfinished;
            // The thread starts with the first job, and again after stopWorker has joined it. stop
            // has to be reset first, or the new thread would leave at once.
            if (!worker.joinable()) {
                stop = false;
                worker = std::thread([this] { run(); });
            }
        }
        wake.notify_one();
    }

    void stopWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        // Joined without the lock, since a worker in the middle of a decode needs the mutex to
        // store its result before it can see stop.
        if (worker.joinable()) worker.join();
        std::lock_guard<std::mutex> lock(mutex);
        jobs.clear();
        done.clear();
        // Abandoned jobs were not counted down, and a leftover count would make a later wait on
        // idle hang.
        unfinished = 0;
        idle.notify_all();
    }
};

TextureCache::TextureCache() : _impl(std::make_unique<Impl>()) {}

TextureCache::~TextureCache() {
    shutdown();
}

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

void TextureCache::shutdown() {
    _impl->stopWorker();
    // A key left here would no longer count as fresh, so a later request for it would join the
    // list without queuing a job and would not complete.
    _impl->waiting.clear();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        noteMissing(path);
        return nullptr;
    }
    auto it = _impl->textures.find(fullPath);
    if (it != _impl->textures.end()) return it->second.get();

    const std::vector<unsigned char> data = FileUtils::getInstance().getDataFromFile(fullPath);
    Image image;
    std::string why;
    Texture2D* texture = decodeImage(data.data(), data.size(), image, &why)
                             ? Texture2D::createWithImage(std::move(image))
                             : nullptr;
    if (!texture) {
        log::warning(fullPath, why.empty() ? "cannot be made a texture" : why);
        countMissing(path);
        return nullptr;
    }
    texture->setPath(path);
    _impl->textures.emplace(fullPath, texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (!fullPath.empty()) {
        auto it = _impl->textures.find(fullPath);
        if (it != _impl->textures.end()) {
            RefPtr<Texture2D> texture = it->second;  // the callback may drop it from the cache
            if (callback) callback(texture.get(), path);
            return;
        }
    }
    // Names that are not found share a key per name, so repeated requests wait together too.
    const std::string key = fullPath.empty() ? "\n" + path : fullPath;
    auto [entry, fresh] = _impl->waiting.try_emplace(key);
    entry->second.push_back({path, std::move(callback)});
    if (fresh) _impl->enqueue({key, fullPath});
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    // A file that the search paths no longer find can still be looked up by the full path it was
    // stored under.
    if (fullPath.empty()) fullPath = path;
    auto it = _impl->textures.find(fullPath);
    return it == _impl->textures.end() ? nullptr : it->second.get();
}

void TextureCache::processAsyncCompletions(bool waitForWorker) {
    std::vector<Decoded> batch;
    {
        std::unique_lock<std::mutex> lock(_impl->mutex);
        if (waitForWorker) _impl->idle.wait(lock, [this] { return _impl->unfinished == 0; });
        batch.swap(_impl->done);
    }
    for (Decoded& decoded : batch) {
        auto it = _impl->waiting.find(decoded.key);
        if (it == _impl->waiting.end()) continue;
        std::vector<Waiter> waiters = std::move(it->second);
        _impl->waiting.erase(it);
        if (waiters.empty()) continue;

        RefPtr<Texture2D> texture;
        if (decoded.ok) {
            auto cached = _impl->textures.find(decoded.key);
            if (cached != _impl->textures.end()) {
                texture = cached->second;  // loaded synchronously meanwhile: keep that one
            } else if (Texture2D* created = Texture2D::createWithImage(std::move(decoded.image))) {
                created->setPath(waiters.front().asked);
                _impl->textures.emplace(decoded.key, created);
                texture = created;
            }
        }
        if (!texture && decoded.why.empty()) {
            noteMissing(waiters.front().asked);
        } else if (!texture) {
            log::warning(decoded.key, decoded.why);
            countMissing(waiters.front().asked);
        }
        // Callbacks may ask for more pictures; those complete on a later call.
        for (Waiter& waiter : waiters) {
            if (waiter.callback) waiter.callback(texture.get(), waiter.asked);
        }
    }
}

bool TextureCache::hasPendingAsync() const {
    // Stays true after decoding has ended, until processAsyncCompletions has taken the key out.
    return !_impl->waiting.empty();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _impl->textures.begin(); it != _impl->textures.end(); ++it) {
        if (it->second.get() == texture) {
            _impl->textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) fullPath = path;
    _impl->textures.erase(fullPath);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _impl->textures.begin(); it != _impl->textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = _impl->textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    _impl->textures.clear();
}

size_t TextureCache::getMissingCount() const {
    return _impl->missing.size();
}

void TextureCache::noteMissing(const std::string& name) {
    if (name.empty()) return;
    log::warning(name, "picture not found");
    countMissing(name);
}

void TextureCache::countMissing(const std::string& name) {
    if (!name.empty()) _impl->missing.insert(name);
}

}  // namespace platform
