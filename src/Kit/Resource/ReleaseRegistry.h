#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Kit::Resource {

// The list of everything that must let go of its OpenGL objects while the
// context is still current. OpenGL objects deleted after the window system
// has shut down (at static destruction, say) are deleted without a context,
// so every holder of such objects that outlives a frame — the file managers,
// the entity type registry, a font cache, a renderer kept by a singleton —
// registers a release function once, under a name of its own:
//
//     Kit::Resource::ReleaseRegistry::add("fonts", [] { FontCache::the()->clear(); });
//
// The window calls Kit::releaseCachedObjects() (that is, releaseAll()) with its
// context current, right before it shuts the window system down. A release
// function drops the holder's references; the holder stays usable, and a
// cache asked again afterwards simply loads anew. Registering a name again
// replaces its function. Register from the main thread and keep the function
// free of pointers that may dangle (reach the holder through its accessor).
class ReleaseRegistry
{
public:
    ReleaseRegistry() = delete;

    static void add(const std::string& name, std::function<void()> release);
    static void remove(const std::string& name);
    static bool contains(const std::string& name);

    // Runs every release function, the latest registered first (higher
    // layers go before the kit caches they draw from), and answers how many
    // ran. The functions stay registered.
    static std::size_t releaseAll();
};

} // namespace Kit::Resource
