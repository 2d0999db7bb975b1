/*
 * Answers questions over the name-to-location table: the lowest location no entry uses, and a
 * merge that keeps existing entries.
 */
#include "Kit/OpenGL/LocationMappings.h"

#include <set>

namespace Kit::OpenGL {

GLint LocationMappings::getFreeLocation() const
{
    std::set<GLint> used;
    for (const auto& [name, location] : mMappings)
        used.insert(location);
    GLint free = 0;
    // Example: used locations {0, 1, 3} give 2; an empty table gives 0.
    while (used.count(free) != 0)
        ++free;
    return free;
}

void LocationMappings::addMissing(const LocationMappings& other)
{
    for (const auto& [name, location] : other.mMappings)
        mMappings.emplace(name, location);
}

} // namespace Kit::OpenGL
