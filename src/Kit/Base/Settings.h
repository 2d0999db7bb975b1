#pragma once

#include "Kit/Base/Singleton.h"

#include <string>

namespace Kit::Base {

// Where the kit looks for resource files. Every folder is relative to the
// resource base path, which stays empty, so the folders are relative to the
// working directory. Folder names end with "/".
class Settings : public Singleton<Settings>
{
public:
    ~Settings() override = default;

    const std::string& getResourcePath() const { return mResourcePath; }
    const std::string& getTexturePath() const { return mTexturePath; }
    const std::string& getGeometryPath() const { return mGeometryPath; }
    const std::string& getShaderPath() const { return mShaderPath; }

    void setResourcePath(const std::string& path) { mResourcePath = path; }
    void setTexturePath(const std::string& path) { mTexturePath = path; }
    void setGeometryPath(const std::string& path) { mGeometryPath = path; }
    void setShaderPath(const std::string& path) { mShaderPath = path; }

    // Base path followed by the folder: where the loaders open their files.
    std::string getFullTexturePath() const { return mResourcePath + mTexturePath; }
    std::string getFullGeometryPath() const { return mResourcePath + mGeometryPath; }
    std::string getFullShaderPath() const { return mResourcePath + mShaderPath; }

private:
    friend class Singleton<Settings>;
    Settings() = default;

    std::string mResourcePath;
    std::string mTexturePath = "Texture/";
    std::string mGeometryPath = "Geometry/";
    std::string mShaderPath = "Shader/";
};

} // namespace Kit::Base
