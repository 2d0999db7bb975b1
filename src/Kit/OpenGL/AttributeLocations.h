#pragma once

#include <string_view>

// The vertex attribute names the model loaders produce and the locations the
// game's shaders and vertex arrays use for them by default.
namespace Kit::OpenGL::AttributeLocations {

inline constexpr std::string_view PositionName = "aPosition";
inline constexpr std::string_view NormalName = "aNormal";
inline constexpr std::string_view TexCoordName = "aTexCoord";
inline constexpr std::string_view TangentName = "aTangent";

inline constexpr unsigned int Position = 0;
inline constexpr unsigned int Normal = 1;
inline constexpr unsigned int TexCoord = 2;
inline constexpr unsigned int Tangent = 3;

// The default location of a named attribute, -1 for a name without one.
constexpr int defaultLocation(std::string_view name)
{
    if (name == PositionName)
        return Position;
    if (name == NormalName)
        return Normal;
    if (name == TexCoordName)
        return TexCoord;
    if (name == TangentName)
        return Tangent;
    return -1;
}

} // namespace Kit::OpenGL::AttributeLocations
