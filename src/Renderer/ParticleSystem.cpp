/*
 * Builds and runs GPU particle systems. init creates the shared programs, target framebuffer,
 * attribute locations and matrices. Each system owns one emit buffer, two step buffers of 40-byte
 * records, a query that counts what each step writes, and a batch of pending particles. render
 * draws the current step buffer and then calls update, which steps only once fetchLiveCount has
 * the count of the step before. step feeds the current buffer and the pending batch through the
 * simulation program into the other buffer.
 */
#include "Renderer/ParticleSystem.h"

#include "Kit/OpenGL/ArrayBuffer.h"
#include "Kit/OpenGL/FrameBufferObject.h"
#include "Kit/OpenGL/FrameBufferObjectControl.h"
#include "Kit/OpenGL/LocationMappings.h"
#include "Kit/OpenGL/PrimitiveQuery.h"
#include "Kit/OpenGL/ShaderProgram.h"
#include "Kit/OpenGL/ShaderProgramControlFiles.h"
#include "Kit/OpenGL/ShaderProgramObject.h"
#include "Kit/OpenGL/Texture.h"
#include "Kit/OpenGL/TextureControlFile.h"
#include "Kit/OpenGL/UniformTexture.h"
#include "Kit/OpenGL/VertexArrayObject.h"
#include "Kit/Resource/FileManager.h"
#include "Kit/Resource/NameManager.h"
#include "Kit/Utils/Log.h"

#include <algorithm>

using namespace Kit::OpenGL;

std::shared_ptr<ShaderProgramObject> ParticleSystem::mSPOsimulation;
std::shared_ptr<ShaderProgramObject> ParticleSystem::mSPOrendering;
std::shared_ptr<FrameBufferObject> ParticleSystem::mFBOparticles;
std::shared_ptr<LocationMappings> ParticleSystem::mAttributeMappings;
std::shared_ptr<UniformMatrix4f> ParticleSystem::proj;
std::shared_ptr<UniformMatrix4f> ParticleSystem::invProj;
std::shared_ptr<UniformMatrix4f> ParticleSystem::view;
bool ParticleSystem::rendererIsReady = false;
int ParticleSystem::mSeed = 1;

namespace {

// Frames a system holds its step for a count the card has not delivered yet
// before it waits for the card.
constexpr int kMaxFramesWithoutCount = 2;

// The four attributes in this order make up one ParticleRecord: 4 + 4 + 1 floats and one GL_INT,
// 40 bytes in all.
std::shared_ptr<ArrayBuffer> makeRecordBuffer()
{
    auto buffer = std::make_shared<ArrayBuffer>(GL_DYNAMIC_DRAW);
    buffer->defineAttribute("aPosition", GL_FLOAT, 4);
    buffer->defineAttribute("aVelocity", GL_FLOAT, 4);
    buffer->defineAttribute("aLifetime", GL_FLOAT, 1);
    buffer->defineAttribute("aRandomSeed", GL_INT, 1, false, true);
    return buffer;
}

std::shared_ptr<VertexArrayObject> makeVao(const std::shared_ptr<ArrayBuffer>& buffer)
{
    auto vao = std::make_shared<VertexArrayObject>(GL_POINTS);
    vao->attachAllAttributes(buffer);
    return vao;
}

// Returns null when the program is not created or does not link, so callers test only the pointer.
std::shared_ptr<ShaderProgramObject> makeProgram(ShaderProgramControlFiles& control)
{
    std::shared_ptr<ShaderProgram> program = control.create();
    if (!program || !program->isLinked())
        return nullptr;
    return std::make_shared<ShaderProgramObject>(program);
}

std::shared_ptr<UniformMatrix4f> identity()
{
    auto matrix = std::make_shared<UniformMatrix4f>();
    matrix->setValue(glm::mat4(1.0f));
    return matrix;
}

} // namespace

