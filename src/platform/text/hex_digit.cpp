/*
 * Maps a code point to its digit value by three range checks; 'f' gives 5 + 10 = 15.
 */
#include "hex_digit.h"

namespace pelorin::platform {

int hexDigitValue(char32_t character)
{
    if (character >= U'0' && character <= U'9')
        return int(character - U'0');
    if (character >= U'a' && character <= U'f')
        return int(character - U'a') + 10;
    if (character >= U'A' && character <= U'F')
        return int(character - U'A') + 10;
    return -1;
}

} // namespace pelorin::platform
