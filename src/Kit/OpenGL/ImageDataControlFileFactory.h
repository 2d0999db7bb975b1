#pragma once

#include "Kit/OpenGL/DataControlFile.h"
#include "Kit/OpenGL/DataControlFileFactory.h"
#include "Kit/OpenGL/TextureData.h"

#include <memory>

namespace Kit::OpenGL {

// A reader of image files into TextureData, and the registry of such readers
// by file extension ("png", "jpg", ...).
using TextureDataControlFile = DataControlFile<TextureData>;
using ImageDataControlFileFactory = DataControlFileFactory<std::shared_ptr<TextureDataControlFile>>;

} // namespace Kit::OpenGL
