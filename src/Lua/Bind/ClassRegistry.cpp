/*
 * Holds one ClassInfo per native type, matched by comparing type_info, plus a process-wide
 * instance made on first use that can be destroyed and made again.
 */
#include "Lua/Bind/ClassRegistry.h"

namespace Bind {

namespace {

std::unique_ptr<ClassRegistry>& defaultInstance()
{
    static std::unique_ptr<ClassRegistry> instance;
    return instance;
}

} // namespace

ClassRegistry& ClassRegistry::defaultRegistry()
{
    auto& instance = defaultInstance();
    if (!instance)
        instance = std::make_unique<ClassRegistry>();
    return *instance;
}

void ClassRegistry::destroyDefault()
{
    defaultInstance().reset();
}

ClassInfo& ClassRegistry::classOf(const std::type_info& type)
{
    for (auto& info : mClasses)
        if (info->type() == type)
            return *info;
    // Each ClassInfo sits behind a unique_ptr, so references already handed out stay valid when
    // the vector grows.
    mClasses.push_back(std::make_unique<ClassInfo>(type));
    return *mClasses.back();
}

const ClassInfo* ClassRegistry::find(const std::type_info& type) const
{
    for (const auto& info : mClasses)
        if (info->type() == type)
            return info.get();
    return nullptr;
}

} // namespace Bind
