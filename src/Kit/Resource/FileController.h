#pragma once

#include "Kit/Resource/BasicCreateController.h"
#include "Kit/Resource/BasicUpdateController.h"

#include <cstdint>
#include <string>

namespace Kit::Resource {

// A controller that makes a resource from one file. The resource name is the
// bare file name (the key in the file managers); the full path is the folder
// followed by that name. The modification time is that of the file when it was
// last loaded, 0 before.
template <typename T>
class FileController : public BasicCreateController<T>, public BasicUpdateController<T>
{
public:
    FileController(const std::string& filename, const std::string& folder)
        : mFilename(filename), mFullFilePath(folder + filename)
    {
    }
    ~FileController() override = default;

    virtual std::string getResourceName() const { return mFilename; }
    const std::string& getFullFilePath() const { return mFullFilePath; }
    std::int64_t getModificationTime() const { return mModificationTime; }

protected:
    std::string mFilename;
    std::string mFullFilePath;
    std::int64_t mModificationTime = 0;
};

} // namespace Kit::Resource
