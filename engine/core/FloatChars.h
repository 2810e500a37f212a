#pragma once
#include <string_view>

namespace engine {

/// Writes the shortest text that reads back as `value` into [first, last) (32 bytes are always enough)
/// and returns the end of it, as std::to_chars does; where the C++ library has no float to_chars (libc++
/// before 14, the browser build's), the shortest of the 1 to 9 significant digits printf gives that reads
/// back exactly.
char* FloatToChars(char* first, char* last, float value);

/// Reads all of `text` as a float or double (as std::from_chars does: no leading spaces or '+'); false when
/// it is not one, has characters after it, or is out of range.
bool FloatFromChars(std::string_view text, float& value);
bool FloatFromChars(std::string_view text, double& value);

}  // namespace engine
