#pragma once

#include <cstdint>
#include <typeinfo>

namespace Bind {

// The script-side value of a game object: a full userdata of exactly this
// size holding the native type it was handed as and a non-owning pointer.
struct Handle
{
    static constexpr std::uint32_t kMagic = 0x546f7275; // "Toru"

    std::uint32_t magic;
    const std::type_info* type;
    void* object;
};

// Keys of the binding's own entries in an interpreter's registry and in the
// metatables of its classes.
namespace RegistryKey {
// registry[kClasses][mangled type name] = the metatable of that class's handles
inline constexpr const char* kClasses = "toruna.bind.classes";
// registry[kHolder] = the metatable of the userdata that keep bound calls alive
inline constexpr const char* kHolder = "toruna.bind.holder";
// classMetatable[kClassName] = the script name; marks the value SLB.<name>
inline constexpr const char* kClassName = "__bindclass";
} // namespace RegistryKey

} // namespace Bind
