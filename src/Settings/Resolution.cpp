/*
 * Writes a resolution as five numbers and reads it back in the same field order.
 */
#include "Settings/Resolution.h"

#include "Settings/ValueText.h"

#include <istream>
#include <ostream>

std::ostream& operator<<(std::ostream& stream, const Resolution& resolution)
{
    return stream << resolution.width << ' ' << resolution.height << ' ' << resolution.redBits << ' '
                  << resolution.greenBits << ' ' << resolution.blueBits;
}

std::istream& operator>>(std::istream& stream, Resolution& resolution)
{
    // Fields are read into a local copy. The target is assigned only after all five succeed, so a
    // failure part way leaves it unchanged.
    Resolution read;
    for (std::uint32_t* field :
         {&read.width, &read.height, &read.redBits, &read.greenBits, &read.blueBits}) {
        // The stream's state after ValueText::read is what tells the caller about the failure.
        if (!ValueText::read(stream, *field))
            return stream;
    }
    resolution = read;
    return stream;
}
