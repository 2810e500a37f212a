#include "game/boot/tables/TableCodec.h"

#include <cstdlib>
#include <filesystem>

#include "engine/assets/nrbf/GraphJson.h"
#include "engine/core/Utf8.h"
#include "engine/log/Log.h"
#include "game/boot/tables/FurLayoutCheck.h"
#include "game/boot/tables/TableCodec.inl"

namespace Table {
namespace detail {

nlohmann::json FloatToJson(float f) { return nlohmann::json(engine::nrbf::FloatToJson(f)); }

float FloatFromJson(const nlohmann::json& j, const std::string& what) {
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

engine::Result<std::vector<FurInfo>> DecodeFurLayout(std::span<const std::uint8_t> bytes,
                                                     std::string_view fileName) {
  using Res = engine::Result<std::vector<FurInfo>>;
  auto graph = engine::nrbf::ReadStream(bytes, fileName);
  if (!graph) return Res::Fail(graph.error());
  return detail::WithDecodeErrors(fileName, [&]() -> Res {
    const engine::nrbf::Graph& g = graph.value();
    detail::GraphDecoder decoder(g);
    const engine::nrbf::Node& root = *g.root();
    const auto& cfg =
        decoder.Class(engine::nrbf::Value::Ref(root.id), root, "FurInfoCfg", detail::Where{"the root"});
    const engine::nrbf::Value& furs = decoder.Member(cfg, root, "furs");
    std::vector<FurInfo> out;
    if (furs.isNull()) return out;
    const engine::nrbf::Node* node = furs.isReference() ? g.Find(furs.ref()) : nullptr;
    const engine::nrbf::ArrayObject* array = node ? node->asArray() : nullptr;
    if (!array || array->lengths.size() != 1)
      decoder.Fail(root, "member 'furs' is not a one-dimensional array");
    out.reserve(array->items.size());
    for (std::size_t i = 0; i < array->items.size(); ++i) {
      out.push_back(decoder.Record<FurInfo>(array->items[i], *node, detail::Where{"fur record", i}));
    }
    return out;
  });
}

engine::Result<std::vector<std::uint8_t>> EncodeFurLayout(const std::vector<FurInfo>& furs) {
  namespace nrbf = engine::nrbf;
  detail::GraphBuilder b;
  nrbf::ClassObject cfg;
  cfg.layout = b.Layout("FurInfoCfg", false, {"furs"}, {nrbf::MemberType::Class("FurInfo[]", kGameLibrary)});
  cfg.values = {nrbf::Value::Null()};
  b.graph.rootId = b.graph.Add(std::move(cfg));
  nrbf::ArrayObject array;
  array.element = nrbf::MemberType::Class("FurInfo", kGameLibrary);
  array.lengths = {static_cast<std::int32_t>(furs.size())};
  array.items.reserve(furs.size());
  for (const FurInfo& f : furs) array.items.push_back(b.Record(f, true));
  std::int32_t arrayId = b.graph.Add(std::move(array));
  std::get<nrbf::ClassObject>(b.graph.Find(b.graph.rootId)->body).values[0] = nrbf::Value::Ref(arrayId);
  return nrbf::WriteStream(b.graph);
}

const std::vector<std::string>& TableTypeNames() {
  static const std::vector<std::string> names = {"EnvironmentCfg", "LevelCfg",     "Name",
                                                 "PropCfg",        "SignCfg",      "SkinInfoCfg",
                                                 "StoryCfg",       "StoryChatCfg", "skinroom"};
  return names;
}

namespace {

// The first copy of `fileName` in the folder's search order that reads and decodes. A damaged copy
// in front of an intact one (a stale or broken file in the content folder before the built one) is
// named in one error line and passed over.
template <class R, class Decode>
engine::Result<R> LoadFirstIntact(const TableFolder& folder, const std::string& fileName, Decode decode) {
  if (std::string why = TableFolder::CheckFileName(fileName); !why.empty()) {
    return engine::Result<R>::Fail("data file name '" + fileName + "' refused: " + why);
  }
  std::string firstError;
  for (const std::filesystem::path& path : folder.Copies(fileName)) {
    auto bytes = TableFolder::ReadFile(path);
    engine::Result<R> decoded =
        bytes ? decode(bytes.value(), path.string()) : engine::Result<R>::Fail(bytes.error());
    if (decoded) {
      if (!firstError.empty()) engine::Log::Error(firstError + "; using " + path.string());
      return decoded;
    }
    if (firstError.empty()) firstError = decoded.error();
  }
  return engine::Result<R>::Fail(firstError);
}

template <class R>
engine::Result<std::vector<R>> LoadTable(const TableFolder& folder, const std::string& fileName) {
  return LoadFirstIntact<std::vector<R>>(folder, fileName,
                                         [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
                                           return DecodeTable<R>(bytes, path);
                                         });
}

}  // namespace

engine::Result<std::vector<LevelCfg>> LevelCfg::LoadBytes(const TableFolder& folder, const AbValues& ab) {
  return LoadTable<LevelCfg>(folder, LevelTableFile(ab));
}
engine::Result<std::vector<SkinInfoCfg>> SkinInfoCfg::LoadBytes(const TableFolder& folder,
                                                                const AbValues& ab) {
  return LoadTable<SkinInfoCfg>(folder, SkinTableFile(ab));
}
engine::Result<std::vector<EnvironmentCfg>> EnvironmentCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<EnvironmentCfg>(folder, TableFileName<EnvironmentCfg>());
}
engine::Result<std::vector<Name>> Name::LoadBytes(const TableFolder& folder) {
  return LoadTable<Name>(folder, TableFileName<Name>());
}
engine::Result<std::vector<PropCfg>> PropCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<PropCfg>(folder, TableFileName<PropCfg>());
}
engine::Result<std::vector<SignCfg>> SignCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<SignCfg>(folder, TableFileName<SignCfg>());
}
engine::Result<std::vector<StoryCfg>> StoryCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<StoryCfg>(folder, TableFileName<StoryCfg>());
}
engine::Result<std::vector<StoryChatCfg>> StoryChatCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<StoryChatCfg>(folder, TableFileName<StoryChatCfg>());
}
engine::Result<std::vector<skinroom>> skinroom::LoadBytes(const TableFolder& folder) {
  return LoadTable<skinroom>(folder, TableFileName<skinroom>());
}

}  // namespace Table

engine::Result<std::vector<FurInfo>> FurInfoCfg::LoadBytes(const Table::TableFolder& folder,
                                                           const std::string& fileName) {
  return Table::LoadFirstIntact<std::vector<FurInfo>>(
      folder, fileName + ".bytes", [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
        auto furs = Table::DecodeFurLayout(bytes, path);
        if (!furs) return furs;
        if (std::string why = Table::FurLayoutProblem(furs.value()); !why.empty())
          return engine::Result<std::vector<FurInfo>>::Fail(path + ": " + why);
        return furs;
      });
}
