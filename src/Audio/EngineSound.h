#pragma once

#include <memory>
#include <vector>

class Sample;
class SampleInstance;

// The ship's engine hum: a Shepard tone of two looped voices of
// "EngineShepard.wav" half a cycle apart. As the speed grows each voice glides
// up in pitch and is cross-faded out before it wraps back down; the hum is
// silent up to speed 10 and at full level from speed 20.
class EngineSound
{
public:
    EngineSound();
    ~EngineSound();
    EngineSound(const EngineSound&) = delete;
    EngineSound& operator=(const EngineSound&) = delete;

    // Starts both voices silently; later calls do nothing.
    void play();
    // Applies volume and pitch for the current speed to every voice.
    void updateSampleInstances();

    float getPhase() const;
    float computePitch(unsigned voice) const;
    float computeVolume(unsigned voice) const;

    // The ship's speed; the owner sets it before each update.
    float mSpeed = 0.0f;

private:
    std::vector<std::shared_ptr<const Sample>> mSamples;
    std::vector<std::shared_ptr<SampleInstance>> mInstances;
};
