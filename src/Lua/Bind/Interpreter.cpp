/*
 * Wraps one Lua state. Setup opens the standard libraries and the class table under lua_cpcall, so
 * a Lua error there closes the state and throws bad_alloc. Scripts run as load then pcall, with
 * any error popped as text. Globals are read and written raw on the globals table, and each call
 * leaves the stack as it found it.
 */
#include "Lua/Bind/Interpreter.h"

#include "Lua/Bind/ClassRegistry.h"
#include "Lua/Bind/ScriptError.h"
#include "Lua/Bind/ScriptTable.h"
#include "Lua/Bind/Stack.h"

#include <lua.hpp>

#include <new>

namespace Bind {

namespace {

struct Setup
{
    const ClassRegistry* registry;
};

int setUp(lua_State* state)
{
    // The setup record arrives as the light userdata lua_cpcall passes as the first argument.
    const auto* setup = static_cast<const Setup*>(lua_touserdata(state, 1));
    luaL_openlibs(state);
    ScriptTable::install(state, *setup->registry);
    return 0;
}

} // namespace

Interpreter::Interpreter() : Interpreter(ClassRegistry::defaultRegistry()) {}

Interpreter::Interpreter(const ClassRegistry& registry) : mState(luaL_newstate())
{
    if (!mState)
        throw std::bad_alloc();
    Setup setup{&registry};
    // A nonzero status means setup raised a Lua error, such as running out of memory; the state is
    // closed here because the destructor will not run.
    if (lua_cpcall(mState, setUp, &setup) != 0) {
        lua_close(mState);
        throw std::bad_alloc();
    }
}

Interpreter::~Interpreter()
{
    lua_close(mState);
}

std::string Interpreter::popError()
{
    std::string text;
    // lua_tostring gives null for an error object that is neither a string nor a number, such as a
    // table, so its type name is reported instead.
    if (const char* message = lua_tostring(mState, -1))
        text = message;
    else
        text = std::string("(error object is a ") + luaL_typename(mState, -1) + " value)";
    lua_pop(mState, 1);
    return text;
}

std::optional<std::string> Interpreter::callLoaded(int loadStatus)
{
    if (loadStatus != 0)
        return popError();
    // The loaded chunk is on top, so top is the height below it, and settop later drops whatever
    // results the chunk returned.
    const int top = lua_gettop(mState) - 1;
    if (lua_pcall(mState, 0, LUA_MULTRET, 0) != 0)
        return popError();
    lua_settop(mState, top);
    return std::nullopt;
}

std::optional<std::string> Interpreter::runFile(const std::string& path)
{
    return callLoaded(luaL_loadfile(mState, path.c_str()));
}

std::optional<std::string> Interpreter::run(const std::string& chunk)
{
    return callLoaded(luaL_loadstring(mState, chunk.c_str()));
}

void Interpreter::setNumber(const std::string& name, double value)
{
    lua_pushlstring(mState, name.data(), name.size());
    lua_pushnumber(mState, static_cast<lua_Number>(value));
    lua_rawset(mState, LUA_GLOBALSINDEX);
}

void Interpreter::setBoolean(const std::string& name, bool value)
{
    lua_pushlstring(mState, name.data(), name.size());
    lua_pushboolean(mState, value ? 1 : 0);
    lua_rawset(mState, LUA_GLOBALSINDEX);
}

void Interpreter::setNil(const std::string& name)
{
    lua_pushlstring(mState, name.data(), name.size());
    lua_pushnil(mState);
    lua_rawset(mState, LUA_GLOBALSINDEX);
}

bool Interpreter::setObject(const std::string& name, const std::type_info& type, void* object)
{
    lua_pushlstring(mState, name.data(), name.size());
    bool known = true;
    // pushObject throws ScriptError for an unknown class; nil takes its place, so the name pushed
    // first still gets a value and rawset stays balanced.
    try {
        Stack stack(mState);
        stack.pushObject(type, object);
    } catch (const ScriptError&) {
        lua_pushnil(mState);
        known = false;
    }
    lua_rawset(mState, LUA_GLOBALSINDEX);
    return known;
}

std::optional<double> Interpreter::number(const std::string& name) const
{
    lua_pushlstring(mState, name.data(), name.size());
    lua_rawget(mState, LUA_GLOBALSINDEX);
    std::optional<double> value;
    // Only a real number counts, since lua_tonumber would also convert numeric strings.
    if (lua_type(mState, -1) == LUA_TNUMBER)
        value = static_cast<double>(lua_tonumber(mState, -1));
    lua_pop(mState, 1);
    return value;
}

std::optional<std::string> Interpreter::text(const std::string& name) const
{
    lua_pushlstring(mState, name.data(), name.size());
    lua_rawget(mState, LUA_GLOBALSINDEX);
    std::optional<std::string> value;
    if (lua_type(mState, -1) == LUA_TSTRING)
        value = lua_tostring(mState, -1);
    lua_pop(mState, 1);
    return value;
}

bool Interpreter::isNil(const std::string& name) const
{
    lua_pushlstring(mState, name.data(), name.size());
    lua_rawget(mState, LUA_GLOBALSINDEX);
    const bool nil = lua_isnil(mState, -1);
    lua_pop(mState, 1);
    return nil;
}

} // namespace Bind
