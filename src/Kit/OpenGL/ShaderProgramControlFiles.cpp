/*
 * Turns a list of file and base-name entries into shader files in the shader folder, compiles them
 * and links one ShaderProgram, and later rebuilds that program in place when its files change.
 * Both create() and update() run resolveFiles(), then modificationTimes(), then compile().
 * create() stores the file list and times that update() compares against. The location tables and
 * feedback outputs set by the builder methods reach the program only in create(); a rebuild relies
 * on the program remembering them.
 */
#include "Kit/OpenGL/ShaderProgramControlFiles.h"

#include "Kit/Base/FileHelpers.h"
#include "Kit/Base/Settings.h"
#include "Kit/OpenGL/AttributeLocations.h"
#include "Kit/Utils/Log.h"

namespace Kit::OpenGL {

namespace {
// The endings tried for a base name, in this order, which is also the order of the found files:
// base "Sky" with Sky.vsh and Sky.fsh present gives [Sky.vsh, Sky.fsh].
const char* const kEndings[] = {"tcsh", "tesh", "gsh", "geo", "vsh", "vert", "fsh", "frag"};

// The usual attribute names at their usual locations, except those that the
// given table names or whose location it uses.
LocationMappings conventionLocations(const LocationMappings* table)
{
    LocationMappings convention;
    // Example: if the table maps "color" to the location that defaultLocation gives the normal
    // name, the normal name is left out, so two names never share that location.
    for (std::string_view name : {AttributeLocations::PositionName, AttributeLocations::NormalName,
                                  AttributeLocations::TexCoordName, AttributeLocations::TangentName}) {
        const std::string key(name);
        const GLint location = AttributeLocations::defaultLocation(name);
        bool clash = false;
        // A null table clashes with nothing, so all four names keep their default locations.
        if (table != nullptr)
            for (const auto& [other, otherLocation] : table->getMappings())
                if (other == key || otherLocation == location)
                    clash = true;
        if (!clash)
            convention.setLocation(key, location);
    }
    return convention;
}

bool isBaseName(const std::string& entry)
{
    // Any dot makes the entry a file name, used as given with no ending search.
    return entry.find('.') == std::string::npos;
}

bool hasStage(const std::vector<std::string>& files, GLenum stage)
{
    // The stage comes only from the file ending, through Shader::typeFromFileName.
    for (const std::string& file : files)
        if (Shader::typeFromFileName(file) == stage)
            return true;
    return false;
}
} // namespace

ShaderProgramControlFiles::ShaderProgramControlFiles(const std::string& fileOrBaseName)
    : mFolder(Base::Settings::the()->getFullShaderPath())
{
    mEntries.push_back(fileOrBaseName);
}

ShaderProgramControlFiles& ShaderProgramControlFiles::andFile(const std::string& fileOrBaseName)
{
    mEntries.push_back(fileOrBaseName);
    return *this;
}

ShaderProgramControlFiles& ShaderProgramControlFiles::attributeLocations(std::shared_ptr<LocationMappings> locations)
{
    // This setter and fillAttributeLocations() share one table slot; the last call wins, fill flag
    // included.
    mAttributeLocations = std::move(locations);
    mFillAttributeLocations = false;
    return *this;
}

ShaderProgramControlFiles& ShaderProgramControlFiles::fillAttributeLocations(
    std::shared_ptr<LocationMappings> locations)
{
    mAttributeLocations = std::move(locations);
    mFillAttributeLocations = true;
    return *this;
}

ShaderProgramControlFiles& ShaderProgramControlFiles::fragmentDataLocations(
    std::shared_ptr<LocationMappings> locations)
{
    mFragmentDataLocations = std::move(locations);
    return *this;
}

ShaderProgramControlFiles& ShaderProgramControlFiles::transformFeedbackVaryings(std::vector<std::string> varyings,
                                                                                GLenum bufferMode)
{
    mFeedbackVaryings = std::move(varyings);
    mFeedbackMode = bufferMode;
    return *this;
}

std::string ShaderProgramControlFiles::getResourceName() const
{
    std::string name;
    // Entries keep their given order, so "Sky" then "Post.fsh" gives "Sky + Post.fsh", and the
    // reverse order is a different key.
    for (const std::string& entry : mEntries) {
        if (!name.empty())
            name += " + ";
        name += entry;
    }
    return name;
}

std::vector<std::string> ShaderProgramControlFiles::resolveFiles() const
{
    std::vector<std::string> files;
    for (const std::string& entry : mEntries) {
        // A file entry is added without checking that it exists; Shader::fromFile in compile()
        // reports a missing one.
        if (!isBaseName(entry)) {
            files.push_back(mFolder + entry);
            continue;
        }
        // The folder and entry are joined with no separator added; a base name with none of the
        // endings present adds no file.
        for (const char* ending : kEndings) {
            std::string path = mFolder + entry + "." + ending;
            if (Base::FileHelpers::fileExists(path))
                files.push_back(path);
        }
    }
    return files;
}

std::vector<std::int64_t> ShaderProgramControlFiles::modificationTimes(const std::vector<std::string>& files) const
{
    std::vector<std::int64_t> times;
    // One time per file, in the same order, so comparing the vectors in update() sees a change to
    // any single file.
    for (const std::string& file : files)
        times.push_back(Base::FileHelpers::getFileModificationTime(file));
    return times;
}

std::vector<std::shared_ptr<Shader>> ShaderProgramControlFiles::compile(const std::vector<std::string>& files) const
{
    std::vector<std::shared_ptr<Shader>> shaders;
    // An empty result is the failure signal for create() and update().
    if (files.empty()) {
        Utils::error() << "Shader program " << getResourceName() << ": no shader files found in " << mFolder
                       << std::endl;
        return {};
    }
    // A program without a vertex or a fragment stage links, but draws nothing
    // useful; only a program that records its vertices (transform feedback)
    // may do without a fragment stage.
    const bool needsFragments = mFeedbackVaryings.empty();
    for (auto [stage, ending] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, "vsh"},
                                 std::pair<GLenum, const char*>{GL_FRAGMENT_SHADER, "fsh"}}) {
        if (hasStage(files, stage) || (stage == GL_FRAGMENT_SHADER && !needsFragments))
            continue;
        std::string missing = std::string("a .") + ending + " file";
        // The message names the path built from the first base-name entry, e.g. entry "Sky"
        // without Sky.fsh gives the folder plus "Sky.fsh"; with only file entries it stays the
        // generic "a .fsh file".
        for (const std::string& entry : mEntries)
            if (isBaseName(entry)) {
                missing = mFolder + entry + "." + ending;
                break;
            }
        Utils::error() << "Shader program " << getResourceName() << ": " << missing
                       << " is missing; a program needs a vertex and a fragment stage" << std::endl;
        return {};
    }
    // Compiling goes on after a failure so that every bad file gets logged; the partial list is
    // then dropped.
    bool ok = true;
    for (const std::string& file : files) {
        GLenum type = Shader::typeFromFileName(file);
        // A type of 0 means typeFromFileName found no known ending.
        if (type == 0) {
            Utils::error() << "Shader file " << file << " has no known stage ending" << std::endl;
            ok = false;
            continue;
        }
        std::shared_ptr<Shader> shader = Shader::fromFile(file, type);
        if (!shader)
            ok = false;
        shaders.push_back(std::move(shader));
    }
    if (!ok)
        return {};
    return shaders;
}

