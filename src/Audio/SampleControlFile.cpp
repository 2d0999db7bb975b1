/*
 * Builds and refreshes samples for the resource manager: create makes a sample and fills it with
 * loadWAV, and update reloads it when the file's modification time changes. loadWAV refuses only a
 * file that opens but is no usable WAV.
 */
#include "Audio/SampleControlFile.h"

#include "Audio/WavReader.h"
#include "Kit/Base/FileHelpers.h"
#include "Kit/Utils/Log.h"

#include <fstream>

SampleControlFile::SampleControlFile(const std::string& filename, const std::string& folder)
    : Kit::Resource::FileController<Sample>(filename, folder)
{
}

std::shared_ptr<Sample> SampleControlFile::create()
{
    auto sample = std::make_shared<Sample>();
    if (!loadWAV(sample))
        return nullptr;
    return sample;
}

bool SampleControlFile::loadWAV(const std::shared_ptr<Sample>& sample) const
{
    std::ifstream in(mFullFilePath, std::ios::binary);
    if (!in.good()) {
        Kit::Utils::warning() << "SampleControlFile::loadWAV: could not open " << mFullFilePath
                              << "; " << mFilename << " stays silent" << std::endl;
        // A file that cannot be opened counts as loaded, leaving the buffer empty so the sample
        // plays silence.
        return true;
    }
    const std::optional<WavData> data = WavReader::read(in, mFilename);
    if (!data)
        return false;
    sample->setData(data->format, data->frequency, static_cast<int>(data->bytes.size()),
                    data->bytes.data());
    return true;
}

bool SampleControlFile::update(std::shared_ptr<Sample>& sample)
{
    const std::int64_t time = Kit::Base::FileHelpers::getFileModificationTime(mFullFilePath);
    if (time == mModificationTime || !sample || !loadWAV(sample))
        return false;
    // Recorded only after a good load, so a failed reload is tried again on the next call.
    mModificationTime = time;
    return true;
}
