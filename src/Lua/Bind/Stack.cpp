/*
 * Converts between the interpreter's stack and the values the binding templates use, without
 * raising interpreter errors. Handle metatables live in the interpreter registry, in the table
 * under RegistryKey::kClasses, keyed by the native type's type_info name. knowsClass and
 * pushObject look a class up there. A handle is a userdata exactly the size of Handle, and object
 * accepts only a handle with the right magic value and exactly the requested type. Every method
 * leaves the stack as it found it, apart from the one value that a push method adds.
 */
#include "Lua/Bind/Stack.h"

#include "Lua/Bind/Handle.h"
#include "Lua/Bind/Value.h"

#include <lua.hpp>

namespace Bind {

namespace {

// Pushes the handle metatable of the type, or nil.
void pushHandleMetatable(lua_State* state, const std::type_info& type)
{
    // Without the classes table, nil stands in for the metatable, so callers see an unknown class
    // instead of indexing a non-table.
    lua_getfield(state, LUA_REGISTRYINDEX, RegistryKey::kClasses);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_pushnil(state);
        return;
    }
    lua_pushstring(state, type.name());
    // The raw lookup skips any __index, so only registered entries count. Removing the classes
    // table leaves just the metatable or nil.
    lua_rawget(state, -2);
    lua_remove(state, -2);
}

} // namespace

int Stack::count() const
{
    return lua_gettop(mState);
}

std::optional<double> Stack::number(int index) const
{
    const int type = lua_type(mState, index);
    // A string such as "12" counts as a number, while "abc" gives nothing.
    if (type == LUA_TNUMBER || (type == LUA_TSTRING && lua_isnumber(mState, index)))
        return static_cast<double>(lua_tonumber(mState, index));
    return std::nullopt;
}

bool Stack::truthy(int index) const
{
    return lua_toboolean(mState, index) != 0;
}

std::optional<std::string> Stack::text(int index) const
{
    const int type = lua_type(mState, index);
    // Without this check, lua_tostring would accept only strings and numbers anyway, but it would
    // convert a number in place on the stack.
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return std::nullopt;
    const char* text = lua_tostring(mState, index);
    return std::string(text ? text : "");
}

std::string Stack::typeName(int index) const
{
    return lua_typename(mState, lua_type(mState, index));
}

bool Stack::knowsClass(const std::type_info& type) const
{
    pushHandleMetatable(mState, type);
    const bool known = lua_istable(mState, -1);
    lua_pop(mState, 1);
    return known;
}

void* Stack::object(int index, const std::type_info& type) const
{
    // Checking the block size keeps any other userdata from being read as a Handle.
    if (lua_type(mState, index) != LUA_TUSERDATA || lua_objlen(mState, index) != sizeof(Handle))
        return nullptr;
    const auto* handle = static_cast<const Handle*>(lua_touserdata(mState, index));
    // Only the exact type matches: a handle of a derived or base class gives null.
    if (!handle || handle->magic != Handle::kMagic || !handle->type || *handle->type != type)
        return nullptr;
    return handle->object;
}

std::optional<std::string> Stack::classObjectName(int index) const
{
    // lua_getmetatable pushes nothing when it returns zero, so the early return leaves the stack
    // balanced.
    if (!lua_istable(mState, index) || !lua_getmetatable(mState, index))
        return std::nullopt;
    lua_pushstring(mState, RegistryKey::kClassName);
    lua_rawget(mState, -2);
    std::optional<std::string> name;
    if (lua_type(mState, -1) == LUA_TSTRING)
        name = lua_tostring(mState, -1);
    // Pops the field value and the metatable.
    lua_pop(mState, 2);
    return name;
}

void Stack::pushNil()
{
    lua_pushnil(mState);
}

void Stack::pushNumber(double value)
{
    lua_pushnumber(mState, static_cast<lua_Number>(value));
}

void Stack::pushBoolean(bool value)
{
    lua_pushboolean(mState, value ? 1 : 0);
}

void Stack::pushText(const std::string& text)
{
    lua_pushlstring(mState, text.data(), text.size());
}

void Stack::pushObject(const std::type_info& type, void* object)
{
    if (!object) {
        lua_pushnil(mState);
        return;
    }
    pushHandleMetatable(mState, type);
    if (!lua_istable(mState, -1)) {
        lua_pop(mState, 1);
        // The metatable slot is popped before the throw, so the stack stays balanced.
        throw unknownClass(type);
    }
    auto* handle = static_cast<Handle*>(lua_newuserdata(mState, sizeof(Handle)));
    *handle = Handle{Handle::kMagic, &type, object};
    // The stack goes from [metatable, handle] to [handle, metatable]. lua_setmetatable then pops
    // the metatable and leaves only the new handle.
    lua_insert(mState, -2);
    lua_setmetatable(mState, -2);
}

} // namespace Bind
