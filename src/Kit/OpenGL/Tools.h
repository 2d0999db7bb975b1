#pragma once

#include "Kit/OpenGL/GL.h"

#include <cstddef>
#include <string>

namespace Kit::OpenGL {

// The name of an OpenGL error code ("GL_INVALID_OPERATION"), or its number in hex.
std::string errorName(GLenum error);

// Bytes of one pixel of the given pixel format and type (4 for RGBA bytes).
std::size_t bytesPerPixel(GLenum format, GLenum type);

// Size in bytes of one component of a GL type (4 for GL_FLOAT), 0 if unknown.
std::size_t typeSize(GLenum type);

// Reads every pending OpenGL error and reports each on the error channel with
// the source file and line given. True when there was at least one.
bool checkOpenGLError(const char* source, int line);

// Reads and drops every pending OpenGL error without reporting it.
void clearOpenGLErrors();

// True when the current context lists the extension (asked one by one through
// glGetStringi, which is reliable where GLEW's flags are not).
bool hasExtension(const std::string& name);

// True for a renderer name of Mesa's software rasterisers (llvmpipe, softpipe,
// swrast).
bool isSoftwareRendererName(const std::string& rendererName);

// True when textures may be filtered anisotropically: the context offers it
// and is not a software rasteriser. llvmpipe's anisotropic sampling can spend
// a minute on one thin, far-away surface (a lane seen edge-on), which freezes
// the game, so there the textures keep trilinear filtering.
bool anisotropicFilteringUsable();

} // namespace Kit::OpenGL

// Reports pending OpenGL errors with the file and line of the check.
#define KIT_CHECK_GL_ERROR() ::Kit::OpenGL::checkOpenGLError(__FILE__, __LINE__)
