#pragma once

#include <optional>
#include <string>
#include <typeinfo>

struct lua_State;

namespace Bind {

class ClassRegistry;

// One Lua 5.1 interpreter with the standard libraries and the table SLB of the
// script classes registered so far. Nothing the scripts do can raise a C++
// exception out of it or unwind through the caller: every failure comes back
// as an error text.
class Interpreter
{
public:
    Interpreter();
    explicit Interpreter(const ClassRegistry& registry);
    ~Interpreter();

    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Loads the file and runs its top level once; the error text when it does
    // not load, does not compile or raises an error.
    std::optional<std::string> runFile(const std::string& path);
    // Compiles the chunk text and runs it; the error text on failure.
    std::optional<std::string> run(const std::string& chunk);

    // Globals, set as fields of the globals table (no metamethods run).
    void setNumber(const std::string& name, double value);
    void setBoolean(const std::string& name, bool value);
    void setNil(const std::string& name);
    // Hands the object as a fresh, non-owning handle of the script class of
    // T; null becomes nil. When scripts do not know the class the global
    // becomes nil and the answer is false.
    template <class T>
    bool setObject(const std::string& name, T* object)
    {
        return setObject(name, typeid(T), static_cast<void*>(object));
    }
    bool setObject(const std::string& name, const std::type_info& type, void* object);

    // Reading globals back (for the game's checks and tests).
    std::optional<double> number(const std::string& name) const;
    std::optional<std::string> text(const std::string& name) const;
    bool isNil(const std::string& name) const;

private:
    std::optional<std::string> callLoaded(int loadStatus);
    std::string popError();

    lua_State* mState;
};

} // namespace Bind
