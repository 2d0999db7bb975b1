/*
 * Wraps a GL program object together with what it needs to link again: remembered attribute and
 * fragment output bindings and transform feedback varyings, which applyRemembered() puts on the
 * program before each link. link() and rebuild() both end in linked(), which bumps mGeneration and
 * drops cached uniform locations and upload records. Location setters only remember bindings
 * before a successful link; after one, they relink only when a binding differs from what the
 * program reports. Uniform setters use directLocation(), which caches the location and clears the
 * upload record so needsUpload() uploads again.
 */
#include "Kit/OpenGL/ShaderProgram.h"

#include "Kit/Base/StringOperations.h"
#include "Kit/Utils/Log.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace Kit::OpenGL {

ShaderProgram::ShaderProgram()
{
    mObjectName = glCreateProgram();
}

ShaderProgram::~ShaderProgram()
{
    glDeleteProgram(mObjectName);
}

void ShaderProgram::attachShader(std::shared_ptr<Shader> shader)
{
    // A null shader is ignored, so a failed Shader::fromFile() result can be passed straight in.
    if (!shader)
        return;
    glAttachShader(mObjectName, shader->getObjectName());
    // Holding the Shader keeps it alive, and its destructor deletes the GL shader, for as long as
    // this program uses it.
    mShaders.push_back(std::move(shader));
}

void ShaderProgram::applyRemembered(GLuint program) const
{
    // Bindings and varyings only take effect at the next link, so each link applies them just
    // before glLinkProgram.
    for (const auto& [name, location] : mAttributeBindings.getMappings())
        glBindAttribLocation(program, GLuint(location), name.c_str());
    for (const auto& [name, location] : mFragmentDataBindings.getMappings())
        glBindFragDataLocation(program, GLuint(location), name.c_str());
    if (!mFeedbackVaryings.empty()) {
        std::vector<const char*> names;
        for (const std::string& varying : mFeedbackVaryings)
            names.push_back(varying.c_str());
        // The name pointers point into mFeedbackVaryings, which outlives this call.
        glTransformFeedbackVaryings(program, GLsizei(names.size()), names.data(), mFeedbackMode);
    }
}

