#pragma once

namespace pelorin::platform {

/// The value of one hexadecimal digit, "0" to "9", "a" to "f" or "A" to "F", or -1 for any other
/// character (a full-width digit among them).
int hexDigitValue(char32_t character);

} // namespace pelorin::platform
