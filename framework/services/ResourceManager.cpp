#include "framework/services/ResourceManager.h"

#include <utility>

#include "framework/services/ResourceLoader.h"
#include "framework/services/ResourcePackage.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"

namespace KORVELAB3 {

ResourceManager* ResourceManager::resourceManager = nullptr;
std::map<std::string, ResourcePackage*> ResourceManager::packages;

// The first call creates the manager and reads the catalogue before it returns; later calls just
// return the pointer.
ResourceManager* ResourceManager::getManager() {
    if (!resourceManager) {
        resourceManager = new ResourceManager();
        resourceManager->init();
        // Only now: the loader reaches the manager through getManager() while it reads.
        ResourceLoader().loadResources("resources.xml");
    }
    return resourceManager;
}

ResourceManager::~ResourceManager() = default;

bool ResourceManager::init() {
    return true;
}

void ResourceManager::addResourcePackage(ResourcePackage* package) {
    // A package with the same id replaces the earlier pointer without freeing it, as the manager
    // does not own packages.
    if (package) packages[package->getId()] = package;
}

ResourcePackage* ResourceManager::getResourcePackage(const std::string& id) {
    auto it = packages.find(id);
    return it == packages.end() ? nullptr : it->second;
}

void ResourceManager::setResourceLoadListener(platform::Ref* target, Callback callback) {
    _loadListener = Listener{target, std::move(callback)};
}

void ResourceManager::setPerResourceLoadedListener(platform::Ref* target, Callback callback) {
    _perResourceListener = Listener{target, std::move(callback)};
}

void ResourceManager::beginRequest(int total) {
    // A listener may start the next request before the finished one has reset its count.
    if (!_loading) _currentResourcesCount = 0;
    _loading = true;
    _totalResourcesCount = total;
    // Callers remember this number and compare it later to notice that a listener began another
    // request.
    ++_request;
}

ResourcePackage* ResourceManager::requestedPackage(const std::string& id) {
    ResourcePackage* package = getResourcePackage(id);
    if (!package) platform::log::warning("resources.xml", "no package \"" + id + "\" to load");
    return package;
}

void ResourceManager::loadResourcePackage(const std::string& id) {
    ResourcePackage* package = requestedPackage(id);
    beginRequest(package ? package->getNumFiles() : 0);
    const unsigned request = _request;
    if (package) loadResourcePackage(package, 0);
    if (request == _request && _totalResourcesCount == 0) completeIfDone();
}

void ResourceManager::loadResourcePackages(const std::vector<std::string>& ids) {
    int total = 0;
    for (const std::string& id : ids) {
        if (ResourcePackage* package = requestedPackage(id)) total += package->getNumFiles();
    }
    beginRequest(total);
    const unsigned request = _request;
    for (const std::string& id : ids) {
        if (request != _request) return;  // a listener started another request meanwhile
        if (ResourcePackage* package = getResourcePackage(id)) loadResourcePackage(package, 0);
    }
    if (request == _request && _totalResourcesCount == 0) completeIfDone();
}

void ResourceManager::loadResourcePackageNow(const std::string& id) {
    ResourcePackage* package = requestedPackage(id);
    if (!package) return;
    platform::TextureCache& textures = platform::TextureCache::getInstance();
    for (ResourceItem* item : package->getResources()) {
        if (item->getType() == ResourceItem::TEXTURE) {
            textures.addImage(item->getName());
        } else if (item->getType() == ResourceItem::SPRITE_SHEET) {
            const std::string image = item->getName() + ".png";
            if (platform::Texture2D* texture = textures.addImage(image))
                platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(frameListPathFor(image),
                                                                                  texture);
        }
    }
}

// Each item must lead to exactly one notification, and getNumFiles must agree with that number,
// because completion tests for equality. The callbacks capture this, so the manager has to outlive
// pending loads.
void ResourceManager::loadResourcePackage(ResourcePackage* package, int /*unused*/) {
    if (!package) return;
    platform::TextureCache& textures = platform::TextureCache::getInstance();
    for (ResourceItem* item : package->getResources()) {
        switch (item->getType()) {
            case ResourceItem::TEXTURE:
                textures.addImageAsync(item->getName(),
                                       [this](platform::Texture2D* texture, const std::string& path) {
                                           notifyResourceLoaded(texture, path);
                                       });
                break;
            case ResourceItem::SPRITE_SHEET:
                textures.addImageAsync(item->getName() + ".png",
                                       [this](platform::Texture2D* texture, const std::string& path) {
                                           notifSpritesheetResourceLoaded(texture, path);
                                       });
                break;
            default:
                // Nothing loads it, but it is part of the total: finish it now rather than never.
                notifyResourceLoaded(nullptr, item->getName());
                break;
        }
    }
}

void ResourceManager::unloadResourcePackage(const std::string& id) {
    unloadResourcePackage(getResourcePackage(id));
}

void ResourceManager::unloadResourcePackage(ResourcePackage* package) {
    if (!package) return;
    for (ResourceItem* item : package->getResources()) {
        // Only plain images leave the cache; sheets stay loaded. Removal goes by name, so an image
        // shared with another package is dropped for both. The package stays registered and can be
        // loaded again.
        if (item->getType() == ResourceItem::TEXTURE) {
            platform::TextureCache::getInstance().removeTextureForKey(item->getName());
        }
    }
}

// Swaps the extension for .plist: "spritesheets/menu.png" gives "spritesheets/menu.plist". A dot
// counts only inside the file name: in "a.b/menu" the dot at 1 lies before the name start at 4, so
// the result is "a.b/menu.plist".
std::string ResourceManager::frameListPathFor(const std::string& imagePath) {
    const size_t slash = imagePath.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = imagePath.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) return imagePath + ".plist";
    return imagePath.substr(0, dot) + ".plist";
}

void ResourceManager::notifSpritesheetResourceLoaded(platform::Texture2D* texture, const std::string& path) {
    // A texture that failed to load adds no frames (the cache refuses a null texture).
    platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(frameListPathFor(path), texture);
    // Frames are added before the notification, so listeners can already use them.
    notifyResourceLoaded(texture, path);
}

void ResourceManager::notifyResourceLoaded(platform::Texture2D* /*texture*/, const std::string& /*path*/) {
    ++_currentResourcesCount;
    if (_perResourceListener.callback) {
        // A copy: the listener may replace itself while it runs.
        Listener listener = _perResourceListener;
        listener.callback(nullptr);
    }
    // Comes after the per-resource listener, so the last item is announced before the whole
    // request is.
    completeIfDone();
}

void ResourceManager::completeIfDone() {
    if (!_loadListener.callback || _currentResourcesCount != _totalResourcesCount) return;
    // Cleared before the listener runs, so that a request started inside it begins counting from
    // zero.
    _loading = false;
    const unsigned request = _request;
    Listener listener = _loadListener;
    listener.callback(nullptr);
    // Unless the listener went on to the next request, whose count must stay.
    if (request == _request) _currentResourcesCount = 0;
}

}  // namespace KORVELAB3
