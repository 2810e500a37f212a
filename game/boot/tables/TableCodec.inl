#pragma once
// Implementation of TableCodec.h: the record schemas and the decoder, included by the units that
// instantiate it and by the tools' writer.
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#include "engine/assets/nrbf/Graph.h"
#include "engine/assets/nrbf/ListView.h"
#include "engine/assets/nrbf/StreamReader.h"
#include "game/boot/tables/TableCodec.h"

namespace Table::detail {

namespace nrbf = engine::nrbf;

inline constexpr const char* kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr const char* kItemMember = "<item>k__BackingField";

template <class R, class T>
struct Field {
  const char* name;
  T R::*member;
};

template <class R, class... T>
struct Schema {
  const char* record;     // stream class name
  const char* container;  // stream class name of the container, or null
  const char* listMember;
  const char* file;
  std::tuple<Field<R, T>...> fields;
};

template <class R, class... T>
constexpr Schema<R, T...> MakeSchema(const char* record, const char* container, const char* listMember,
                                     const char* file, Field<R, T>... fields) {
  return {record, container, listMember, file, {fields...}};
}

template <class R>
struct SchemaOf;

#define TABLE_FIELD(R, m) \
  Field<R, decltype(R::m)> { #m, &R::m }

template <>
struct SchemaOf<EnvironmentCfg> {
  using R = EnvironmentCfg;
  static constexpr auto value =
      MakeSchema("Table.EnvironmentCfg", "Table.AllEnvironmentCfg", "EnvironmentCfgs", "EnvironmentCfg.bytes",
                 TABLE_FIELD(R, id), TABLE_FIELD(R, name), TABLE_FIELD(R, skybox), TABLE_FIELD(R, skycolor),
                 TABLE_FIELD(R, fogcolor), TABLE_FIELD(R, fogdistancemin), TABLE_FIELD(R, fogdistancemax),
                 TABLE_FIELD(R, scene), TABLE_FIELD(R, wall), TABLE_FIELD(R, fence),
                 TABLE_FIELD(R, levelicon), TABLE_FIELD(R, replacesrcmats), TABLE_FIELD(R, replacedestmats));
};
template <>
struct SchemaOf<LevelCfg> {
  using R = LevelCfg;
  static constexpr auto value =
      MakeSchema("Table.LevelCfg", "Table.AllLevelCfg", "LevelCfgs", "LevelCfg.bytes", TABLE_FIELD(R, id),
                 TABLE_FIELD(R, isauto), TABLE_FIELD(R, environment), TABLE_FIELD(R, floor),
                 TABLE_FIELD(R, level), TABLE_FIELD(R, decoration), TABLE_FIELD(R, _scenepos),
                 TABLE_FIELD(R, rewardScene), TABLE_FIELD(R, _adPoints));
};
template <>
struct SchemaOf<Name> {
  using R = Name;
  static constexpr auto value =
      MakeSchema("Table.Name", "Table.AllName", "Names", "Name.bytes", TABLE_FIELD(R, name));
};
template <>
struct SchemaOf<PropCfg> {
  using R = PropCfg;
  static constexpr auto value =
      MakeSchema("Table.PropCfg", "Table.AllPropCfg", "PropCfgs", "PropCfg.bytes", TABLE_FIELD(R, id),
                 TABLE_FIELD(R, development), TABLE_FIELD(R, diamondCost), TABLE_FIELD(R, icon),
                 TABLE_FIELD(R, logo), TABLE_FIELD(R, tips));
};
template <>
struct SchemaOf<SignCfg> {
  using R = SignCfg;
  static constexpr auto value =
      MakeSchema("Table.SignCfg", "Table.AllSignCfg", "SignCfgs", "SignCfg.bytes", TABLE_FIELD(R, day),
                 TABLE_FIELD(R, thing), TABLE_FIELD(R, icon), TABLE_FIELD(R, id), TABLE_FIELD(R, amount));
};
template <>
struct SchemaOf<SkinInfoCfg> {
  using R = SkinInfoCfg;
  static constexpr auto value = MakeSchema(
      "Table.SkinInfoCfg", "Table.AllSkinInfoCfg", "SkinInfoCfgs", "SkinInfoCfg.bytes", TABLE_FIELD(R, id),
      TABLE_FIELD(R, model), TABLE_FIELD(R, isMan), TABLE_FIELD(R, furMaterialIndex), TABLE_FIELD(R, furHeap),
      TABLE_FIELD(R, icon), TABLE_FIELD(R, selectIcon), TABLE_FIELD(R, logo),
      TABLE_FIELD(R, handFurRemoveEffectPrefab), TABLE_FIELD(R, footFurRemoveEffectPrefab),
      TABLE_FIELD(R, backFurRemoveEffectPrefab), TABLE_FIELD(R, handFurAddEffectPrefab),
      TABLE_FIELD(R, footFurAddEffectPrefab), TABLE_FIELD(R, backFurAddEffectPrefab),
      TABLE_FIELD(R, unlockType), TABLE_FIELD(R, unlockCondition));
};
template <>
struct SchemaOf<StoryCfg> {
  using R = StoryCfg;
  static constexpr auto value = MakeSchema(
      "Table.StoryCfg", "Table.AllStoryCfg", "StoryCfgs", "StoryCfg.bytes", TABLE_FIELD(R, id),
      TABLE_FIELD(R, whenToShow), TABLE_FIELD(R, model), TABLE_FIELD(R, scene), TABLE_FIELD(R, _group),
      TABLE_FIELD(R, specialScene), TABLE_FIELD(R, actionIndex), TABLE_FIELD(R, actionBtn));
};
template <>
struct SchemaOf<StoryChatCfg> {
  using R = StoryChatCfg;
  static constexpr auto value =
      MakeSchema("Table.StoryChatCfg", "Table.AllStoryChatCfg", "StoryChatCfgs", "StoryChatCfg.bytes",
                 TABLE_FIELD(R, id), TABLE_FIELD(R, talker), TABLE_FIELD(R, _text));
};
template <>
struct SchemaOf<skinroom> {
  using R = skinroom;
  static constexpr auto value =
      MakeSchema("Table.skinroom", "Table.Allskinroom", "skinrooms", "skinroom.bytes", TABLE_FIELD(R, id),
                 TABLE_FIELD(R, lv), TABLE_FIELD(R, propName), TABLE_FIELD(R, price),
                 TABLE_FIELD(R, tipsIcon), TABLE_FIELD(R, tipsText), TABLE_FIELD(R, roomId));
};
template <>
struct SchemaOf<FurInfo> {
  using R = FurInfo;
  static constexpr auto value = MakeSchema(
      "FurInfo", nullptr, nullptr, nullptr, TABLE_FIELD(R, posX), TABLE_FIELD(R, posY), TABLE_FIELD(R, posZ),
      TABLE_FIELD(R, rotateX), TABLE_FIELD(R, rotateY), TABLE_FIELD(R, rotateZ), TABLE_FIELD(R, rotateW),
      TABLE_FIELD(R, scaleX), TABLE_FIELD(R, scaleY), TABLE_FIELD(R, scaleZ), TABLE_FIELD(R, parent),
      TABLE_FIELD(R, flag));
};

#undef TABLE_FIELD

// ---- wrappers ----------------------------------------------------------------------------------
template <class W>
struct WrapperOf;
template <>
struct WrapperOf<intArray> {
  using Element = int;
  static constexpr const char* kName = "Table.intArray";
  static constexpr const char* kSystemElement = "System.Int32";
};
template <>
struct WrapperOf<floatArray> {
  using Element = float;
  static constexpr const char* kName = "Table.floatArray";
  static constexpr const char* kSystemElement = "System.Single";
};
template <>
struct WrapperOf<boolArray> {
  using Element = bool;
  static constexpr const char* kName = "Table.boolArray";
  static constexpr const char* kSystemElement = "System.Boolean";
};
template <>
struct WrapperOf<stringArray> {
  using Element = std::string;
  static constexpr const char* kName = "Table.stringArray";
  static constexpr const char* kSystemElement = "System.String";
};

template <class T>
struct IsOptionalWrapper : std::false_type {};
template <class W>
struct IsOptionalWrapper<std::optional<W>> : std::true_type {
  using Wrapper = W;
};

template <class T>
constexpr nrbf::PrimitiveType PrimitiveOf() {
  if constexpr (std::is_same_v<T, int>) return nrbf::PrimitiveType::Int32;
  if constexpr (std::is_same_v<T, float>) return nrbf::PrimitiveType::Single;
  if constexpr (std::is_same_v<T, bool>) return nrbf::PrimitiveType::Boolean;
  if constexpr (std::is_same_v<T, char16_t>) return nrbf::PrimitiveType::Char;
  return nrbf::PrimitiveType::None;
}

inline std::string SystemListName(const char* element) {
  return nrbf::ListClassName(std::string(element) + ", " + kCoreLibrary);
}

// ---- decoding ----------------------------------------------------------------------------------
struct TableFailure {
  std::size_t offset;
  std::string what;
};

// Where a value sits, turned into text only when something is wrong with it.
struct Where {
  const char* what;                       // "row", "fur record", or a whole phrase ("the root")
  std::size_t index = std::string::npos;  // row or record index
  const char* member = nullptr;
  std::size_t item = std::string::npos;  // element of a wrapped list

  std::string Text() const {
    std::string out = what;
    if (index != std::string::npos) out += " " + std::to_string(index);
    if (member) out += std::string(out.empty() ? "" : " ") + "member '" + member + "'";
    if (item != std::string::npos) out += " item " + std::to_string(item);
    return out;
  }
};

class GraphDecoder {
 public:
  explicit GraphDecoder(const nrbf::Graph& graph) : graph_(graph) {}

  [[noreturn]] void Fail(const nrbf::Node& at, std::string what) const {
    throw TableFailure{at.offset, std::move(what)};
  }

  // The class object a value refers to, checked to be of `className`.
  const nrbf::ClassObject& Class(const nrbf::Value& v, const nrbf::Node& from, std::string_view className,
                                 const Where& where, const nrbf::Node** node = nullptr) const {
    const nrbf::Node* target = v.isReference() ? graph_.Find(v.ref()) : nullptr;
    const nrbf::ClassObject* object = target ? target->asClass() : nullptr;
    if (!object) Fail(from, where.Text() + " is not an object of class '" + std::string(className) + "'");
    if (object->layout->name != className) {
      Fail(*target, where.Text() + " is of class '" + object->layout->name + "', expected '" +
                        std::string(className) + "'");
    }
    if (node) *node = target;
    return *object;
  }

  const nrbf::Value& Member(const nrbf::ClassObject& object, const nrbf::Node& node, const char* name) const {
    const nrbf::Value* v = object.Member(name);
    if (!v) Fail(node, "class '" + object.layout->name + "' has no member '" + name + "'");
    return *v;
  }

  std::span<const nrbf::Value> List(const nrbf::Value& v, const nrbf::Node& from, const Where& where) const {
    const nrbf::Node* target = v.isReference() ? graph_.Find(v.ref()) : nullptr;
    const nrbf::ClassObject* object = target ? target->asClass() : nullptr;
    if (!object) Fail(from, where.Text() + " is not a list");
    auto items = nrbf::ListItems(graph_, *object);
    if (!items) Fail(*target, where.Text() + ": " + items.error());
    return items.value();
  }

  void Read(const nrbf::Value& v, const nrbf::Node& from, const Where& where, std::string& out) const {
    if (v.isNull()) {
      out.clear();
      return;
    }
    const nrbf::Node* target = v.isReference() ? graph_.Find(v.ref()) : nullptr;
    const nrbf::StringObject* s = target ? target->asString() : nullptr;
    if (!s) Fail(from, where.Text() + " is not a string");
    out = s->text;
  }

  template <class T>
  requires(PrimitiveOf<T>() != nrbf::PrimitiveType::None) void Read(const nrbf::Value& v,
                                                                    const nrbf::Node& from,
                                                                    const Where& where, T& out) const {
    constexpr auto type = PrimitiveOf<T>();
    if (!v.isPrimitive() || v.type() != type) {
      std::string got = v.isNull() ? "null" : v.isReference() ? "an object" : nrbf::PrimitiveName(v.type());
      Fail(from, where.Text() + " is " + got + ", expected " + nrbf::PrimitiveName(type));
    }
    if constexpr (std::is_same_v<T, int>) out = static_cast<int>(v.asSigned());
    if constexpr (std::is_same_v<T, float>) out = v.asFloat();
    if constexpr (std::is_same_v<T, bool>) out = v.asBool();
    if constexpr (std::is_same_v<T, char16_t>) out = v.asChar();
  }

  template <class W>
  void Read(const nrbf::Value& v, const nrbf::Node& from, const Where& where, std::optional<W>& out) const {
    if (v.isNull()) {
      out.reset();
      return;
    }
    const nrbf::Node* node = nullptr;
    const nrbf::ClassObject& wrapper = Class(v, from, WrapperOf<W>::kName, where, &node);
    const nrbf::Value& list = Member(wrapper, *node, kItemMember);
    out.emplace();
    if (list.isNull()) return;
    auto items = List(list, *node, where);
    out->item.emplace();
    out->item->reserve(items.size());
    Where element = where;
    for (std::size_t i = 0; i < items.size(); ++i) {
      typename WrapperOf<W>::Element e{};
      element.item = i;
      Read(items[i], *node, element, e);
      out->item->push_back(e);
    }
  }

  template <class R>
  R Record(const nrbf::Value& v, const nrbf::Node& from, Where where) const {
    constexpr auto& schema = SchemaOf<R>::value;
    const nrbf::Node* node = nullptr;
    const nrbf::ClassObject& object = Class(v, from, schema.record, where, &node);
    R row;
    // Members are found by name; classes that share a layout share the lookup.
    const std::size_t n = std::tuple_size_v<decltype(schema.fields)>;
    const int* slots = Slots<R>(*object.layout, n);
    std::size_t k = 0;
    std::apply(
        [&](const auto&... f) {
          ((where.member = f.name,
            Read(slots[k] >= 0 ? object.values[static_cast<std::size_t>(slots[k])]
                               : Member(object, *node, f.name),
                 *node, where, row.*(f.member)),
            ++k),
           ...);
        },
        schema.fields);
    return row;
  }

 private:
  // Member positions of R's fields in `layout` (-1 when missing), computed once per layout.
  template <class R>
  const int* Slots(const nrbf::ClassLayout& layout, std::size_t n) const {
    auto& slots = slots_[&layout];
    if (slots.empty()) {
      std::size_t i = 0;
      slots.resize(n);
      std::apply([&](const auto&... f) { ((slots[i++] = layout.Find(f.name)), ...); },
                 SchemaOf<R>::value.fields);
    }
    return slots.data();
  }

  const nrbf::Graph& graph_;
  mutable std::unordered_map<const nrbf::ClassLayout*, std::vector<int>> slots_;
};

template <class T>
auto WithDecodeErrors(std::string_view fileName, T&& body) -> decltype(body()) {
  using Res = decltype(body());
  try {
    return body();
  } catch (const TableFailure& failure) {
    return Res::Fail(std::string(fileName) + ": byte " + std::to_string(failure.offset) + ": " +
                     failure.what);
  }
}

}  // namespace Table::detail

namespace Table {

template <class R>
engine::Result<std::vector<R>> DecodeTable(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  using Res = engine::Result<std::vector<R>>;
  auto graph = engine::nrbf::ReadStream(bytes, fileName);
  if (!graph) return Res::Fail(graph.error());
  return detail::WithDecodeErrors(fileName, [&]() -> Res {
    constexpr auto& schema = detail::SchemaOf<R>::value;
    const engine::nrbf::Graph& g = graph.value();
    detail::GraphDecoder decoder(g);
    const engine::nrbf::Node& root = *g.root();
    const engine::nrbf::Node* rootNode = nullptr;
    const auto& container = decoder.Class(engine::nrbf::Value::Ref(root.id), root, schema.container,
                                          detail::Where{"the root"}, &rootNode);
    auto items = decoder.List(decoder.Member(container, root, schema.listMember), root,
                              detail::Where{"", std::string::npos, schema.listMember});
    std::vector<R> rows;
    rows.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      rows.push_back(decoder.Record<R>(items[i], root, detail::Where{"row", i}));
    }
    return rows;
  });
}

template <class R>
const char* TableFileName() {
  return detail::SchemaOf<R>::value.file;
}

}  // namespace Table

/// Instantiates the reader templates for record type R (one unit per type, in game/boot/tables/codec/).
#define FURRUN_TABLE_CODEC(R)                                                                  \
  template engine::Result<std::vector<R>> Table::DecodeTable<R>(std::span<const std::uint8_t>, \
                                                                std::string_view);             \
  template const char* Table::TableFileName<R>();
