#pragma once

#include "Kit/Resource/FileController.h"
#include "Lua/LuaScript.h"

#include <memory>
#include <string>

// Loads a script file for the script cache (Kit::Resource::FileManager<LuaScript>):
// a new interpreter, the file read and its top level run once. A file that is
// missing, does not compile or fails at the top level is reported as
// "Lua Error in <file>: <message>" and still gives a script, so the cache keeps
// it and a later call reports its own error (once, while it stays the same).
// Scripts are never reloaded.
class LuaFileController : public Kit::Resource::FileController<LuaScript>
{
public:
    LuaFileController(const std::string& filename, const std::string& folder);

    std::shared_ptr<LuaScript> create() override;
    bool update(std::shared_ptr<LuaScript>& script) override;
};
