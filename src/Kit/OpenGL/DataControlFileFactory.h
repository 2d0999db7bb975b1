#pragma once

#include "Kit/Base/Singleton.h"
#include "Kit/Base/StringOperations.h"
#include "Kit/Utils/Log.h"

#include <cstddef>
#include <map>
#include <string>

namespace Kit::OpenGL {

// The process-wide registry of file loaders by file extension. P is what a
// loader's creator returns for a file name, usually a shared pointer to a
// DataControlFile subclass, e.g.
//   DataControlFileFactory<std::shared_ptr<DataControlFile<GeometryData>>>
// Extensions are compared exactly ("obj", not "OBJ"), without their dot.
template <typename P>
class DataControlFileFactory : public Base::Singleton<DataControlFileFactory<P>>
{
public:
    using Creator = P (*)(const std::string& filename);

    ~DataControlFileFactory() override = default;

    // Registers (or replaces) the creator for the extension and logs it with
    // the number of registrations made before.
    void registerType(const std::string& extension, Creator creator)
    {
        Utils::debug() << "DataControlFileFactory register type: " << extension << " with id "
                       << mRegistrations << std::endl;
        ++mRegistrations;
        mCreators[extension] = creator;
    }

    bool supportsExtension(const std::string& extension) const { return mCreators.count(extension) != 0; }

    // The creator for the extension, or null.
    Creator getCreator(const std::string& extension) const
    {
        auto found = mCreators.find(extension);
        return found == mCreators.end() ? nullptr : found->second;
    }

    // A loader for the file, chosen by its extension; empty when no loader is
    // registered for it.
    P createController(const std::string& filename) const
    {
        Creator creator = getCreator(Base::StringOperations::getFileExtension(filename));
        if (!creator)
            return P();
        return creator(filename);
    }

    std::size_t getRegistrationCount() const { return mRegistrations; }

private:
    friend class Base::Singleton<DataControlFileFactory<P>>;
    DataControlFileFactory() = default;

    std::map<std::string, Creator> mCreators;
    std::size_t mRegistrations = 0;
};

} // namespace Kit::OpenGL