void ParticleSystem::init()
{
    proj = identity();
    invProj = identity();
    view = identity();

    auto textures = Kit::Resource::NameManager<Texture>::the();
    std::shared_ptr<Texture> colour = textures->query("DeferredTexture2");
    std::shared_ptr<Texture> depth = textures->query("DepthBuffer");
    // Without the colour texture no framebuffer is made and render never draws. A missing depth
    // texture only drops the depth attachment.
    if (!colour || !depth)
        Kit::Utils::error() << "ParticleSystem: the screen-sized textures are missing; particles are not drawn"
                            << std::endl;
    FrameBufferObjectControl target;
    if (colour)
        target.colorTexture("oColor", colour);
    if (depth)
        target.depthTexture(depth);
    mFBOparticles = colour ? target.create() : nullptr;

    // Both programs and every vertex array agree on these locations.
    mAttributeMappings = std::make_shared<LocationMappings>();
    mAttributeMappings->setLocation("aPosition", 0);
    mAttributeMappings->setLocation("aVelocity", 1);
    mAttributeMappings->setLocation("aLifetime", 2);
    mAttributeMappings->setLocation("aRandomSeed", 3);

    ShaderProgramControlFiles simulation("ParticleSystem/ParticleSimulation");
    // The captured outputs, interleaved in this order, fill one 40-byte record per point, which is
    // the layout the step buffers are defined with.
    simulation.attributeLocations(mAttributeMappings)
        .transformFeedbackVaryings({"gl_Position", "velocity_out", "lifetime_out", "seed"}, GL_INTERLEAVED_ATTRIBS);
    mSPOsimulation = makeProgram(simulation);

    ShaderProgramControlFiles rendering("ParticleSystem/ParticleRendering");
    rendering.attributeLocations(mAttributeMappings);
    if (mFBOparticles)
        rendering.fragmentDataLocations(mFBOparticles->getAttachmentLocations());
    mSPOrendering = makeProgram(rendering);
    if (mSPOrendering) {
        mSPOrendering->addUniform("uProjectionMatrix", proj);
        mSPOrendering->addUniform("uInverseProjectionMatrix", invProj);
        mSPOrendering->addUniform("uViewMatrix", view);
    }
    // If either program is missing, systems built afterwards skip their setup, and checkUsable
    // fails for every system.
    if (!mSPOsimulation || !mSPOrendering)
        Kit::Utils::error() << "ParticleSystem: the particle programs did not build; particles are not drawn"
                            << std::endl;
    Kit::Utils::debug() << "Particle System Stuff initialized!" << std::endl;
}

void ParticleSystem::release()
{
    // The matrices are kept. Any system used after this fails checkUsable and does nothing.
    mSPOsimulation.reset();
    mSPOrendering.reset();
    mFBOparticles.reset();
    mAttributeMappings.reset();
}

std::shared_ptr<Texture> ParticleSystem::loadPicture(const std::string& file)
{
    TextureControlFile control(file);
    return Kit::Resource::FileManager<Texture>::the()->get(control);
}

