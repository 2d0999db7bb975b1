#pragma once

#include "Lua/Bind/ClassInfo.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace Bind {

// The script classes, one per native type, in the order in which they were
// first registered. Every interpreter made afterwards sees them as the table
// SLB; an interpreter keeps what it was given, so destroying the registry
// leaves running interpreters usable.
class ClassRegistry
{
public:
    ClassRegistry() = default;
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // The process-wide registry the game registers into, made on first use.
    static ClassRegistry& defaultRegistry();
    // Destroys the process-wide registry with every class; the next use makes a new, empty one.
    static void destroyDefault();

    // The class of the type, made when the type is new.
    ClassInfo& classOf(const std::type_info& type);
    // The class of the type, or null.
    const ClassInfo* find(const std::type_info& type) const;

    const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return mClasses; }

private:
    std::vector<std::unique_ptr<ClassInfo>> mClasses;
};

} // namespace Bind