bool ShaderProgram::linkObject(GLuint program)
{
    // Applying the remembered state here lets rebuild() give a brand-new program object the same
    // locations as the old one.
    applyRemembered(program);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE)
        return true;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(std::size_t(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
    // The linker's message ends with a line break of its own.
    Utils::error() << "Shader program " << mName << " does not link:" << std::endl
                   << Base::StringOperations::withoutTrailingBlanks(log.data()) << std::endl;
    return false;
}

bool ShaderProgram::link()
{
    // linked() runs even when the link fails, because a relink makes every earlier uniform
    // location and upload record stale.
    mLinked = linkObject(mObjectName);
    linked();
    return mLinked;
}

void ShaderProgram::linked()
{
    ++mGeneration;
    mUniformLocations.clear();
    mUploads.clear();
}

bool ShaderProgram::rebuild(std::vector<std::shared_ptr<Shader>> shaders)
{
    // Linking into a new object keeps the old program working when the link fails; the old one is
    // deleted only after success.
    GLuint program = glCreateProgram();
    for (const auto& shader : shaders)
        if (shader)
            glAttachShader(program, shader->getObjectName());
    if (!linkObject(program)) {
        glDeleteProgram(program);
        return false;
    }
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // Deleting the current program does not unbind it, so without the glUseProgram below drawing
    // would go on with the old code.
    const bool wasCurrent = current != 0 && GLuint(current) == mObjectName;
    glDeleteProgram(mObjectName);
    mObjectName = program;
    if (wasCurrent)
        glUseProgram(program);
    mShaders = std::move(shaders);
    mLinked = true;
    linked();
    return true;
}

std::shared_ptr<LocationMappings> ShaderProgram::getAttributeLocations() const
{
    auto table = std::make_shared<LocationMappings>();
    GLint count = 0;
    GLint maxLength = 0;
    glGetProgramiv(mObjectName, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(mObjectName, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    // The buffer holds the longest active name and its terminator, and a reported length of 0
    // still gets room.
    std::vector<char> name(std::size_t(maxLength > 0 ? maxLength : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(mObjectName, GLuint(i), GLsizei(name.size()), nullptr, &size, &type, name.data());
        GLint location = glGetAttribLocation(mObjectName, name.data());
        if (location >= 0) // built-ins such as gl_VertexID have none
            table->setLocation(name.data(), location);
    }
    return table;
}

void ShaderProgram::bindAttributeLocations(const LocationMappings& locations)
{
    // Negative locations mean absent and are never remembered as bindings.
    for (const auto& [name, location] : locations.getMappings())
        if (location >= 0)
            mAttributeBindings.setLocation(name, location);
}

void ShaderProgram::bindFragmentDataLocations(const LocationMappings& locations)
{
    for (const auto& [name, location] : locations.getMappings())
        if (location >= 0)
            mFragmentDataBindings.setLocation(name, location);
}

void ShaderProgram::declareTransformFeedbackVaryings(const std::vector<std::string>& varyings, GLenum bufferMode)
{
    mFeedbackVaryings = varyings;
    mFeedbackMode = bufferMode;
}

bool ShaderProgram::setAttributeLocations(const std::shared_ptr<LocationMappings>& locations)
{
    // Without a table nothing changes and the answer is only whether the program is linked.
    if (!locations)
        return mLinked;
    // Before a successful link the bindings are only remembered, and false is returned; they apply
    // at the coming link().
    if (!mLinked) {
        bindAttributeLocations(*locations);
        return false;
    }
    bool changed = false;
    for (const auto& [name, location] : locations->getMappings()) {
        if (location < 0)
            continue;
        mAttributeBindings.setLocation(name, location);
        GLint current = glGetAttribLocation(mObjectName, name.c_str());
        // Example: the table puts aNormal at 2 while the program has it at 1, so it relinks; a
        // name the program lacks (-1) is remembered but forces no relink.
        if (current >= 0 && current != location)
            changed = true;
    }
    return changed ? link() : mLinked;
}

bool ShaderProgram::setFragmentDataLocations(const std::shared_ptr<LocationMappings>& locations)
{
    if (!locations)
        return mLinked;
    if (!mLinked) {
        bindFragmentDataLocations(*locations);
        return false;
    }
    bool changed = false;
    for (const auto& [name, location] : locations->getMappings()) {
        if (location < 0)
            continue;
        mFragmentDataBindings.setLocation(name, location);
        GLint current = glGetFragDataLocation(mObjectName, name.c_str());
        if (current >= 0 && current != location)
            changed = true;
    }
    return changed ? link() : mLinked;
}

bool ShaderProgram::fillAttributeLocations(const std::shared_ptr<LocationMappings>& locations)
{
    if (!locations || !mLinked)
        return mLinked;
    // The table's own entries first, then every attribute it lacks.
    setAttributeLocations(locations);
    auto active = getAttributeLocations();
    bool changed = false;
    for (const auto& [name, location] : active->getMappings()) {
        if (locations->contains(name))
            continue;
        // Example: with a table holding 0 and 1, an attribute the program placed at 3 gets 2,
        // which differs, so the program relinks.
        GLint free = locations->getFreeLocation();
        // Writing into the caller's shared table means later programs and vertex arrays filled
        // from it see the same location, and the next free location moves up.
        locations->setLocation(name, free);
        mAttributeBindings.setLocation(name, free);
        if (free != location)
            changed = true;
    }
    return changed ? link() : mLinked;
}

bool ShaderProgram::setTransformFeedbackVaryings(const std::vector<std::string>& varyings, GLenum bufferMode)
{
    declareTransformFeedbackVaryings(varyings, bufferMode);
    // Varyings only apply at link time, so this always relinks.
    return link();
}

GLint ShaderProgram::getUniformLocation(const std::string& name) const
{
    // The cache is cleared by linked(); a -1 answer is cached too, so a missing uniform is looked
    // up once per link.
    const auto found = mUniformLocations.find(name);
    if (found != mUniformLocations.end())
        return found->second;
    const GLint location = glGetUniformLocation(mObjectName, name.c_str());
    mUniformLocations.emplace(name, location);
    return location;
}

namespace {
// Uploads are noted for locations below this; beyond it every upload is done.
constexpr GLint kNotedLocations = 4096;
} // namespace

bool ShaderProgram::needsUpload(GLint location, const void* source, std::uint64_t version) const
{
    // Locations without a record, negative or 4096 and above, always report that an upload is
    // needed.
    if (location < 0 || location >= kNotedLocations)
        return true;
    const auto index = static_cast<std::size_t>(location);
    if (index >= mUploads.size())
        mUploads.resize(index + 1);
    Upload& upload = mUploads[index];
    // Version 0 means the value is not tracked, so it always uploads and clears the record.
    // Example: the same source and version 7 as last time answer false; version 8 answers true and
    // is stored.
    if (version != 0 && upload.source == source && upload.version == version)
        return false;
    upload = version != 0 ? Upload{source, version} : Upload{};
    return true;
}

GLint ShaderProgram::directLocation(const std::string& name) const
{
    const GLint location = getUniformLocation(name);
    // A direct set overwrites the uniform without a version, so its record is cleared and the next
    // needsUpload() for this location uploads again.
    if (location >= 0 && static_cast<std::size_t>(location) < mUploads.size())
        mUploads[static_cast<std::size_t>(location)] = Upload{};
    return location;
}

GLint ShaderProgram::getAttributeLocation(const std::string& name) const
{
    return glGetAttribLocation(mObjectName, name.c_str());
}

GLint ShaderProgram::getFragmentDataLocation(const std::string& name) const
{
    return glGetFragDataLocation(mObjectName, name.c_str());
}

void ShaderProgram::setUniform(const std::string& name, GLint value) const
{
    // A negative location, for a name the linked program lacks, skips the upload without a
    // message.
    GLint location = directLocation(name);
    if (location >= 0)
        glUniform1i(location, value);
}

void ShaderProgram::setUniform(const std::string& name, GLfloat value) const
{
    GLint location = directLocation(name);
    if (location >= 0)
        glUniform1f(location, value);
}

void ShaderProgram::setUniform(const std::string& name, const glm::vec2& value) const
{
    GLint location = directLocation(name);
    if (location >= 0)
        glUniform2fv(location, 1, glm::value_ptr(value));
}

void ShaderProgram::setUniform(const std::string& name, const glm::vec3& value) const
{
    GLint location = directLocation(name);
    if (location >= 0)
        glUniform3fv(location, 1, glm::value_ptr(value));
}

void ShaderProgram::setUniform(const std::string& name, const glm::vec4& value) const
{
    GLint location = directLocation(name);
    if (location >= 0)
        glUniform4fv(location, 1, glm::value_ptr(value));
}

void ShaderProgram::setUniform(const std::string& name, const glm::mat3& value) const
{
    GLint location = directLocation(name);
    if (location >= 0)
        glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::setUniform(const std::string& name, const glm::mat4& value) const
{
    GLint location = directLocation(name);
    // glm matrices are column-major, which is what passing GL_FALSE for transpose expects.
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace Kit::OpenGL
