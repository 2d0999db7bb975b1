/*
 * Forwards the scripts' combo calls to whatever manager the installed source returns. It takes a
 * shared reference for each call, and it logs a warning and does nothing when the source is empty
 * or returns null.
 */
#include "Lua/LuaComboManager.h"

#include "Kit/Utils/Log.h"
#include "Lua/ScriptComboManager.h"

#include <utility>

namespace {

// The function-local static is built on first use.
LuaComboManager::Source& source()
{
    static LuaComboManager::Source current;
    return current;
}

} // namespace

void LuaComboManager::setSource(Source newSource)
{
    source() = std::move(newSource);
}

std::shared_ptr<ScriptComboManager> LuaComboManager::manager(const char* operation)
{
    // An unset source counts the same as one that returns null.
    std::shared_ptr<ScriptComboManager> manager = source() ? source()() : nullptr;
    if (!manager)
        Kit::Utils::warning() << "LuaComboManager::" << operation << ": there is no combo manager" << std::endl;
    return manager;
}

void LuaComboManager::activate()
{
    // The shared reference keeps the manager for the length of the call.
    if (auto held = manager("activate"))
        held->activate();
}

void LuaComboManager::pickedUp(const Entity& entity)
{
    if (auto held = manager("pickedUp"))
        held->pickedUp(entity);
}