// mPending is bound to the static mSeed, so all systems take seeds from one sequence. A negative
// maxParticles becomes 0.
ParticleSystem::ParticleSystem(int maxParticles) : mPending(mSeed), mMaxParticles(std::max(maxParticles, 0))
{
    mColor = glm::vec3(0.0f);
    mEmitBuffer = makeRecordBuffer();
    mEmitVao = makeVao(mEmitBuffer);
    for (auto& buffer : mStepBuffer) {
        buffer = makeRecordBuffer();
        // Each step buffer holds exactly mMaxParticles records, so 1000 particles take 40000
        // bytes. The emit buffer is sized at each step instead.
        buffer->setData(GLsizeiptr(mMaxParticles) * GLsizeiptr(sizeof(ParticleRecord)), nullptr, GL_STATIC_DRAW);
    }
    for (int i = 0; i < 2; ++i)
        mStepVao[i] = makeVao(mStepBuffer[i]);
    mStepQuery = std::make_shared<PrimitiveQuery>(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);

    if (!mSPOsimulation || !mSPOrendering) {
        // Made before init(): said for each such system. After an init() whose
        // programs did not build, init() has said so once for all systems.
        if (!mAttributeMappings) {
            Kit::Utils::error() << "At least one SPO is not initialized!" << std::endl;
            Kit::Utils::error() << "Did you forget to call ParticleSystem::init() ?" << std::endl;
        }
        return;
    }
    // These locations must match the ones the programs were linked with, so the same mappings go
    // to all three arrays.
    mEmitVao->setAttributeLocations(mAttributeMappings);
    for (auto& vao : mStepVao)
        vao->setAttributeLocations(mAttributeMappings);
    mColorType = 0;
    mColor = glm::vec3(-1.0f);
    mShapeTexture = loadPicture("particle2.png");
    mUsable = true;
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::emitLine(int count, const glm::vec3& from, const glm::vec3& to, float speed, float w,
                              float lifeMin, float lifeRange, const glm::vec3& baseVelocity)
{
    mPending.line(count, from, to, speed, w, lifeMin, lifeRange, baseVelocity);
}

void ParticleSystem::emitExplosion(int count, const glm::vec3& position, float speed, float w, float lifeMin,
                                   float lifeRange, const glm::vec3& baseVelocity)
{
    mPending.explosion(count, position, speed, w, lifeMin, lifeRange, baseVelocity);
}

void ParticleSystem::emitExplosionDisk(int count, const glm::vec3& position, const glm::vec3& axis, float speed,
                                       float w, float lifeMin, float lifeRange, const glm::vec3& baseVelocity)
{
    mPending.explosionDisk(count, position, axis, speed, w, lifeMin, lifeRange, baseVelocity);
}

void ParticleSystem::emitParticleDisk(int count, const glm::vec3& position, const glm::vec3& velocity, float radius,
                                      float w, float lifeMin, float lifeRange)
{
    mPending.disk(count, position, velocity, radius, w, lifeMin, lifeRange);
}

void ParticleSystem::emitParticlePoint(int count, const glm::vec3& position, const glm::vec3& velocity, float w,
                                       float lifeMin, float lifeRange)
{
    mPending.point(count, position, velocity, w, lifeMin, lifeRange);
}

bool ParticleSystem::checkUsable(const char* what)
{
    // The shared part may also have gone away since (a release at shut-down).
    if (mUsable && mSPOsimulation && mSPOrendering)
        return true;
    // mSaidUnusable keeps the message to once per system instead of once per frame.
    if (!mSaidUnusable) {
        mSaidUnusable = true;
        Kit::Utils::error() << "ParticleSystem: " << what
                            << " of a system made before ParticleSystem::init() is skipped" << std::endl;
    }
    return false;
}

bool ParticleSystem::stepResultAvailable() const
{
    return mStepQuery->isResultAvailable();
}

bool ParticleSystem::fetchLiveCount(bool mayWait)
{
    // A known count stays valid until the next step clears mCountKnown, so repeated calls do not
    // touch the query.
    if (mCountKnown)
        return true;
    if (!stepResultAvailable()) {
        if (!mayWait)
            return false;
        // With a limit of 2, a step that finds no result holds on the first and second frames. On
        // the third it falls through and reads the query, which waits for the card.
        if (mFramesWaited < kMaxFramesWithoutCount) {
            ++mFramesWaited;
            return false;
        }
    }
    // The count is capped at the number of records a step buffer can hold. The wait counter
    // restarts for the next step.
    mLiveCount = std::min(static_cast<int>(mStepQuery->getQueryResult()), mMaxParticles);
    mCountKnown = true;
    mFramesWaited = 0;
    return true;
}

void ParticleSystem::update(float dt)
{
    if (!checkUsable("a simulation step"))
        return;
    if (!fetchLiveCount(true)) {
        // The particles stay where they are until their count is known.
        mHeldTime += dt;
        return;
    }
    // Held time is added so no simulated time is lost. For example, with three 0.016 s frames
    // where the first two were held, the third runs one step of 0.048 s.
    step(dt + mHeldTime);
    mHeldTime = 0.0f;
}

void ParticleSystem::step(float dt)
{
    // `from` is the buffer being read, and mCurrentBuffer flips to the one being written. For
    // example, reading buffer 0 writes buffer 1, which is then the one drawn.
    const int from = mCurrentBuffer;
    mCurrentBuffer = 1 - from;
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, mStepBuffer[mCurrentBuffer]->getObjectName());

    const std::shared_ptr<ShaderProgram>& program = mSPOsimulation->getShaderProgram();
    mSPOsimulation->use();
    program->setUniform("uElapsedTime", dt);
    // Rasterizer discard keeps the points off the screen. The query brackets both draws, so its
    // count is the survivors plus the newly emitted records.
    glEnable(GL_RASTERIZER_DISCARD);
    mStepQuery->begin();
    mStepVao[from]->bind();
    glBeginTransformFeedback(GL_POINTS);
    // mLiveCount belongs to `from`, because fetchLiveCount succeeded before step was called. A
    // count of 0 skips this draw.
    if (mLiveCount != 0)
        glDrawArrays(GL_POINTS, 0, mLiveCount);
    if (mPending.size() != 0) {
        // Emitted records go through with an elapsed time of 0 rather than dt. They are written
        // after the survivors.
        program->setUniform("uElapsedTime", 0.0f);
        const auto& records = mPending.records();
        // The whole batch is uploaded each step and cleared once drawn, so no particle is emitted
        // twice.
        mEmitBuffer->setData(GLsizeiptr(records.size() * sizeof(ParticleRecord)), records.data(), GL_STATIC_DRAW);
        mEmitVao->bind();
        glDrawArrays(GL_POINTS, 0, mPending.size());
        mPending.clear();
    }
    glEndTransformFeedback();
    mStepQuery->end();
    glDisable(GL_RASTERIZER_DISCARD);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    glBindVertexArray(0);
    // The new current buffer's count now waits on this step's query before it is drawn or stepped
    // again.
    mCountKnown = false;
}

