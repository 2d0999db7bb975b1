#pragma once

#include "Kit/Base/Singleton.h"
#include "Kit/Resource/FileController.h"
#include "Kit/Resource/ReleaseRegistry.h"
#include "Kit/Resource/ResourceCache.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <type_traits>

namespace Kit::Resource {

// The process-wide cache of resources of one type loaded from one file each,
// keyed by resource name (the bare file name).
template <typename T>
class FileManager : public Base::Singleton<FileManager<T>>, public ResourceCache<T, FileController<T>>
{
public:
    ~FileManager() override = default;

    template <typename Controller>
    std::shared_ptr<T> get(const Controller& controller)
    {
        static_assert(std::is_base_of_v<FileController<T>, Controller>,
                      "FileManager<T>::get needs a FileController<T>");
        return this->load(controller, "FileManager");
    }

private:
    friend class Base::Singleton<FileManager<T>>;
    FileManager()
    {
        // Its objects go while the context is still current.
        ReleaseRegistry::add(std::string("FileManager ") + typeid(T).name(),
                             [] { FileManager::the()->clear(); });
    }
};

} // namespace Kit::Resource
