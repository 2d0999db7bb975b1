/*
 * Builds the font folder path from the kit's resource path.
 */
#include "Font/FontDataControlFile.h"

#include "Kit/Base/Settings.h"

std::string FontDataControlFile::fontFolder()
{
    return Kit::Base::Settings::the()->getResourcePath() + "Font/";
}
