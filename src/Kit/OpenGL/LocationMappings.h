#pragma once

#include "Kit/OpenGL/GL.h"

#include <map>
#include <string>

namespace Kit::OpenGL {

// A table from names (vertex attributes, fragment outputs) to locations,
// shared between programs, vertex arrays and framebuffers through shared
// pointers. It may start empty and be filled by program builds.
class LocationMappings
{
public:
    using Map = std::map<std::string, GLint>;

    // The location of the name, -1 when it is not in the table.
    GLint getLocation(const std::string& name) const
    {
        auto found = mMappings.find(name);
        return found == mMappings.end() ? -1 : found->second;
    }
    bool contains(const std::string& name) const { return mMappings.count(name) != 0; }

    // Adds or replaces the entry of the name.
    void setLocation(const std::string& name, GLint location) { mMappings[name] = location; }
    void removeLocation(const std::string& name) { mMappings.erase(name); }
    void clear() { mMappings.clear(); }

    // The smallest location that no entry uses.
    GLint getFreeLocation() const;

    // Adds every entry of the other table whose name is not here yet.
    void addMissing(const LocationMappings& other);

    const Map& getMappings() const { return mMappings; }
    std::size_t size() const { return mMappings.size(); }
    bool empty() const { return mMappings.empty(); }

    bool operator==(const LocationMappings&) const = default;

private:
    Map mMappings;
};

} // namespace Kit::OpenGL
