/*
 * Stores one uniform of type T and picks its glUniform call at compile time from T. The
 * constructors and every real change call changed(), so the value always carries a nonzero version
 * and is uploaded to a program only after a change. The aliases at the end name every type that
 * apply() can upload.
 */
#pragma once

#include "Kit/OpenGL/Uniform.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <type_traits>

namespace Kit::OpenGL {

// A shared uniform value of one type; zero (identity for matrices) at creation.
template <typename T>
class UniformValue : public Uniform
{
public:
    UniformValue() : mValue(initial()) { changed(); }
    explicit UniformValue(const T& value) : mValue(value) { changed(); }

    // Setting the value it already has is no change: nothing is uploaded again.
    void setValue(const T& value)
    {
        // This is T's own ==, which for glm types compares every component exactly, so any
        // difference at all, even in the last bit, counts as a change.
        if (value == mValue)
            return;
        mValue = value;
        changed();
    }
    const T& getValue() const { return mValue; }

    void apply(GLint location) const override
    {
        // Only the branch matching T is compiled. For any other T, the static_assert stops the
        // build, and because its condition depends on T it fires only when such a type is
        // instantiated.
        if constexpr (std::is_same_v<T, float>)
            glUniform1f(location, mValue);
        else if constexpr (std::is_same_v<T, int>)
            glUniform1i(location, mValue);
        else if constexpr (std::is_same_v<T, glm::vec2>)
            glUniform2fv(location, 1, glm::value_ptr(mValue));
        else if constexpr (std::is_same_v<T, glm::vec3>)
            glUniform3fv(location, 1, glm::value_ptr(mValue));
        else if constexpr (std::is_same_v<T, glm::vec4>)
            glUniform4fv(location, 1, glm::value_ptr(mValue));
        else if constexpr (std::is_same_v<T, glm::mat3>)
            glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(mValue));
        else if constexpr (std::is_same_v<T, glm::mat4>)
            glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(mValue));
        else
            static_assert(sizeof(T) == 0, "no upload for this uniform type");
    }

private:
    static T initial()
    {
        // glm's scalar constructor fills a matrix's diagonal, so T(1.0f) gives the identity
        // matrix; scalars and vectors start at zero.
        if constexpr (std::is_same_v<T, glm::mat3> || std::is_same_v<T, glm::mat4>)
            return T(1.0f);
        else
            return T(0);
    }

    T mValue;
};

using Uniform1i = UniformValue<int>;
using Uniform1f = UniformValue<float>;
using Uniform2f = UniformValue<glm::vec2>;
using Uniform3f = UniformValue<glm::vec3>;
using Uniform4f = UniformValue<glm::vec4>;
using UniformMatrix3f = UniformValue<glm::mat3>;
using UniformMatrix4f = UniformValue<glm::mat4>;

} // namespace Kit::OpenGL
