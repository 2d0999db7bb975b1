/*
 * Runs MemInfo and GPUProfiler against a current OpenGL context. The tests check the memory line's
 * format, that real timestamp queries yield GPU samples, that clearAll deletes those queries, and
 * that no GL error is left behind.
 */
#include "GLProfilerTimeSource.h"
#include "GPUProfiler.h"
#include "MemInfo.h"

#include "GLTestEnvironment.h"

#include <gtest/gtest.h>

TEST(MemInfoGL, ReadsWhateverTheDriverOffersAndStartsWithNoGain)
{
    MemInfo info;
    // Before any update, the current free memory equals the value taken at construction.
    EXPECT_EQ(info.freeMemory(), info.initialFreeMemory());
    info.updateAllFreeMemory();
    const std::string line = info.getMemInfoString();
    EXPECT_EQ(line.rfind("TexMemory: ", 0), 0u) << line;
    EXPECT_NE(line.find("MB total "), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GPUProfilerGL, MeasuresOnTheGpuAndDeletesItsQueries)
{
    GPUProfiler::setTimeSource(std::make_shared<GLProfilerTimeSource>());
    unsigned queries[2] = {0, 0};
    for (int i = 0; i < 3; ++i) {
        {
            GPUProfiler scope("Frame");
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // glFinish completes the scope's GPU work before the next use reads its timestamps.
        glFinish();
    }
    const ProfileData& data = GPUProfiler::sData.at("Frame");
    EXPECT_EQ(data.cpuCount, 3);
    EXPECT_GE(data.gpuCount, 1) << "finished timestamps are read at the next use";
    EXPECT_GE(data.gpuMin, 0.0);
    EXPECT_LT(data.gpuMax, 10000.0);
    // The two query ids are copied out before clearAll removes the entry that holds them.
    queries[0] = data.queries[0];
    queries[1] = data.queries[1];
    EXPECT_TRUE(glIsQuery(queries[0]));
    GPUProfiler::clearAll();
    EXPECT_FALSE(glIsQuery(queries[0]));
    EXPECT_FALSE(glIsQuery(queries[1]));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
