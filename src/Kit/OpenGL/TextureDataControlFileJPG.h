#pragma once

#include "Kit/OpenGL/DataControlFile.h"
#include "Kit/OpenGL/TextureData.h"

#include <memory>
#include <string>

namespace Kit::OpenGL {

// Reads an image file into TextureData through Qt's image readers, so it
// decodes every format Qt knows (PNG, JPEG, PBM, PGM, PPM, ...), not only
// JPEG. The result is RGBA with one unsigned byte per channel, rows
// bottom-up as OpenGL expects them. A file that cannot be read or decoded
// completely logs "Loading image <path> has failed!" and gives no data.
class TextureDataControlFileJPG : public DataControlFile<TextureData>
{
public:
    // The file in the kit's texture folder ("Texture/").
    explicit TextureDataControlFileJPG(const std::string& filename);
    TextureDataControlFileJPG(const std::string& filename, const std::string& folder);
    ~TextureDataControlFileJPG() override = default;

    // For the image loader registry: a reader for the file in the texture folder.
    static std::shared_ptr<DataControlFile<TextureData>> creator(const std::string& filename);

    bool load(std::shared_ptr<TextureData>& data) const override;
    // The same without logging: a failure puts its log line's text into
    // problem, for a reader on a worker thread whose caller logs it.
    bool load(std::shared_ptr<TextureData>& data, std::string& problem) const;
};

} // namespace Kit::OpenGL
