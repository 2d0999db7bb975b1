#pragma once
#include <string>
#include <vector>

// A floating-point picture of 1 to 4 channels, values nominally in [0, 1].
// Row 0 is the top row, as stored in image files.
class Image {
public:
    Image(int width, int height, int channels, float fill = 0.0f);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int channels() const { return mChannels; }

    float& at(int x, int y, int c) { return mData[index(x, y, c)]; }
    float at(int x, int y, int c) const { return mData[index(x, y, c)]; }
    void set(int x, int y, float r, float g = 0.0f, float b = 0.0f, float a = 1.0f);
    // Bilinear lookup with wrap-around, coordinates in pixels.
    float sampleWrapped(float x, float y, int c) const;

    // Rounds to 8 bits per channel, clamping to [0, 1].
    std::vector<unsigned char> toBytes() const;
    // Writes a PNG; returns false (after a message on stderr) when that fails.
    bool savePng(const std::string& path, int compression = 6) const;

private:
    std::size_t index(int x, int y, int c) const
    {
        return (static_cast<std::size_t>(y) * mWidth + x) * mChannels + c;
    }

    int mWidth;
    int mHeight;
    int mChannels;
    std::vector<float> mData;
};
