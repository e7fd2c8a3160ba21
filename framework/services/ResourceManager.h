#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Ref.h"

namespace platform {
class Texture2D;
}

namespace KORVELAB3 {

class ResourcePackage;

// Owns the resource packages of the catalogue ("resources.xml", read on first use) and loads them
// on request through the texture cache's asynchronous loader. Two listeners follow a request: one
// after every finished resource (progress bars) and one when the whole request is done.
//
// Completions arrive on the main thread; an image already cached completes before the load call
// returns, so a request whose pictures are all cached finishes inside that call. A request with
// nothing to load (no items, an unknown package, an empty list) finishes at once as well, and so
// does an item of a type nothing loads: a loading screen must never wait for ever.
//
// One request at a time: a request started before the previous one finished mixes their counts.
class ResourceManager : public platform::Ref {
public:
    // Listeners get a null argument.
    using Callback = std::function<void(platform::Ref*)>;

    static ResourceManager* resourceManager;
    static std::map<std::string, ResourcePackage*> packages;

    // The instance; the first call creates it and then reads the catalogue.
    static ResourceManager* getManager();

    ~ResourceManager() override;
    bool init();

    // Replaces a package already stored under the same id. The package is not owned.
    void addResourcePackage(ResourcePackage* package);
    ResourcePackage* getResourcePackage(const std::string& id);

    // The target is kept alive for as long as its listener is registered (listeners stay until
    // replaced), so a listener never outlives the object it calls.
    void setResourceLoadListener(platform::Ref* target, Callback callback);
    void setPerResourceLoadedListener(platform::Ref* target, Callback callback);
    template <class T>
    void setResourceLoadListener(T* target, void (T::*callback)(platform::Ref*)) {
        setResourceLoadListener(target, memberCallback(target, callback));
    }
    template <class T>
    void setPerResourceLoadedListener(T* target, void (T::*callback)(platform::Ref*)) {
        setPerResourceLoadedListener(target, memberCallback(target, callback));
    }

    // A package the catalogue does not declare loads nothing, with a warning (once per id).
    void loadResourcePackage(const std::string& id);
    // One request for all of them: the total is the sum of their items.
    void loadResourcePackages(const std::vector<std::string>& ids);
    // Starts every item of the package (the second argument is unused).
    void loadResourcePackage(ResourcePackage* package, int unused);

    // Loads every item of the package at once, on this thread, without listeners: for a scene
    // that is shown without a loading screen in front of it. Unknown ids load nothing.
    void loadResourcePackageNow(const std::string& id);

    // Drops the package's single images from the texture cache; sheets stay.
    void unloadResourcePackage(const std::string& id);
    void unloadResourcePackage(ResourcePackage* package);

    int getTotalResourcesCount() const { return _totalResourcesCount; }
    int getCurrentResourcesCount() const { return _currentResourcesCount; }
    bool isLoading() const { return _loading; }

    // Completion callbacks of the texture loader.
    void notifyResourceLoaded(platform::Texture2D* texture, const std::string& path);
    // Also adds the sheet's frame list: the image path with its extension replaced by ".plist".
    void notifSpritesheetResourceLoaded(platform::Texture2D* texture, const std::string& path);

    // "dir/sheet.png" -> "dir/sheet.plist". Cut at the file name's last dot, so that dots in
    // folder names ("../data", "~/.local") stay; a name without a dot just gets ".plist".
    static std::string frameListPathFor(const std::string& imagePath);

private:
    struct Listener {
        platform::RefPtr<platform::Ref> target;
        Callback callback;
    };

    ResourceManager() = default;

    template <class T>
    static Callback memberCallback(T* target, void (T::*callback)(platform::Ref*)) {
        return [target, callback](platform::Ref* argument) { (target->*callback)(argument); };
    }

    void beginRequest(int total);
    void completeIfDone();
    // The package a scene asks for by id; null, and a warning, when the catalogue has none.
    ResourcePackage* requestedPackage(const std::string& id);

    bool _loading = false;
    Listener _loadListener;
    Listener _perResourceListener;
    int _totalResourcesCount = 0;
    int _currentResourcesCount = 0;
    unsigned _request = 0;  // changes with every request, so a listener may start the next one
};

}  // namespace KORVELAB3
