#pragma once
// Writes the typed table records: as table streams, and to and from the readable JSON sources. Only the
// tools (and tests that make tables) write tables; the game only reads them (TableCodec.h).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "game/boot/tables/TableCodec.h"

namespace Table {

/// The library name our writer gives the game's own classes.
inline constexpr const char* kGameLibrary =
    "FurRun.Tables, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Encodes rows of R as a table stream (container, generic list, rows).
template <class R>
engine::Result<std::vector<std::uint8_t>> EncodeTable(const std::vector<R>& rows);

/// Rows of R from a readable source: a JSON array of objects keyed by member name. A missing member
/// keeps its default; an unknown member or a wrong type is an error naming the row and member.
template <class R>
engine::Result<std::vector<R>> RowsFromJson(const nlohmann::json& source);
/// The readable source of rows (every member written).
template <class R>
nlohmann::json RowsToJson(const std::vector<R>& rows);

/// Fur layouts.
engine::Result<std::vector<std::uint8_t>> EncodeFurLayout(const std::vector<FurInfo>& furs);

/// Every table type by its record name, for the tools: calls `f(R*)` (a null pointer of the type) for
/// the type named `typeName` ("LevelCfg", ..., "skinroom", "FurInfoCfg" is not a table) and returns
/// false when no table type has that name.
template <class F>
bool WithTableType(std::string_view typeName, F&& f) {
  if (typeName == "EnvironmentCfg") return f(static_cast<EnvironmentCfg*>(nullptr)), true;
  if (typeName == "LevelCfg") return f(static_cast<LevelCfg*>(nullptr)), true;
  if (typeName == "Name") return f(static_cast<Name*>(nullptr)), true;
  if (typeName == "PropCfg") return f(static_cast<PropCfg*>(nullptr)), true;
  if (typeName == "SignCfg") return f(static_cast<SignCfg*>(nullptr)), true;
  if (typeName == "SkinInfoCfg") return f(static_cast<SkinInfoCfg*>(nullptr)), true;
  if (typeName == "StoryCfg") return f(static_cast<StoryCfg*>(nullptr)), true;
  if (typeName == "StoryChatCfg") return f(static_cast<StoryChatCfg*>(nullptr)), true;
  if (typeName == "skinroom") return f(static_cast<skinroom*>(nullptr)), true;
  return false;
}

/// The record names of every table type, in a fixed order.
const std::vector<std::string>& TableTypeNames();

}  // namespace Table

// The templates are defined in TableWriter.inl and instantiated once per record type in tools/lib/codec/.
