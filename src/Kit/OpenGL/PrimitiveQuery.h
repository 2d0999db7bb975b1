#pragma once

#include "Kit/OpenGL/GL.h"

namespace Kit::OpenGL {

// An asynchronous query counting primitives (by default those written by
// transform feedback). Owns the GL query object.
class PrimitiveQuery
{
public:
    explicit PrimitiveQuery(GLenum target = GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN) : mTarget(target)
    {
        glGenQueries(1, &mObjectName);
    }
    ~PrimitiveQuery() { glDeleteQueries(1, &mObjectName); }
    PrimitiveQuery(const PrimitiveQuery&) = delete;
    PrimitiveQuery& operator=(const PrimitiveQuery&) = delete;

    GLuint getObjectName() const { return mObjectName; }
    GLenum getTarget() const { return mTarget; }

    void begin() const { glBeginQuery(mTarget, mObjectName); }
    void end() const { glEndQuery(mTarget); }

    // True once the result of the last query can be read without waiting.
    bool isResultAvailable() const
    {
        GLuint available = GL_FALSE;
        glGetQueryObjectuiv(mObjectName, GL_QUERY_RESULT_AVAILABLE, &available);
        return available == GL_TRUE;
    }
    // The result of the last query; waits for it when it is not available yet.
    GLuint getQueryResult() const
    {
        GLuint result = 0;
        glGetQueryObjectuiv(mObjectName, GL_QUERY_RESULT, &result);
        return result;
    }

private:
    GLuint mObjectName = 0;
    GLenum mTarget;
};

} // namespace Kit::OpenGL
