#pragma once

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/Resource/FileController.h"

#include <memory>
#include <string>

// The tangents of a model made in memory, for a model whose tangent file
// cannot be written or read back (a read-only data folder): the buffer holds
// what the tangent file would, its one attribute named "aTangent". Used
// through FileManager<ArrayBuffer> under the tangent file's name followed by
// " (in memory)"; it follows the model file, so a changed model makes its
// tangents again.
class TangentBufferControl : public Kit::Resource::FileController<Kit::OpenGL::ArrayBuffer>
{
public:
    // Both names without a folder: the model in the geometry folder and its
    // tangent file's name.
    TangentBufferControl(const std::string& objFileName, const std::string& tangentFileName);
    ~TangentBufferControl() override = default;

    std::string getResourceName() const override { return resourceNameOf(mTangentFileName); }
    // The name the file manager keeps such tangents under.
    static std::string resourceNameOf(const std::string& tangentFileName)
    {
        return tangentFileName + " (in memory)";
    }

    // Null when the model cannot be read (said by the tangent maker).
    std::shared_ptr<Kit::OpenGL::ArrayBuffer> create() override;
    bool update(std::shared_ptr<Kit::OpenGL::ArrayBuffer>& buffer) override;

private:
    // Makes the tangents of the model into the buffer; false when it cannot be read.
    bool fill(Kit::OpenGL::ArrayBuffer& buffer);

    std::string mTangentFileName;
};
