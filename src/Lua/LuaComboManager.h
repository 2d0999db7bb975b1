#pragma once

#include <functional>
#include <memory>

class Entity;
class ScriptComboManager;

// The combo functions of the scripts (SLB.ComboManager.activate and
// SLB.ComboManager.pickedUp). They reach the process-wide combo manager
// through the source set here, which makes it on first use; the combo system
// sets it. Without a source the calls are reported and do nothing.
class LuaComboManager
{
public:
    using Source = std::function<std::shared_ptr<ScriptComboManager>()>;

    static void setSource(Source source);

    static void activate();
    static void pickedUp(const Entity& entity);

private:
    static std::shared_ptr<ScriptComboManager> manager(const char* operation);
};
