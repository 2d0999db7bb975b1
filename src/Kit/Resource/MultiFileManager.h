#pragma once

#include "Kit/Base/Singleton.h"
#include "Kit/Resource/BasicCreateController.h"
#include "Kit/Resource/BasicUpdateController.h"
#include "Kit/Resource/ReleaseRegistry.h"
#include "Kit/Resource/ResourceCache.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace Kit::Resource {

// The process-wide cache of resources made from several files (shader
// programs), keyed by the controller's resource name, which names its file
// list: the same list gives the same object.
template <typename T>
class MultiFileManager : public Base::Singleton<MultiFileManager<T>>,
                         public ResourceCache<T, BasicUpdateController<T>>
{
public:
    ~MultiFileManager() override = default;

    template <typename Controller>
    std::shared_ptr<T> get(const Controller& controller)
    {
        return this->load(controller, "MultiFileManager");
    }

private:
    friend class Base::Singleton<MultiFileManager<T>>;
    MultiFileManager()
    {
        // Its objects go while the context is still current.
        ReleaseRegistry::add(std::string("MultiFileManager ") + typeid(T).name(),
                             [] { MultiFileManager::the()->clear(); });
    }
};

} // namespace Kit::Resource
