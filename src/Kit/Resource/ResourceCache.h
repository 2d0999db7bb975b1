#pragma once

#include "Kit/Base/FileHelpers.h"
#include "Kit/Utils/Log.h"

#include <map>
#include <memory>
#include <string>

namespace Kit::Resource {

// The cache behind the file managers: resources by resource name, each with a
// copy of the controller that made it. The first request for a name loads it
// through a copy of the caller's controller; later requests return the same
// object without looking at any file. A failed load stores no resource: the
// name is remembered with the state of its files (their modification times),
// and a later request tries again only once those files changed, so a missing
// or damaged file asked for by many users (every entity type that shares a
// texture, every pass that shares a program) is reported once, not at every
// request. Entries stay until clear() (the file managers clear themselves
// through the ReleaseRegistry before the window system shuts down);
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

    // Forgets the entry and the failure of that name: the next request loads
    // the file again. The resource goes once its other holders let go too.
    void forget(const std::string& name)
    {
        mFailures.erase(name);
        auto found = mResources.find(name);
        if (found == mResources.end())
            return;
        Resource gone = std::move(found->second); // its destructor may ask the cache again
        mResources.erase(found);
    }

    // Forgets every entry and every failure; a resource goes once its other
    // holders let go too.
    void clear()
    {
        Map gone;
        gone.swap(mResources); // destructors that ask the cache again find it empty
        mFailures.clear();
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

        const std::string sources = sourceState(controller);
        auto failed = mFailures.find(key);
        if (failed != mFailures.end() && failed->second == sources)
            return nullptr; // reported already, and nothing changed since

        auto copy = std::make_shared<Controller>(controller);
        std::shared_ptr<T> resource = copy->create();
        if (!resource) {
            Utils::error() << managerName << "::getResource: Resource could not be loaded: " << key
                           << std::endl;
            mFailures[key] = sources;
            return nullptr;
        }
        if (failed != mFailures.end())
            mFailures.erase(failed);
        mResources[key] = Resource{copy, resource};
        return resource;
    }

private:
    // The files a controller reads, each with its modification time (0 while
    // missing). A controller that names no files gives an empty text: its
    // failure stands until clear().
    template <typename Controller>
    static std::string sourceState(const Controller& controller)
    {
        std::string state;
        const auto add = [&state](const std::string& path) {
            state += path + '\n' + std::to_string(Base::FileHelpers::getFileModificationTime(path)) + '\n';
        };
        if constexpr (requires { controller.getFullFilePath(); }) {
            add(controller.getFullFilePath());
        } else if constexpr (requires { controller.resolveFiles(); }) {
            for (const std::string& path : controller.resolveFiles())
                add(path);
        }
        return state;
    }

    Map mResources;
    // Names whose load failed, with the state of their files at that time.
    std::map<std::string, std::string> mFailures;
};

} // namespace Kit::Resource
