#pragma once

// Hands the process's combo manager to those who reach it without linking the
// combo system: the scripts' ComboManager class, the scene's start-up and
// destruction, and the combo cheat key. The scene's start-up makes the
// manager (it needs the OpenGL context). Installed once by the state manager.
class ComboHookup
{
public:
    static void install();
};