void ParticleSystem::render(float dt)
{
    if (!rendererIsReady || !checkUsable("drawing"))
        return;
    // mCountKnown starts true with a count of 0, so the first render steps at once. This moves
    // particles emitted earlier into a step buffer before anything is drawn.
    if (mFirstRender) {
        mFirstRender = false;
        update(dt);
    }
    // Drawing never waits for the card. When last frame's count is not ready, nothing is drawn
    // this frame, and the update below holds or waits.
    if (fetchLiveCount(false) && mLiveCount > 0 && mFBOparticles) {
        mFBOparticles->bind();
        mSPOrendering->use();
        const std::shared_ptr<ShaderProgram>& program = mSPOrendering->getShaderProgram();
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        program->setUniform("uViewportHeight", static_cast<float>(viewport[3]));
        program->setUniform("uShapeTexture", 3);
        glActiveTexture(GL_TEXTURE3);
        // Unit 3 gets the shape texture or no texture, and uHasShape tells the program which.
        if (mShapeTexture)
            mShapeTexture->bind();
        else
            glBindTexture(GL_TEXTURE_2D, 0);
        program->setUniform("uHasShape", mShapeTexture ? 1 : 0);
        program->setUniform("uColorType", mColorType);
        // Colour type 1 sends one colour and type 2 binds mTexture on unit 2. Any other value sets
        // only uColorType.
        if (mColorType == 1)
            program->setUniform("uColor", mColor);
        if (mColorType == 2) {
            program->setUniform("uTexture", 2);
            glActiveTexture(GL_TEXTURE2);
            if (mTexture)
                mTexture->bind();
            else
                glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_PROGRAM_POINT_SIZE);
        mStepVao[mCurrentBuffer]->bind();
        glDrawArrays(GL_POINTS, 0, mLiveCount);
        glBindVertexArray(0);
        glDisable(GL_PROGRAM_POINT_SIZE);
    }
    // update runs whether or not anything was drawn, so particles keep stepping when there is no
    // framebuffer.
    update(dt);
}

std::vector<ParticleRecord> ParticleSystem::readBack() const
{
    // Only a known count is read back. While the last step is still being counted, the result is
    // empty rather than a count from another step.
    const int count = mCountKnown ? mLiveCount : 0;
    std::vector<ParticleRecord> records(std::size_t(std::max(count, 0)));
    if (records.empty())
        return records;
    glBindBuffer(GL_ARRAY_BUFFER, mStepBuffer[mCurrentBuffer]->getObjectName());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(records.size() * sizeof(ParticleRecord)), records.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return records;
}
