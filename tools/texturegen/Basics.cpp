#include "Textures.h"

namespace Textures {

Image white() { return Image(4, 4, 3, 1.0f); }

Image neutralNormals()
{
    Image image(4, 4, 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.set(x, y, 128 / 255.0f, 128 / 255.0f, 1.0f);
    return image;
}

Image coordinates()
{
    // Thirds in red, green and blue: the axes x, y and z.
    Image image(64, 16, 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            const int third = x * 3 / 64;
            image.set(x, y, third == 0 ? 0.9f : 0.1f, third == 1 ? 0.9f : 0.1f, third == 2 ? 0.95f : 0.1f);
        }
    return image;
}

}
