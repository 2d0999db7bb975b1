/*
 * Checks transform feedback through the Kit wrappers. A generated vertex shader advances particle
 * records, and a program set up with four captured varyings writes them interleaved into a second
 * buffer while a primitive query counts the points written. step() wires the target buffer,
 * rasterizer discard, query and feedback calls around one draw, and contents() reads the records
 * back as Particle values. The first test then rewrites the shader, bumps its modification time
 * and reloads, expecting the same program object to use the new step size.
 */
#include "KitGLFixture.h"

#include "Kit/Kit.h"
#include "Kit/OpenGL/ArrayBufferControl.h"
#include "Kit/OpenGL/PrimitiveQuery.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/VertexArrayObjectControl.h"
#include "Kit/Resource/MultiFileManager.h"

#include <cstring>

using namespace Kit::OpenGL;
using namespace KitTest;

namespace {

class KitTransformFeedback : public KitGL
{
};

// The particle record: position, velocity, lifetime and an integer seed.
struct Particle {
    float position[4];
    float velocity[4];
    float lifetime;
    GLint seed;
};
// Ten four-byte values make 40 bytes, one interleaved capture of vec4, vec4, float and int, so
// records read back from the feedback buffer line up with this struct with no padding between
// them.
static_assert(sizeof(Particle) == 40);

std::shared_ptr<ArrayBuffer> particleBuffer()
{
    // Attribute order and sizes mirror Particle. The seed is declared GL_INT with the same
    // trailing flags as the integer attribute in the vertex array tests, so the shader's int input
    // gets whole numbers.
    return ArrayBufferControl()
        .usage(GL_DYNAMIC_DRAW)
        .attribute("aPosition", GL_FLOAT, 4)
        .attribute("aVelocity", GL_FLOAT, 4)
        .attribute("aLifetime", GL_FLOAT, 1)
        .attribute("aRandomSeed", GL_INT, 1, false, true)
        .create();
}

// std::to_string bakes the step into the source text, so 1.0f becomes 1.000000. Each call
// overwrites the same file, which lets the reload check swap the shader's behaviour.
void writeSimulation(float step)
{
    // Moves each particle by its velocity times the step; the seed doubles.
    KitGL::writeFile("Shader/Simulation.vsh",
                     "#version 150\n"
                     "in vec4 aPosition; in vec4 aVelocity; in float aLifetime; in int aRandomSeed;\n"
                     "out vec4 velocity_out; out float lifetime_out; flat out int seed;\n"
                     "void main() {\n"
                     "  gl_Position = aPosition + aVelocity * " + std::to_string(step) + ";\n"
                     "  velocity_out = aVelocity; lifetime_out = aLifetime; seed = aRandomSeed * 2;\n"
                     "}\n");
}

// Runs one step of the particles in `from` into `to`; answers the query's count.
GLuint step(const ShaderProgram& program, const std::shared_ptr<ArrayBuffer>& from,
            const std::shared_ptr<ArrayBuffer>& to, const std::shared_ptr<LocationMappings>& locations)
{
    // A fresh vertex array is built over `from` on each call, using the program's location table
    // so each buffer attribute feeds the matching shader input.
    auto vao = VertexArrayObjectControl(GL_POINTS).arrayBuffer(from).attributeLocations(locations).create();
    PrimitiveQuery query;
    program.use();
    // The target must be bound at index 0 before glBeginTransformFeedback. Interleaved capture
    // writes all four varyings into this one buffer.
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, to->getObjectName());
    // Discarding rasterization keeps the points out of the framebuffer. It is switched off again
    // below so later draws are not dropped.
    glEnable(GL_RASTERIZER_DISCARD);
    query.begin();
    vao->bind();
    glBeginTransformFeedback(GL_POINTS);
    vao->draw();
    glEndTransformFeedback();
    query.end();
    glDisable(GL_RASTERIZER_DISCARD);
    glBindVertexArray(0);
    // Unbinding index 0 detaches `to` as a feedback target before it is read back or used as a
    // source.
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    // glFinish waits for the GPU, so the query result should already be available when the
    // expectation below checks it.
    glFinish();
    EXPECT_TRUE(query.isResultAvailable());
    return query.getQueryResult();
}

