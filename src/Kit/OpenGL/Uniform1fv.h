/*
 * Holds a float array shared among programs through the Uniform version number. The constructor
 * and every setter that changes the content call changed(), so the version is never 0, and apply()
 * sends the whole array in one glUniform1fv call.
 */
#pragma once

#include "Kit/OpenGL/Uniform.h"

#include <cstddef>
#include <vector>

namespace Kit::OpenGL {

// A shared uniform array of floats (20 of them unless told otherwise), all 0
// at creation.
class Uniform1fv : public Uniform
{
public:
    explicit Uniform1fv(std::size_t count = 20) : mValues(count, 0.0f) { changed(); }

    std::size_t size() const { return mValues.size(); }
    void setValue(std::size_t index, float value)
    {
        // An index past the end is ignored, and writing the value already held keeps the version,
        // so programs do not upload again.
        if (index < mValues.size() && mValues[index] != value) {
            mValues[index] = value;
            changed();
        }
    }
    float getValue(std::size_t index) const { return index < mValues.size() ? mValues[index] : 0.0f; }
    void setValues(const std::vector<float>& values)
    {
        // Always counts as a change, even for equal content, and may resize the array.
        mValues = values;
        changed();
    }
    const std::vector<float>& getValues() const { return mValues; }

    void apply(GLint location) const override
    {
        glUniform1fv(location, GLsizei(mValues.size()), mValues.data());
    }

private:
    std::vector<float> mValues;
};

} // namespace Kit::OpenGL
