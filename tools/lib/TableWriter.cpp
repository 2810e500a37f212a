/*
 * Holds the parts of the table writer that don't depend on a row type: converting floats and
 * characters to and from JSON, encoding a fur layout, and listing the table types. The JSON
 * readers throw SourceFailure with the caller's label for the value, which BuildFromSource turns
 * into an error result for fur records.
 */
#include "tools/lib/TableWriter.h"

#include <cstdlib>

#include "engine/assets/nrbf/GraphJson.h"
#include "engine/core/Utf8.h"
#include "tools/lib/TableWriter.inl"

namespace Table {
namespace detail {

nlohmann::json FloatToJson(float f) { return nlohmann::json(engine::nrbf::FloatToJson(f)); }

float FloatFromJson(const nlohmann::json& j, const std::string& what) {
  // JSON has no number for NaN or the infinities, so those three are accepted as strings below.
  if (j.is_number()) return static_cast<float>(j.get<double>());
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  throw SourceFailure{what + " is not a number"};
}

char16_t CharFromJson(const nlohmann::json& j, const std::string& what) {
  // A plain number is taken as a code unit, which lets the numbers CharToJson writes for lone
  // surrogates be read back.
  if (j.is_number_integer() && j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() <= 0xFFFF) {
    return static_cast<char16_t>(j.get<std::int64_t>());
  }
  if (!j.is_string()) throw SourceFailure{what + " is not a one-character string"};
  const std::string& s = j.get_ref<const std::string&>();
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  char32_t cp = 0;
  if (s.size() == 1 && b(0) < 0x80) {
    cp = b(0);
  } else if (s.size() == 2 && (b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80) {
    // "é" is C3 A9: 3 << 6 is 192, plus 0x29 (41) gives 233, or U+00E9.
    cp = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
  } else if (s.size() == 3 && (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80) {
    cp = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
  } else {
    throw SourceFailure{what + " is not exactly one character of the basic plane"};
  }
  return static_cast<char16_t>(cp);
}

nlohmann::json CharToJson(char16_t c) {
  // A lone surrogate has no UTF-8 form, so it is written as its code unit number.
  if (c >= 0xD800 && c <= 0xDFFF) return static_cast<int>(c);
  return engine::Utf8(c);
}

}  // namespace detail

engine::Result<std::vector<std::uint8_t>> EncodeFurLayout(const std::vector<FurInfo>& furs) {
  namespace nrbf = engine::nrbf;
  detail::GraphBuilder b;
  nrbf::ClassObject cfg;
  cfg.layout = b.Layout("FurInfoCfg", false, {"furs"}, {nrbf::MemberType::Class("FurInfo[]", kGameLibrary)});
  // The array has no id yet, so its place is held by a null until the records are added.
  cfg.values = {nrbf::Value::Null()};
  b.graph.rootId = b.graph.Add(std::move(cfg));
  nrbf::ArrayObject array;
  array.element = nrbf::MemberType::Class("FurInfo", kGameLibrary);
  array.lengths = {static_cast<std::int32_t>(furs.size())};
  array.items.reserve(furs.size());
  for (const FurInfo& f : furs) array.items.push_back(b.Record(f, true));
  std::int32_t arrayId = b.graph.Add(std::move(array));
  // `cfg` was moved into the graph, so the member is filled in through the graph's own copy.
  std::get<nrbf::ClassObject>(b.graph.Find(b.graph.rootId)->body).values[0] = nrbf::Value::Ref(arrayId);
  return nrbf::WriteStream(b.graph);
}

// Built once and shared by reference; the fur layout type is not in it, as SourceTypeNames adds
// that.
const std::vector<std::string>& TableTypeNames() {
  static const std::vector<std::string> names = {"EnvironmentCfg", "LevelCfg",     "Name",
                                                 "PropCfg",        "SignCfg",      "SkinInfoCfg",
                                                 "StoryCfg",       "StoryChatCfg", "skinroom"};
  return names;
}

}  // namespace Table
