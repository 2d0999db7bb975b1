#pragma once

#include "Audio/Sample.h"
#include "Kit/Resource/FileController.h"

#include <memory>
#include <string>

// Loads a sample from a WAV file: the resource name is the bare file name, the
// file read is the folder followed by that name.
class SampleControlFile : public Kit::Resource::FileController<Sample>
{
public:
    explicit SampleControlFile(const std::string& filename, const std::string& folder = "Audio/");
    ~SampleControlFile() override = default;

    // A new sample filled from the file, or null when the file is no WAV we
    // can play. A file that cannot be opened gives a silent sample.
    std::shared_ptr<Sample> create() override;

    // Fills the sample's buffer from the file; false (after an error line)
    // when the file is no supported PCM WAV.
    bool loadWAV(const std::shared_ptr<Sample>& sample) const;

    // Reloads into the sample when the file changed since the last load.
    bool update(std::shared_ptr<Sample>& sample) override;
};
