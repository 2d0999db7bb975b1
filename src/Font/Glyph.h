#pragma once

// One glyph's metrics in em units, copied from the font data.
class Glyph
{
public:
    virtual ~Glyph() = default;

    float mWidth = 0.0f;    // width of the outline box
    float mHeight = 0.0f;   // height of the outline box
    float mBearingX = 0.0f; // pen position to the box's left edge
    float mBearingY = 0.0f; // baseline to the box's top edge
    float mAdvance = 0.0f;  // how far the pen moves after the glyph
};
