#pragma once

#include "Kit/Utils/Log.h"

#include <map>
#include <memory>
#include <string>

namespace Kit::Resource {

// The cache behind the file managers: resources by resource name, each with a
// copy of the controller that made it. The first request for a name loads it
// through a copy of the caller's controller; later requests return the same
// object without looking at any file. A failed load stores nothing, so the next
// request tries again. Entries stay until clear() (the file managers clear
// themselves through the ReleaseRegistry before the window system shuts down);
// updateAll() lets every controller reload its resource in place.
template <typename T, typename ControllerBase>
class ResourceCache
{
public:
    struct Resource {
        std::shared_ptr<ControllerBase> controller;
        std::shared_ptr<T> resource;
    };
    using Map = std::map<std::string, Resource>;

    // The cached resource of that name, or null; never loads.
    std::shared_ptr<T> query(const std::string& name) const
    {
        auto found = mResources.find(name);
        return found == mResources.end() ? nullptr : found->second.resource;
    }

    bool exists(const std::string& name) const { return mResources.count(name) != 0; }
    std::size_t size() const { return mResources.size(); }

    // Lets every entry's controller reload its resource when its files changed.
    void updateAll()
    {
        for (auto& [name, entry] : mResources)
            entry.controller->update(entry.resource);
    }

    // Forgets every entry; a resource goes once its other holders let go too.
    void clear()
    {
        Map gone;
        gone.swap(mResources); // destructors that ask the cache again find it empty
    }

    typename Map::iterator begin() { return mResources.begin(); }
    typename Map::iterator end() { return mResources.end(); }

protected:
    ResourceCache() = default;
    ~ResourceCache() = default;

    // `managerName` starts the error line of a failed load.
    template <typename Controller>
    std::shared_ptr<T> load(const Controller& controller, const char* managerName)
    {
        const std::string key = controller.getResourceName();
        auto found = mResources.find(key);
        if (found != mResources.end())
            return found->second.resource;

        auto copy = std::make_shared<Controller>(controller);
        std::shared_ptr<T> resource = copy->create();
        if (!resource) {
            Utils::error() << managerName << "::getResource: Resource could not be loaded: " << key
                           << std::endl;
            return nullptr;
        }
        mResources[key] = Resource{copy, resource};
        return resource;
    }

private:
    Map mResources;
};

} // namespace Kit::Resource
