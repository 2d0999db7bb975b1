/*
 * Wraps a single use of a cached script: it fetches the interpreter, sets globals, runs a chunk
 * and logs failures. It records each object global it sets, and the destructor sets each of them
 * back to nil. When the script cannot be fetched, mScript stays null and every later call does
 * nothing.
 */
#include "Lua/LuaScriptCall.h"

#include "Kit/Resource/FileManager.h"
#include "Kit/Utils/Log.h"
#include "Lua/LuaFileController.h"
#include "Lua/LuaScript.h"

#include <algorithm>
#include <exception>

LuaScriptCall::LuaScriptCall(const std::string& fileName) : mFileName(fileName)
{
    try {
        // A throw from the cache is logged here and not passed on, so the caller still gets a
        // usable but inert call.
        mScript = Kit::Resource::FileManager<LuaScript>::the()->get(LuaFileController(fileName, kFolder));
    } catch (const std::exception& error) {
        Kit::Utils::error() << "in Lua-Skript " << mFileName << ": no interpreter (" << error.what() << ")"
                            << std::endl;
    }
}

LuaScriptCall::~LuaScriptCall()
{
    if (!mScript)
        return;
    // The globals are cleared in the order they were first set.
    for (const std::string& name : mObjectGlobals)
        mScript->interpreter().setNil(name);
}

void LuaScriptCall::setObject(const std::string& name, const std::type_info& type, void* object)
{
    if (!mScript)
        return;
    // A name set again, as happens on each track, is recorded once.
    if (std::find(mObjectGlobals.begin(), mObjectGlobals.end(), name) == mObjectGlobals.end())
        mObjectGlobals.push_back(name);
    // The name stays recorded even on failure, so it is still set to nil at the end.
    if (!mScript->interpreter().setObject(name, type, object))
        Kit::Utils::error() << "in Lua-Skript " << mFileName << ": the global " << name
                            << " is of a class that scripts do not know" << std::endl;
}

void LuaScriptCall::setNumber(const std::string& name, double value)
{
    if (mScript)
        mScript->interpreter().setNumber(name, value);
}

void LuaScriptCall::setBoolean(const std::string& name, bool value)
{
    if (mScript)
        mScript->interpreter().setBoolean(name, value);
}

bool LuaScriptCall::run(const std::string& chunk)
{
    if (!mScript)
        return false;
    if (auto error = mScript->interpreter().run(chunk)) {
        // A message identical to the last one is not logged again.
        if (mScript->isNewError(*error))
            Kit::Utils::error() << "in Lua-Skript " << mFileName << ":" << *error << std::endl;
        return false;
    }
    return true;
}
