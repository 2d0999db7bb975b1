#pragma once

struct lua_State;

namespace Bind {

class ClassRegistry;

// Puts the global table SLB into an interpreter: one value per script class,
// SLB.<script name>, whose members are the class's methods and static
// functions, and the metatables the class's handles get. Each interpreter
// keeps its own shares of the bound calls.
class ScriptTable
{
public:
    static void install(lua_State* state, const ClassRegistry& registry);
};

} // namespace Bind
