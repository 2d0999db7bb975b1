#pragma once

#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/Resource/BasicCreateController.h"
#include "Kit/Resource/BasicUpdateController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit::OpenGL {

// Describes a shader program by its files in the kit's shader folder
// ("Shader/"). Each entry is either a file name, whose ending gives the stage
// (vsh/vert, tcsh, tesh, gsh/geo, fsh/frag), or a base name without a ".",
// which stands for every existing file base + "." + ending, for the endings
// tcsh, tesh, gsh, geo, vsh, vert, fsh, frag. The files must give a vertex and
// a fragment stage (a program with transform-feedback outputs may lack the
// fragment stage); otherwise the missing file is named and there is no program.
//
// Optional attribute and fragment-output locations are bound before linking;
// an attribute table given with fillAttributeLocations() also receives the
// locations of the attributes it lacked. Used through
// MultiFileManager<ShaderProgram> (cached by file list, reloaded in place when
// a file changes) or on its own with create().
class ShaderProgramControlFiles : public Resource::BasicCreateController<ShaderProgram>,
                                  public Resource::BasicUpdateController<ShaderProgram>
{
public:
    explicit ShaderProgramControlFiles(const std::string& fileOrBaseName);
    ~ShaderProgramControlFiles() override = default;

    ShaderProgramControlFiles& andFile(const std::string& fileOrBaseName);
    ShaderProgramControlFiles& attributeLocations(std::shared_ptr<LocationMappings> locations);
    // The table is filled with the program's other attributes (see above).
    ShaderProgramControlFiles& fillAttributeLocations(std::shared_ptr<LocationMappings> locations);
    ShaderProgramControlFiles& fragmentDataLocations(std::shared_ptr<LocationMappings> locations);
    ShaderProgramControlFiles& transformFeedbackVaryings(std::vector<std::string> varyings,
                                                         GLenum bufferMode = GL_INTERLEAVED_ATTRIBS);

    // The entries as given, joined with " + ": the cache key.
    std::string getResourceName() const;

    // The files an entry list stands for now, with the folder.
    std::vector<std::string> resolveFiles() const;

    // The linked program, or null with log lines naming the files.
    std::shared_ptr<ShaderProgram> create() override;

    // Rebuilds the program in place when one of its files changed (or a stage
    // file of a base name appeared or went away). The program keeps its
    // locations and transform-feedback outputs; a failed rebuild keeps the old
    // program and is tried again once a file changes again.
    bool update(std::shared_ptr<ShaderProgram>& program) override;

private:
    std::vector<std::shared_ptr<Shader>> compile(const std::vector<std::string>& files) const;
    std::vector<std::int64_t> modificationTimes(const std::vector<std::string>& files) const;

    std::vector<std::string> mEntries;
    std::string mFolder;
    std::shared_ptr<LocationMappings> mAttributeLocations;
    bool mFillAttributeLocations = false;
    std::shared_ptr<LocationMappings> mFragmentDataLocations;
    std::vector<std::string> mFeedbackVaryings;
    GLenum mFeedbackMode = GL_INTERLEAVED_ATTRIBS;

    std::vector<std::string> mFiles;
    std::vector<std::int64_t> mModificationTimes;
};

} // namespace Kit::OpenGL
