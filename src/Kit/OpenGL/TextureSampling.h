#pragma once

#include "Kit/OpenGL/GL.h"
#include "Kit/OpenGL/Texture.h"

namespace Kit::OpenGL {

// The sampling part of the texture builders: filters, anisotropy and wrap
// modes, set in a chain on the builder (Derived) and applied to the texture it
// makes.
template <typename Derived>
class TextureSampling
{
public:
    Derived& minFilter(GLint value) { mMinFilter = value; return self(); }
    Derived& magFilter(GLint value) { mMagFilter = value; return self(); }
    // Applied only when above 0.
    Derived& anisotropicFilter(GLfloat value) { mAnisotropicFilter = value; return self(); }
    // 0 leaves an axis at the target's default.
    Derived& wrap(GLint s, GLint t = 0, GLint r = 0)
    {
        mWrapS = s;
        mWrapT = t;
        mWrapR = r;
        return self();
    }

protected:
    TextureSampling(GLint defaultMinFilter, GLint defaultWrap)
        : mMinFilter(defaultMinFilter), mWrapS(defaultWrap), mWrapT(defaultWrap), mWrapR(defaultWrap)
    {
    }

    void applySampling(Texture& texture) const
    {
        texture.setMinFilter(mMinFilter);
        texture.setMagFilter(mMagFilter);
        texture.setWrap(mWrapS, mWrapT, mWrapR);
        texture.setAnisotropicFilter(mAnisotropicFilter);
    }

    GLint mMinFilter;
    GLint mMagFilter = GL_LINEAR;
    GLfloat mAnisotropicFilter = 0.0f;
    GLint mWrapS;
    GLint mWrapT;
    GLint mWrapR;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};

} // namespace Kit::OpenGL
