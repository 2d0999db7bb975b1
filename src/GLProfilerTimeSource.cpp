#include "GLProfilerTimeSource.h"

#include "TorunaTime.h"

#include <GL/glew.h>
#include <GL/glx.h>

unsigned GLProfilerTimeSource::createQuery()
{
    GLuint query = 0;
    glGenQueries(1, &query);
    return query;
}

void GLProfilerTimeSource::deleteQuery(unsigned query)
{
    if (query != 0 && glXGetCurrentContext())
        glDeleteQueries(1, &query);
}

void GLProfilerTimeSource::recordTimestamp(unsigned query)
{
    glQueryCounter(query, GL_TIMESTAMP);
}

bool GLProfilerTimeSource::resultAvailable(unsigned query)
{
    GLint available = 0;
    glGetQueryObjectiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
    return available != 0;
}

std::uint64_t GLProfilerTimeSource::timestamp(unsigned query)
{
    GLuint64 value = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &value);
    return value;
}

std::int64_t GLProfilerTimeSource::processorClock()
{
    return TorunaTime::processorClock();
}
