#pragma once
#include <string>

#include "engine/core/Result.h"

namespace engine {

/// The bytes of the regular file at `path` (links followed). Fails with "'<path>': cannot read: <reason>"
/// for a folder, a missing file, a link loop or a read error, never by throwing.
Result<std::string> ReadWholeFile(const std::string& path);

}  // namespace engine
