#pragma once

#include "Renderer/ParticleBatch.h"
#include "World/ParticleEmitter.h"

#include "Kit/OpenGL/UniformValue.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Kit::OpenGL {
class ArrayBuffer;
class FrameBufferObject;
class LocationMappings;
class PrimitiveQuery;
class ShaderProgramObject;
class Texture;
class VertexArrayObject;
} // namespace Kit::OpenGL

// Point particles kept entirely in graphics memory. Once per frame `render`
// draws the living particles additively as point sprites into the scene's
// colour texture ("DeferredTexture2", depth-tested against "DepthBuffer") and
// then advances them: the simulation program reads the current step buffer
// and, with rasterisation off, writes the survivors (its geometry shader drops
// the dead) followed by the particles emitted since the last step into the
// other step buffer by transform feedback. The only value read back is how
// many records that step wrote.
//
// The count is read from the step issued the frame before. When the card has
// not finished that step yet, the system draws nothing and holds its next
// step (the time is carried over) rather than guess a count; after a few such
// frames it waits for the card. So the count always belongs to the buffer it
// is used with.
//
// The programs, the target framebuffer and the three matrices are shared by
// all systems and built by `init`; a system made, updated or drawn without
// them does nothing and says so once. Particles emitted before the renderer is
// ready wait for the first step.
//
// Depth: the particles are tested against the scene's depth attachment of
// their own framebuffer, with depth writes off; the programs never sample that
// texture (reading an attachment of the bound framebuffer is undefined), so
// there is no soft fading at intersections.
class ParticleSystem : public ParticleEmitter
{
public:
    explicit ParticleSystem(int maxParticles);
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Builds the shared programs, framebuffer and matrices; every call
    // replaces them.
    static void init();
    // Lets go of the shared objects (before the window closes).
    static void release();

    void emitLine(int count, const glm::vec3& from, const glm::vec3& to, float speed, float w, float lifeMin,
                  float lifeRange, const glm::vec3& baseVelocity) override;
    void emitExplosion(int count, const glm::vec3& position, float speed, float w, float lifeMin, float lifeRange,
                       const glm::vec3& baseVelocity);
    void emitExplosionDisk(int count, const glm::vec3& position, const glm::vec3& axis, float speed, float w,
                           float lifeMin, float lifeRange, const glm::vec3& baseVelocity);
    void emitParticleDisk(int count, const glm::vec3& position, const glm::vec3& velocity, float radius, float w,
                          float lifeMin, float lifeRange);
    void emitParticlePoint(int count, const glm::vec3& position, const glm::vec3& velocity, float w, float lifeMin,
                           float lifeRange);

    // Draws the particles of the last step, then steps by dt. Nothing before
    // `rendererIsReady`.
    void render(float dt);
    // One simulation step by dt (plus any time held back).
    void update(float dt);

    // Records waiting for the next step, and their number.
    const ParticleBatch& pending() const { return mPending; }
    int getPendingCount() const { return mPending.size(); }
    // Takes the count of the last step when the card has it ready (never
    // waits); true when the live count belongs to the current buffer.
    bool refreshLiveCount() { return fetchLiveCount(false); }
    // Records in the current step buffer, as last counted (-1 while the count
    // of the last step is not known yet).
    int getLiveCount() const { return mCountKnown ? mLiveCount : -1; }
    int getMaxParticles() const { return mMaxParticles; }
    int getCurrentBuffer() const { return mCurrentBuffer; }
    // Whether the shared part existed when the system was made.
    bool isUsable() const { return mUsable; }
    // The records of the current step buffer, read back (for tests and tools).
    std::vector<ParticleRecord> readBack() const;

    int mColorType = 0;
    glm::vec3 mColor{-1.0f, -1.0f, -1.0f};
    std::shared_ptr<Kit::OpenGL::Texture> mTexture;
    std::shared_ptr<Kit::OpenGL::Texture> mShapeTexture;

    static std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mSPOsimulation;
    static std::shared_ptr<Kit::OpenGL::ShaderProgramObject> mSPOrendering;
    static std::shared_ptr<Kit::OpenGL::FrameBufferObject> mFBOparticles;
    static std::shared_ptr<Kit::OpenGL::LocationMappings> mAttributeMappings;
    static std::shared_ptr<Kit::OpenGL::UniformMatrix4f> proj;
    static std::shared_ptr<Kit::OpenGL::UniformMatrix4f> invProj;
    static std::shared_ptr<Kit::OpenGL::UniformMatrix4f> view;
    static bool rendererIsReady;
    static int mSeed;

    // A picture of the texture folder (cached); null when it is missing.
    static std::shared_ptr<Kit::OpenGL::Texture> loadPicture(const std::string& file);

protected:
    // Whether the count of the last step can be read without waiting.
    virtual bool stepResultAvailable() const;

private:
    // Fetches the count of the last step into the live count; false while
    // it is not ready. A step (mayWait) that has waited for it a few frames
    // already waits for the card instead.
    bool fetchLiveCount(bool mayWait);
    bool checkUsable(const char* what);
    void step(float dt);

    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mEmitVao;
    std::shared_ptr<Kit::OpenGL::VertexArrayObject> mStepVao[2];
    std::shared_ptr<Kit::OpenGL::ArrayBuffer> mEmitBuffer;
    std::shared_ptr<Kit::OpenGL::ArrayBuffer> mStepBuffer[2];
    std::shared_ptr<Kit::OpenGL::PrimitiveQuery> mStepQuery;
    ParticleBatch mPending;
    int mLiveCount = 0;
    bool mFirstRender = true;
    int mCurrentBuffer = 0;
    int mMaxParticles = 0;
    bool mUsable = false;
    bool mSaidUnusable = false;
    // Whether the live count belongs to the current step buffer; false while
    // the step that filled it is still being counted.
    bool mCountKnown = true;
    int mFramesWaited = 0;
    float mHeldTime = 0.0f;
};
