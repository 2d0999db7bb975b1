#pragma once

// One vertex of a lightning bolt in world coordinates; w is always 1.
struct LightningNode
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};
