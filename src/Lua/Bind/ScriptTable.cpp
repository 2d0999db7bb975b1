#include "Lua/Bind/ScriptTable.h"

#include "Lua/Bind/Callable.h"
#include "Lua/Bind/ClassRegistry.h"
#include "Lua/Bind/Handle.h"
#include "Lua/Bind/Stack.h"

#include <lua.hpp>

#include <cstring>
#include <exception>
#include <memory>
#include <new>

// Interpreter errors unwind with longjmp, which must not pass C++ frames that
// hold objects, and C++ exceptions must not pass the interpreter. So every
// bound call runs inside callBound, which catches everything the game throws,
// lets every C++ object go, and only then raises the script error.

namespace Bind {

namespace {

// The userdata that keeps one bound call alive for as long as the interpreter holds it.
struct Holder
{
    std::shared_ptr<const Callable> call;
};

int releaseHolder(lua_State* state)
{
    if (auto* holder = static_cast<Holder*>(lua_touserdata(state, 1)))
        holder->~Holder();
    return 0;
}

void copyMessage(char* buffer, std::size_t size, const char* text)
{
    std::strncpy(buffer, text ? text : "", size - 1);
    buffer[size - 1] = '\0';
}

int callBound(lua_State* state)
{
    constexpr std::size_t kMessageSize = 1024;
    char message[kMessageSize];
    {
        const auto* holder = static_cast<const Holder*>(lua_touserdata(state, lua_upvalueindex(1)));
        try {
            Stack stack(state);
            return holder->call->call(stack);
        } catch (const std::exception& error) {
            copyMessage(message, kMessageSize, error.what());
        } catch (...) {
            copyMessage(message, kMessageSize, "the game failed in a call from a script");
        }
    }
    lua_pushstring(state, message);
    return lua_error(state);
}

// Pushes a closure of callBound for the call.
void pushBound(lua_State* state, const std::shared_ptr<const Callable>& call)
{
    void* memory = lua_newuserdata(state, sizeof(Holder));
    new (memory) Holder{call};
    lua_getfield(state, LUA_REGISTRYINDEX, RegistryKey::kHolder);
    lua_setmetatable(state, -2);
    lua_pushcclosure(state, callBound, 1);
}

// When the table at the upvalue holds a function under the key (value 2), calls it
// with the first `arguments` values and keeps `results` results; else false.
bool callEntry(lua_State* state, int upvalue, int arguments, int results)
{
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(upvalue));
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        return false;
    }
    for (int i = 1; i <= arguments; ++i)
        lua_pushvalue(state, i);
    lua_call(state, arguments, results);
    return true;
}

// __index of handles and class values with properties: upvalues methods, getters.
int indexWithProperties(lua_State* state)
{
    if (callEntry(state, 2, 2, 1))
        return 1;
    lua_pushvalue(state, 2);
    lua_rawget(state, lua_upvalueindex(1));
    return 1;
}

// __newindex: upvalues setters, the class record's address (for the message).
int newIndex(lua_State* state)
{
    if (callEntry(state, 1, 3, 0))
        return 0;
    lua_pushfstring(state, "(%p)__newindex metamethod not implemented", lua_touserdata(state, lua_upvalueindex(2)));
    return lua_error(state);
}

// __call of a class value: upvalue the script name.
int noConstructor(lua_State* state)
{
    lua_pushfstring(state, "ClassInfo '%s' is abstract ( or doesn't have a constructor ) ",
                    lua_tostring(state, lua_upvalueindex(1)));
    return lua_error(state);
}

// __tostring of a handle: upvalue the script name.
int handleText(lua_State* state)
{
    const void* object = nullptr;
    if (lua_objlen(state, 1) == sizeof(Handle))
        object = static_cast<const Handle*>(lua_touserdata(state, 1))->object;
    lua_pushfstring(state, "%s: %p", lua_tostring(state, lua_upvalueindex(1)), object);
    return 1;
}

// __tostring of a class value: upvalue the script name.
int classText(lua_State* state)
{
    lua_pushfstring(state, "class %s", lua_tostring(state, lua_upvalueindex(1)));
    return 1;
}

// Sets field name of the table on top to the value on top, popping the value.
void setField(lua_State* state, const char* name)
{
    lua_setfield(state, -2, name);
}

// Pushes the class's __index and __newindex (in that order).
void pushAccess(lua_State* state, const ClassInfo& info)
{
    lua_newtable(state); // methods
    for (const auto& member : info.members()) {
        pushBound(state, member.call);
        lua_setfield(state, -2, member.name.c_str());
    }
    lua_newtable(state); // getters
    lua_newtable(state); // setters
    for (const auto& property : info.properties()) {
        pushBound(state, property.get);
        lua_setfield(state, -3, property.name.c_str());
        pushBound(state, property.set);
        lua_setfield(state, -2, property.name.c_str());
    }
    // stack: methods getters setters
    lua_pushlightuserdata(state, const_cast<ClassInfo*>(&info));
    lua_pushcclosure(state, newIndex, 2); // methods getters newindex
    lua_insert(state, -3);                // newindex methods getters
    if (info.properties().empty()) {
        lua_pop(state, 1);                // the methods table itself serves as __index
    } else {
        lua_pushcclosure(state, indexWithProperties, 2);
    }
    lua_insert(state, -2); // index newindex
}

// Pushes a new metatable with the __index and __newindex at the two stack
// positions and a __tostring closure of the script name.
void pushMetatable(lua_State* state, int index, int newIndex, const char* name, lua_CFunction text)
{
    lua_newtable(state);
    lua_pushvalue(state, index);
    setField(state, "__index");
    lua_pushvalue(state, newIndex);
    setField(state, "__newindex");
    lua_pushstring(state, name);
    lua_pushcclosure(state, text, 1);
    setField(state, "__tostring");
}

void installClass(lua_State* state, const ClassInfo& info)
{
    const char* name = info.scriptName().c_str();
    pushAccess(state, info);
    const int newIndex = lua_gettop(state);
    const int index = newIndex - 1;

    // The metatable of the class's handles, kept in the registry by native type.
    lua_getfield(state, LUA_REGISTRYINDEX, RegistryKey::kClasses);
    lua_pushstring(state, info.type().name());
    pushMetatable(state, index, newIndex, name, handleText);
    lua_rawset(state, -3);
    lua_pop(state, 1);

    // The class value SLB.<name>: an empty table whose metatable answers.
    lua_getglobal(state, "SLB");
    lua_newtable(state);
    pushMetatable(state, index, newIndex, name, classText);
    lua_pushstring(state, name);
    lua_pushcclosure(state, noConstructor, 1);
    setField(state, "__call");
    lua_pushstring(state, name);
    setField(state, RegistryKey::kClassName);
    lua_setmetatable(state, -2);
    setField(state, name);
    lua_pop(state, 3);
}

} // namespace

void ScriptTable::install(lua_State* state, const ClassRegistry& registry)
{
    lua_newtable(state);
    lua_pushcfunction(state, releaseHolder);
    setField(state, "__gc");
    lua_setfield(state, LUA_REGISTRYINDEX, RegistryKey::kHolder);

    lua_newtable(state);
    lua_setfield(state, LUA_REGISTRYINDEX, RegistryKey::kClasses);

    lua_newtable(state);
    lua_setglobal(state, "SLB");

    for (const auto& info : registry.classes())
        if (!info->scriptName().empty())
            installClass(state, *info);
}

} // namespace Bind
