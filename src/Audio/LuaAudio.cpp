/*
 * Script-facing sound calls: each looks up the named sample under "Audio/" through the resource
 * manager and plays it once, unlooped, at the origin on the effects channel.
 */
#include "Audio/LuaAudio.h"

#include "Audio/Sample.h"
#include "Audio/SampleControlFile.h"
#include "Kit/Resource/FileManager.h"

void LuaAudio::play(const std::string& name)
{
    playPitch(name, 1.0f);
}

void LuaAudio::playPitch(const std::string& name, float pitch)
{
    std::shared_ptr<const Sample> sample =
        Kit::Resource::FileManager<Sample>::the()->get(SampleControlFile(name, "Audio/"));
    if (sample)
        sample->play(false, 1.0f, pitch, CHANNEL_EFFECTS, 0.0f, 0.0f, 0.0f);
}
