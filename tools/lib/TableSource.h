#pragma once
// Readable table sources: JSON lists of rows, built into the binary table and fur-layout files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace Table {

/// Encodes the JSON text `source` (a list of rows of `typeName`: a table record name such as
/// "LevelCfg", or "FurInfoCfg" for a list of fur records) as the binary file. Errors name
/// `sourceName` with the line and column of a syntax error, or the row and member at fault.
engine::Result<std::vector<std::uint8_t>> BuildFromSource(std::string_view source, std::string_view typeName,
                                                          std::string_view sourceName);

/// The type names BuildFromSource accepts.
std::vector<std::string> SourceTypeNames();

}  // namespace Table
