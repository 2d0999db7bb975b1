/*
 * Defines the default string of bytes whose glyphs the font-data loaders load.
 */
#include "Font/DefaultCharSet.h"

// Each escaped pair is one UTF-8 character; CharSetCodes gives its glyph to the second byte and an
// empty glyph to the lead byte.
const std::string DefaultCharSet = "0123456789"
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                   "\xC3\x84\xC3\x96\xC3\x9C"
                                   "abcdefghijklmnopqrstuvwxyz"
                                   "\xC3\xA4\xC3\xB6\xC3\xBC"
                                   "<>_-.,:;#'+~*`"
                                   "\xC2\xB4"
                                   "?=)(/&%$"
                                   "\xC2\xA7"
                                   "!\"|"
                                   "\xC2\xB0"
                                   "^\\}][{";
