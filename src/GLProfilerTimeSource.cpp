#include "GLProfilerTimeSource.h"

#include "TorunaTime.h"

#include <GL/glew.h>
#include <GL/glx.h>

namespace {

// Timer queries need a current context with the entry points loaded; a scope
// opened without one (a tool, a test) measures processor time only.
bool queriesUsable()
{
    return glXGetCurrentContext() != nullptr && glGenQueries != nullptr;
}

} // namespace

unsigned GLProfilerTimeSource::createQuery()
{
    GLuint query = 0;
    if (queriesUsable())
        glGenQueries(1, &query);
    return query;
}

void GLProfilerTimeSource::deleteQuery(unsigned query)
{
    if (query != 0 && queriesUsable())
        glDeleteQueries(1, &query);
}

void GLProfilerTimeSource::recordTimestamp(unsigned query)
{
    if (query != 0 && queriesUsable())
        glQueryCounter(query, GL_TIMESTAMP);
}

bool GLProfilerTimeSource::resultAvailable(unsigned query)
{
    if (query == 0 || !queriesUsable())
        return false;
    GLint available = 0;
    glGetQueryObjectiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
    return available != 0;
}

std::uint64_t GLProfilerTimeSource::timestamp(unsigned query)
{
    GLuint64 value = 0;
    if (query != 0 && queriesUsable())
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &value);
    return value;
}

std::int64_t GLProfilerTimeSource::processorClock()
{
    return TorunaTime::processorClock();
}
