#pragma once

#include "Kit/Base/FileHelpers.h"
#include "Kit/Resource/FileController.h"

#include <memory>
#include <string>

namespace Kit::OpenGL {

// A file controller for data that a loader reads from a file into a T
// (geometry, font data, ...). A subclass supplies load(); create() and
// update() are shared:
// - create() records the file's modification time, makes an empty T and
//   loads it; it returns null when load fails.
// - update() reloads when the file's modification time differs from the
//   recorded one. It loads into a fresh T and only on success moves the new
//   content into the held object (every holder sees it) and records the new
//   time. A failed reload keeps the old content and the old time, so it is
//   tried again on the next update.
// T must be default-constructible and move-assignable.
template <typename T>
class DataControlFile : public Resource::FileController<T>
{
public:
    DataControlFile(const std::string& filename, const std::string& folder)
        : Resource::FileController<T>(filename, folder)
    {
    }
    ~DataControlFile() override = default;

    std::shared_ptr<T> create() override
    {
        this->mModificationTime = Base::FileHelpers::getFileModificationTime(this->mFullFilePath);
        auto data = std::make_shared<T>();
        if (!load(data))
            return nullptr;
        return data;
    }

    // Fills data from the file; false when the file could not be read.
    virtual bool load(std::shared_ptr<T>& data) const = 0;

    bool update(std::shared_ptr<T>& data) override
    {
        const auto now = Base::FileHelpers::getFileModificationTime(this->mFullFilePath);
        if (now == this->mModificationTime)
            return false;
        auto fresh = std::make_shared<T>();
        if (!load(fresh))
            return false;
        if (data)
            *data = std::move(*fresh);
        else
            data = fresh;
        this->mModificationTime = now;
        return true;
    }
};

} // namespace Kit::OpenGL
