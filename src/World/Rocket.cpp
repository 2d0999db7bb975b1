/*
 * Sets up a rocket's speed, hit allowance and looping engine sound, and stops that sound when the
 * rocket is destroyed. Each frame it moves the rocket through the shared control logic, then
 * sprays trail particles along the path covered since the previous frame.
 */
#include "World/Rocket.h"

#include "Audio/Sample.h"
#include "Audio/SampleControlFile.h"
#include "Audio/SampleInstance.h"
#include "Kit/Resource/FileManager.h"
#include "World/ControlEntity.h"
#include "World/EntityType.h"
#include "World/ParticleEmitter.h"

#include <cmath>
#include <cstdlib>

Rocket::Rocket(const glm::mat4& frame, Lane* lane, float delta, EntityType* type, ParticleEmitter* particles)
    : EntityLane(type, frame, lane, delta), mParticleSystem(particles), mTrailEnd(frame[3])
{
    mSpeed = 50.0f;
    mAcceleration = 10.0f;
    mMaxSpeed = 0.0f;
    mTimer = 0.0f;
    // Only rockets of the rocket colour code get ten hits; any other type, or a null type, gets
    // none.
    mHitsLeft = (type && type->colorCode == kRocketColorCode) ? 10 : 0;

    std::shared_ptr<Sample> sample =
        Kit::Resource::FileManager<Sample>::the()->get(SampleControlFile("RocketLoop.wav", "Audio/"));
    if (sample)
        mSound = sample->play(true, 0.5f, 1.0f, CHANNEL_EFFECTS, 0.0f, 0.0f, 0.0f);
}

Rocket::~Rocket()
{
    if (mSound)
        mSound->stop();
    mSound.reset();
}

void Rocket::update(float seconds)
{
    ControlEntity::update(seconds, this);
    const glm::vec3 p = glm::vec3(getModelMatrix()[3]);

    if (mParticleSystem) {
        // The fractional part of the expected count becomes one extra particle, chosen at random
        // with a chance that grows with the fraction. For example, at 1/60 s, x is about 5.22, so
        // the frame gives 5 particles, sometimes 6.
        const float x = seconds * kParticlesPerSecond;
        const float whole = std::floor(x);
        int count = static_cast<int>(whole);
        if (x - whole > static_cast<float>(std::rand()) / 2147483648.0f)
            ++count;
        mParticleSystem->emitLine(count, mTrailEnd, p, 1.5f, 0.175f, 0.5f, 0.5f, glm::vec3(0.0f));
    }
    // The next frame's segment starts here, so the trail has no gaps. The first segment starts at
    // the spawn frame's translation.
    mTrailEnd = p;
}