std::shared_ptr<ShaderProgram> ShaderProgramControlFiles::create()
{
    // Stored before compiling, so update() compares against the state create() saw even when this
    // compile fails.
    mFiles = resolveFiles();
    mModificationTimes = modificationTimes(mFiles);
    std::vector<std::shared_ptr<Shader>> shaders = compile(mFiles);
    if (shaders.empty())
        return nullptr;

    auto program = std::make_shared<ShaderProgram>();
    program->setName(getResourceName());
    for (auto& shader : shaders)
        program->attachShader(shader);
    // Before the first link, so that these names get their numbers at once:
    // the kit's convention for the usual attribute names, then the table.
    program->bindAttributeLocations(conventionLocations(mAttributeLocations.get()));
    // Feedback outputs take effect only at the next link, so they are declared before link().
    if (!mFeedbackVaryings.empty())
        program->declareTransformFeedbackVaryings(mFeedbackVaryings, mFeedbackMode);
    if (mAttributeLocations)
        program->bindAttributeLocations(*mAttributeLocations);
    if (mFragmentDataLocations)
        program->bindFragmentDataLocations(*mFragmentDataLocations);
    if (!program->link())
        return nullptr;
    // Filling needs the active attributes, known only after a link, and may relink; a failed fill
    // drops the whole program.
    if (mAttributeLocations && mFillAttributeLocations && !program->fillAttributeLocations(mAttributeLocations))
        return nullptr;
    return program;
}

bool ShaderProgramControlFiles::update(std::shared_ptr<ShaderProgram>& program)
{
    std::vector<std::string> files = resolveFiles();
    std::vector<std::int64_t> times = modificationTimes(files);
    // Comparing both lists catches an edited file and a base-name file that appeared or went away.
    if (files == mFiles && times == mModificationTimes)
        return false;
    // Stored before compiling, so a version that fails is not recompiled on every call, only after
    // the next change.
    mFiles = files;
    mModificationTimes = times;

    std::vector<std::shared_ptr<Shader>> shaders = compile(files);
    // rebuild() gets only the shaders; the locations and outputs come from what the program
    // remembers, not from this object's tables.
    if (shaders.empty() || !program || !program->rebuild(shaders)) {
        Utils::error() << "Shader program " << getResourceName()
                       << " could not be reloaded; the previous version stays in use" << std::endl;
        return false;
    }
    Utils::message() << "Reloaded shader program " << getResourceName() << std::endl;
    return true;
}

} // namespace Kit::OpenGL
