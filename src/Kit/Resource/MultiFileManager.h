#pragma once

#include "Kit/Base/Singleton.h"
#include "Kit/Resource/BasicCreateController.h"
#include "Kit/Resource/BasicUpdateController.h"
#include "Kit/Utils/Log.h"

#include <map>
#include <memory>
#include <string>

namespace Kit::Resource {

// The process-wide cache of resources made from several files (shader
// programs), keyed by the controller's resource name, which names its file
// list: the same list gives the same object. Otherwise like FileManager: a
// miss loads through a copy of the controller, a failed load stores nothing,
// entries stay until the program ends, and updateAll() lets each controller
// reload its resource in place.
template <typename T>
class MultiFileManager : public Base::Singleton<MultiFileManager<T>>
{
public:
    struct Resource {
        std::shared_ptr<BasicUpdateController<T>> controller;
        std::shared_ptr<T> resource;
    };

    ~MultiFileManager() override = default;

    template <typename Controller>
    std::shared_ptr<T> get(const Controller& controller)
    {
        const std::string key = controller.getResourceName();
        auto found = mResources.find(key);
        if (found != mResources.end())
            return found->second.resource;

        auto copy = std::make_shared<Controller>(controller);
        std::shared_ptr<T> resource = copy->create();
        if (!resource) {
            Utils::error() << "MultiFileManager::getResource: Resource could not be loaded: " << key
                           << std::endl;
            return nullptr;
        }
        mResources[key] = Resource{copy, resource};
        return resource;
    }

    std::shared_ptr<T> query(const std::string& name) const
    {
        auto found = mResources.find(name);
        return found == mResources.end() ? nullptr : found->second.resource;
    }

    bool exists(const std::string& name) const { return mResources.count(name) != 0; }
    std::size_t size() const { return mResources.size(); }

    void updateAll()
    {
        for (auto& [name, entry] : mResources)
            entry.controller->update(entry.resource);
    }

    typename std::map<std::string, Resource>::iterator begin() { return mResources.begin(); }
    typename std::map<std::string, Resource>::iterator end() { return mResources.end(); }

private:
    friend class Base::Singleton<MultiFileManager<T>>;
    MultiFileManager() = default;

    std::map<std::string, Resource> mResources;
};

} // namespace Kit::Resource
