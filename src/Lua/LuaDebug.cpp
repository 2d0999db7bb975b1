/*
 * Writes a script's text to standard output, followed by a line break.
 */
#include "Lua/LuaDebug.h"

#include <iostream>

void LuaDebug::message(std::string text)
{
    std::cout << text << std::endl;
}