std::vector<Particle> contents(const ArrayBuffer& buffer, std::size_t count)
{
    std::vector<Particle> particles(count);
    buffer.bind();
    // Reads through GL_ARRAY_BUFFER, so this depends on bind() putting the buffer on that target.
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(Particle)), particles.data());
    return particles;
}

} // namespace

TEST_F(KitTransformFeedback, InterleavedOutputsAreCapturedAndCountedAlsoAfterAReload)
{
    writeSimulation(1.0f);
    writeFile("Shader/Simulation.fsh", "#version 150\nout vec4 oColor;\nvoid main() { oColor = vec4(1.0); }\n");
    // Stamp 0 now and 10 later give the reload a newer time to detect.
    setModificationTime("Shader/Simulation.vsh", 0);

    auto locations = std::make_shared<LocationMappings>();
    std::shared_ptr<ShaderProgram> program = Kit::Resource::MultiFileManager<ShaderProgram>::the()->get(
        ShaderProgramControlFiles("Simulation")
            .fillAttributeLocations(locations)
            .transformFeedbackVaryings({"gl_Position", "velocity_out", "lifetime_out", "seed"}));
    ASSERT_TRUE(program);
    // The table ends up holding all four shader inputs.
    EXPECT_EQ(locations->size(), 4u);

    std::vector<Particle> start;
    for (int i = 0; i < 5; ++i)
        start.push_back({{float(i), 0, 0, 1}, {1, 2, 3, 0.5f}, 4.0f + float(i), 100 + i});
    auto from = particleBuffer();
    from->setData(GLsizeiptr(start.size() * sizeof(Particle)), start.data());
    auto to = particleBuffer();
    // Room for ten records although only five are written. The query, not the buffer size, reports
    // the count.
    to->setData(GLsizeiptr(10 * sizeof(Particle)), nullptr, GL_STATIC_DRAW);

    EXPECT_EQ(step(*program, from, to, locations), 5u);
    std::vector<Particle> moved = contents(*to, 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(moved[std::size_t(i)].position[0], float(i) + 1.0f);
        EXPECT_FLOAT_EQ(moved[std::size_t(i)].position[1], 2.0f);
        EXPECT_FLOAT_EQ(moved[std::size_t(i)].velocity[3], 0.5f);
        EXPECT_FLOAT_EQ(moved[std::size_t(i)].lifetime, 4.0f + float(i));
        EXPECT_EQ(moved[std::size_t(i)].seed, 2 * (100 + i));
    }

    // A changed simulation is picked up in place with its outputs declared again.
    writeSimulation(10.0f);
    setModificationTime("Shader/Simulation.vsh", 10);
    // `from` is unchanged, so this run starts from the original records again. Particle 2 goes
    // from x = 2 to 2 + 1 × 10 = 12, and its seed from 102 to 204, as checked below.
    Kit::reloadChangedFiles();
    EXPECT_EQ(step(*program, from, to, locations), 5u);
    moved = contents(*to, 5);
    EXPECT_FLOAT_EQ(moved[2].position[0], 12.0f);
    EXPECT_EQ(moved[2].seed, 204);
    // The reloaded program keeps the same attribute locations that the caller's table received.
    EXPECT_EQ(program->getAttributeLocations()->getMappings(), locations->getMappings());
}

TEST_F(KitTransformFeedback, ARecordingProgramNeedsNoFragmentStage)
{
    writeSimulation(1.0f);
    auto locations = std::make_shared<LocationMappings>();
    // Only the vertex shader is written in this test, yet creation is expected to succeed with the
    // outputs captured by transform feedback.
    EXPECT_TRUE(ShaderProgramControlFiles("Simulation")
                    .fillAttributeLocations(locations)
                    .transformFeedbackVaryings({"gl_Position", "velocity_out", "lifetime_out", "seed"})
                    .create());
}
