#pragma once

#include "Kit/Base/Singleton.h"
#include "Kit/Resource/FileController.h"
#include "Kit/Utils/Log.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace Kit::Resource {

// The process-wide cache of resources of one type loaded from files, keyed by
// resource name. The first request for a name loads it through a copy of the
// caller's controller; later requests return the same object without looking
// at the file. A failed load stores nothing, so the next request tries again.
// Entries stay until the program ends; update() lets every controller reload
// its resource in place when its file changed.
template <typename T>
class FileManager : public Base::Singleton<FileManager<T>>
{
public:
    struct Resource {
        std::shared_ptr<FileController<T>> controller;
        std::shared_ptr<T> resource;
    };

    ~FileManager() override = default;

    template <typename Controller>
    std::shared_ptr<T> get(const Controller& controller)
    {
        static_assert(std::is_base_of_v<FileController<T>, Controller>,
                      "FileManager<T>::get needs a FileController<T>");
        const std::string key = controller.getResourceName();
        auto found = mResources.find(key);
        if (found != mResources.end())
            return found->second.resource;

        auto copy = std::make_shared<Controller>(controller);
        std::shared_ptr<T> resource = copy->create();
        if (!resource) {
            Utils::error() << "FileManager::getResource: Resource could not be loaded: " << key
                           << std::endl;
            return nullptr;
        }
        mResources[key] = Resource{copy, resource};
        return resource;
    }

    // The cached resource of that name, or null; never loads.
    std::shared_ptr<T> query(const std::string& name) const
    {
        auto found = mResources.find(name);
        return found == mResources.end() ? nullptr : found->second.resource;
    }

    bool exists(const std::string& name) const { return mResources.count(name) != 0; }
    std::size_t size() const { return mResources.size(); }

    // Lets every entry's controller reload its resource when its file changed.
    void updateAll()
    {
        for (auto& [name, entry] : mResources)
            entry.controller->update(entry.resource);
    }

    typename std::map<std::string, Resource>::iterator begin() { return mResources.begin(); }
    typename std::map<std::string, Resource>::iterator end() { return mResources.end(); }

private:
    friend class Base::Singleton<FileManager<T>>;
    FileManager() = default;

    std::map<std::string, Resource> mResources;
};

} // namespace Kit::Resource
