#pragma once

// The one include for OpenGL in the kit: GLEW's entry points and constants.
#include <GL/glew.h>
