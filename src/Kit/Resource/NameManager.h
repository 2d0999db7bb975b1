#pragma once

#include "Kit/Base/Singleton.h"

#include <map>
#include <memory>
#include <string>

namespace Kit::Resource {

// A process-wide registry of shared objects by name, in byte-wise name order.
// Iterators stay valid while entries are added, so a caller may keep a cursor
// into the registry.
template <typename T>
class NameManager : public Base::Singleton<NameManager<T>>
{
public:
    using Map = std::map<std::string, std::shared_ptr<T>>;
    using iterator = typename Map::iterator;

    ~NameManager() override = default;

    // Registers the object under the name, replacing an entry of that name.
    void add(const std::string& name, std::shared_ptr<T> object) { mObjects[name] = std::move(object); }

    // The object of that name, or null when there is none.
    std::shared_ptr<T> query(const std::string& name) const
    {
        auto found = mObjects.find(name);
        return found == mObjects.end() ? nullptr : found->second;
    }

    // The object of that name; when there is none, makes it with the
    // controller's create() and registers it (nothing is registered on failure).
    template <typename Controller>
    std::shared_ptr<T> get(const std::string& name, Controller& control)
    {
        auto found = mObjects.find(name);
        if (found != mObjects.end())
            return found->second;
        std::shared_ptr<T> object = control.create();
        if (object)
            mObjects[name] = object;
        return object;
    }

    // Forgets every entry (for instance, from a ReleaseRegistry function).
    void clear()
    {
        Map gone;
        gone.swap(mObjects);
    }

    // Drops the entry of that name; iterators to other entries stay valid.
    void remove(const std::string& name) { mObjects.erase(name); }

    bool exists(const std::string& name) const { return mObjects.count(name) != 0; }
    std::size_t size() const { return mObjects.size(); }

    iterator begin() { return mObjects.begin(); }
    iterator end() { return mObjects.end(); }

private:
    friend class Base::Singleton<NameManager<T>>;
    NameManager() = default;

    Map mObjects;
};

} // namespace Kit::Resource
