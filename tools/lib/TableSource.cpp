/*
 * Turns the JSON text of a table into its binary form. BuildFromSource parses the text, then takes
 * one of two routes: fur records go row by row to EncodeFurLayout, other types through
 * WithTableType to EncodeTable.
 */
#include "tools/lib/TableSource.h"

#include "engine/assets/ContentLoader.h"
#include "game/boot/tables/TableCodec.h"
#include "tools/lib/TableWriter.inl"

namespace Table {

engine::Result<std::vector<std::uint8_t>> BuildFromSource(std::string_view source, std::string_view typeName,
                                                          std::string_view sourceName) {
  using Res = engine::Result<std::vector<std::uint8_t>>;
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(source);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts bytes from 1, so an error at byte 12 is offset 11; 0 stays 0 instead of
    // wrapping.
    std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    return Res::Fail(std::string(sourceName) + ": " + engine::DescribeOffset(source, at) +
                     ": not valid JSON");
  }
  auto located = [&](const std::string& error) { return Res::Fail(std::string(sourceName) + ": " + error); };
  if (typeName == "FurInfoCfg") {
    if (!json.is_array()) return located("the source is not a list of fur records");
    std::vector<FurInfo> furs;
    try {
      for (std::size_t i = 0; i < json.size(); ++i) {
        furs.push_back(detail::RowFromJson<FurInfo>(json[i], "fur record " + std::to_string(i)));
      }
    } catch (const detail::SourceFailure& failure) {
      return located(failure.what);
    }
    return EncodeFurLayout(furs);
  }
  // Starts as the failure, which stands if the callback below never runs.
  Res out = Res::Fail(std::string(sourceName) + ": unknown table type '" + std::string(typeName) + "'");
  WithTableType(typeName, [&](auto* type) {
    using R = std::remove_pointer_t<decltype(type)>;
    auto rows = RowsFromJson<R>(json);
    out = rows ? EncodeTable<R>(rows.value()) : located(rows.error());
  });
  return out;
}

std::vector<std::string> SourceTypeNames() {
  // This is a copy, so the shared list stays unchanged.
  std::vector<std::string> names = TableTypeNames();
  names.push_back("FurInfoCfg");
  return names;
}

}  // namespace Table
