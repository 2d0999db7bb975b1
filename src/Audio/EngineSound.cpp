/*
 * Plays a Shepard-tone hum from two looped voices of one sample, both started at zero volume.
 * updateSampleInstances derives each voice's volume and pitch from mSpeed through a shared phase,
 * and does nothing before play.
 */
#include "Audio/EngineSound.h"

#include "Audio/Sample.h"
#include "Audio/SampleControlFile.h"
#include "Audio/SampleInstance.h"
#include "Kit/Resource/FileManager.h"

#include <algorithm>
#include <cmath>

EngineSound::EngineSound()
{
    for (int i = 0; i < 2; ++i)
        mSamples.push_back(Kit::Resource::FileManager<Sample>::the()->get(
            SampleControlFile("EngineShepard.wav", "Audio/")));
}

EngineSound::~EngineSound()
{
    for (auto& instance : mInstances)
        instance->stop();
}

void EngineSound::play()
{
    if (!mInstances.empty())
        return;
    for (const auto& sample : mSamples) {
        // A missing sample still gets a placeholder instance, so the voice count, used as n below,
        // stays two.
        if (sample)
            mInstances.push_back(sample->play(true, 0.0f, 1.0f, CHANNEL_EFFECTS, 0, 0, 0));
        else
            mInstances.push_back(std::make_shared<SampleInstance>());
    }
}

void EngineSound::updateSampleInstances()
{
    if (mInstances.empty())
        return;
    for (unsigned i = 0; i < mInstances.size(); ++i) {
        mInstances[i]->setVolume(computeVolume(i));
        mInstances[i]->setPitch(computePitch(i));
    }
}

float EngineSound::getPhase() const
{
    const float x = 0.065f * mSpeed;
    return x - std::floor(x);
}

float EngineSound::computePitch(unsigned voice) const
{
    const float n = static_cast<float>(mInstances.size());
    const float phase = getPhase();
    float offset = static_cast<float>(voice) / n;
    // Each voice spans pitch 0.625 to 1.375, voice 0 wrapping at phase 0.5; at speed 15, phase
    // 0.975, voice 0 is at 0.98 and voice 1 at 1.36.
    if (voice == 0 && phase > 0.5f)
        offset = 1.0f;
    return 1.0f + 0.75f * (phase - offset);
}

float EngineSound::computeVolume(unsigned voice) const
{
    const float n = static_cast<float>(mInstances.size());
    const float loudness = std::clamp((mSpeed - 10.0f) * 0.1f, 0.0f, 1.0f);
    const float p = getPhase() * n;
    const float i = static_cast<float>(voice);
    // Triangular cross-fade, zero where a voice's pitch wraps: at speed 15, p = 1.95, voice 0
    // weighs 0.95 and voice 1 0.05.
    float weight = voice == 0 ? std::max(1.0f - p, p - (n - 1.0f))
                              : std::min(i + 1.0f - p, p - (i - 1.0f));
    weight = std::max(weight, 0.0f);
    return loudness * 0.15f * weight;
}
