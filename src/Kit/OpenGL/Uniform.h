#pragma once

#include "Kit/OpenGL/GL.h"

#include <atomic>
#include <cstdint>

namespace Kit::OpenGL {

// A uniform value that program objects share: changing it once reaches every
// program that holds it at that program's next use. A value that says when it
// changes (a new version number) is uploaded to a program only when that
// program has not got this version yet; a value of version 0 is uploaded at
// every use.
class Uniform
{
public:
    virtual ~Uniform() = default;

    // Uploads the value to the location of the current program.
    virtual void apply(GLint location) const = 0;

    // A number that differs after every change of the value and from the
    // numbers of every other value; 0 for a value that does not say.
    std::uint64_t getVersion() const { return mVersion; }

protected:
    // Called by values that say when they change, after each change.
    void changed() { mVersion = sNextVersion.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> sNextVersion{1};
    std::uint64_t mVersion = 0;
};

} // namespace Kit::OpenGL
