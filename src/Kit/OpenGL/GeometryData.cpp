/*
 * Finds a vertex attribute by exact name with a linear scan; the first match wins, and the answer
 * is null when there is none.
 */
#include "Kit/OpenGL/GeometryData.h"

namespace Kit::OpenGL {

const VertexAttribute* GeometryData::findAttribute(const std::string& name) const
{
    for (const VertexAttribute& attribute : mAttributes)
        if (attribute.name == name)
            return &attribute;
    return nullptr;
}

} // namespace Kit::OpenGL
