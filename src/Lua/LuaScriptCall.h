#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class LuaScript;

// One use of a script file by a runner: fetches the file's interpreter from
// the script cache (loading the file at its first use), sets the globals and
// runs a chunk such as "main();". A failure of the chunk is logged as
// "in Lua-Skript <file>:<message>" and play goes on; the same failure of the
// same file again is not logged again (see LuaScript::isNewError).
//
// The objects handed as globals belong to the game and may be gone after the
// call (a hit entity is deleted right after its script), so every object
// global set through this call becomes nil again when the call ends.
class LuaScriptCall
{
public:
    // The folder every script file is read from.
    static constexpr const char* kFolder = "LuaScripts/";

    explicit LuaScriptCall(const std::string& fileName);
    ~LuaScriptCall();

    LuaScriptCall(const LuaScriptCall&) = delete;
    LuaScriptCall& operator=(const LuaScriptCall&) = delete;

    template <class T>
    void setObject(const std::string& name, T* object)
    {
        setObject(name, typeid(T), static_cast<void*>(object));
    }
    void setNumber(const std::string& name, double value);
    void setBoolean(const std::string& name, bool value);

    // Compiles and runs the chunk; false (after the error line) when it fails.
    bool run(const std::string& chunk);

private:
    void setObject(const std::string& name, const std::type_info& type, void* object);

    std::string mFileName;
    std::shared_ptr<LuaScript> mScript;
    std::vector<std::string> mObjectGlobals;
};
