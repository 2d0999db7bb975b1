/*
 * Builds a script for the cache: it makes a new interpreter and runs the file once, logging any
 * failure and returning the script anyway.
 */
#include "Lua/LuaFileController.h"

#include "Kit/Utils/Log.h"

LuaFileController::LuaFileController(const std::string& filename, const std::string& folder)
    : Kit::Resource::FileController<LuaScript>(filename, folder)
{
}

std::shared_ptr<LuaScript> LuaFileController::create()
{
    auto script = std::make_shared<LuaScript>();
    if (auto error = script->interpreter().runFile(getFullFilePath()))
        Kit::Utils::error() << "Lua Error in " << getResourceName() << ": " << *error << "\n";
    // The script is returned even after an error.
    return script;
}

bool LuaFileController::update(std::shared_ptr<LuaScript>&)
{
    // Leaves the cached script untouched.
    return false;
}
