/*
 * Keeps the installed sound source in one file-scope pointer, which stays null until install is
 * called.
 */
#include "World/SoundSource.h"

namespace {
SoundSource* gInstalled = nullptr;
}

SoundSource* SoundSource::installed()
{
    return gInstalled;
}

void SoundSource::install(SoundSource* source)
{
    gInstalled = source;
}
