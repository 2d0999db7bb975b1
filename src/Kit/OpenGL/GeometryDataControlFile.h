#pragma once

#include "Kit/OpenGL/DataControlFile.h"
#include "Kit/OpenGL/DataControlFileFactory.h"
#include "Kit/OpenGL/GeometryData.h"

#include <memory>

namespace Kit::OpenGL {

// A loader of model files into GeometryData, and the registry of such loaders
// by file extension ("obj", "atb").
using GeometryDataControlFile = DataControlFile<GeometryData>;
using GeometryDataControlFileFactory = DataControlFileFactory<std::shared_ptr<GeometryDataControlFile>>;

} // namespace Kit::OpenGL
