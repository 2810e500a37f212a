#pragma once
// Implementation of TableWriter.h, included by the units that instantiate it (tools/lib/codec/) and by
// tools that read sources record by record.
#include <nlohmann/json.hpp>

#include "engine/assets/nrbf/StreamWriter.h"
#include "game/boot/tables/TableCodec.inl"
#include "tools/lib/TableWriter.h"

namespace Table::detail {

// ---- encoding ----------------------------------------------------------------------------------
class GraphBuilder {
 public:
  nrbf::Graph graph;

  std::shared_ptr<const nrbf::ClassLayout> Layout(const std::string& name, bool system,
                                                  std::vector<std::string> names,
                                                  std::vector<nrbf::MemberType> types) {
    auto& slot = layouts_[name];
    if (!slot) {
      auto layout = std::make_shared<nrbf::ClassLayout>();
      layout->name = name;
      layout->system = system;
      layout->library = system ? "" : kGameLibrary;
      layout->memberNames = std::move(names);
      layout->memberTypes = std::move(types);
      slot = layout;
    }
    return slot;
  }

  // Equal strings share one instance, which keeps files small.
  nrbf::Value String(const std::string& s) {
    auto [it, added] = strings_.emplace(s, 0);
    if (added) it->second = graph.Add(nrbf::StringObject{s});
    return nrbf::Value::Ref(it->second);
  }

  template <class T>
  static nrbf::MemberType TypeOf() {
    if constexpr (std::is_same_v<T, std::string>) {
      return nrbf::MemberType::String();
    } else if constexpr (IsOptionalWrapper<T>::value) {
      return nrbf::MemberType::Class(WrapperOf<typename IsOptionalWrapper<T>::Wrapper>::kName, kGameLibrary);
    } else {
      return nrbf::MemberType::Primitive(PrimitiveOf<T>());
    }
  }

  template <class T>
  nrbf::Value Encode(const T& v) {
    if constexpr (std::is_same_v<T, std::string>) {
      return String(v);
    } else if constexpr (std::is_same_v<T, int>) {
      return nrbf::Value::Int32(v);
    } else if constexpr (std::is_same_v<T, float>) {
      return nrbf::Value::Float(v);
    } else if constexpr (std::is_same_v<T, bool>) {
      return nrbf::Value::Bool(v);
    } else if constexpr (std::is_same_v<T, char16_t>) {
      return nrbf::Value::Char(v);
    } else {
      using W = typename IsOptionalWrapper<T>::Wrapper;
      if (!v) return nrbf::Value::Null();
      return EncodeWrapper<W>(*v);
    }
  }

  template <class W>
  nrbf::Value EncodeWrapper(const W& w) {
    using E = typename WrapperOf<W>::Element;
    const std::string listName = SystemListName(WrapperOf<W>::kSystemElement);
    nrbf::ClassObject wrapper;
    wrapper.layout =
        Layout(WrapperOf<W>::kName, false, {kItemMember}, {nrbf::MemberType::SystemClass(listName)});
    if (!w.item) {
      wrapper.values = {nrbf::Value::Null()};
      return nrbf::Value::Ref(graph.Add(std::move(wrapper)));
    }
    nrbf::ArrayObject items;
    if constexpr (std::is_same_v<E, std::string>) {
      items.element = nrbf::MemberType::String();
    } else {
      items.element = nrbf::MemberType::Primitive(PrimitiveOf<E>());
    }
    items.lengths = {static_cast<std::int32_t>(w.item->size())};
    for (const E& e : *w.item) items.items.push_back(Encode<E>(e));
    nrbf::MemberType itemsType = std::is_same_v<E, std::string>
                                     ? nrbf::MemberType::StringArray()
                                     : nrbf::MemberType::PrimitiveArray(PrimitiveOf<E>());
    std::int32_t itemsId = graph.Add(std::move(items));
    nrbf::ClassObject list;
    list.layout = Layout(listName, true, {"_items", "_size", "_version"},
                         {itemsType, nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
                          nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)});
    list.values = {nrbf::Value::Ref(itemsId), nrbf::Value::Int32(static_cast<std::int32_t>(w.item->size())),
                   nrbf::Value::Int32(0)};
    std::int32_t listId = graph.Add(std::move(list));
    wrapper.values = {nrbf::Value::Ref(listId)};
    return nrbf::Value::Ref(graph.Add(std::move(wrapper)));
  }

  template <class R>
  nrbf::Value Record(const R& row, bool valueType) {
    constexpr auto& schema = SchemaOf<R>::value;
    nrbf::ClassObject object;
    object.valueType = valueType;
    std::vector<std::string> names;
    std::vector<nrbf::MemberType> types;
    std::apply(
        [&](const auto&... f) {
          (names.push_back(f.name), ...);
          (types.push_back(TypeOf<std::remove_cvref_t<decltype(row.*(f.member))>>()), ...);
          (object.values.push_back(Encode(row.*(f.member))), ...);
        },
        schema.fields);
    object.layout = Layout(schema.record, false, std::move(names), std::move(types));
    return nrbf::Value::Ref(graph.Add(std::move(object)));
  }

 private:
  std::unordered_map<std::string, std::shared_ptr<const nrbf::ClassLayout>> layouts_;
  std::unordered_map<std::string, std::int32_t> strings_;
};

// ---- JSON sources --------------------------------------------------------------------------------
struct SourceFailure {
  std::string what;
};

nlohmann::json FloatToJson(float f);
float FloatFromJson(const nlohmann::json& j, const std::string& what);
char16_t CharFromJson(const nlohmann::json& j, const std::string& what);
nlohmann::json CharToJson(char16_t c);

inline void FromJson(const nlohmann::json& j, const std::string& what, std::string& out) {
  if (j.is_null()) {
    out.clear();
  } else if (j.is_string()) {
    out = j.get<std::string>();
  } else {
    throw SourceFailure{what + " is not a string"};
  }
}
inline void FromJson(const nlohmann::json& j, const std::string& what, int& out) {
  if (!j.is_number_integer()) throw SourceFailure{what + " is not an integer"};
  if (j.is_number_unsigned()
          ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
          : (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
             j.get<std::int64_t>() > std::numeric_limits<int>::max())) {
    throw SourceFailure{what + " is out of the 32-bit range"};
  }
  out = static_cast<int>(j.get<std::int64_t>());
}
inline void FromJson(const nlohmann::json& j, const std::string& what, float& out) {
  out = FloatFromJson(j, what);
}
inline void FromJson(const nlohmann::json& j, const std::string& what, bool& out) {
  if (!j.is_boolean()) throw SourceFailure{what + " is not true or false"};
  out = j.get<bool>();
}
inline void FromJson(const nlohmann::json& j, const std::string& what, char16_t& out) {
  out = CharFromJson(j, what);
}
template <class W>
void FromJson(const nlohmann::json& j, const std::string& what, std::optional<W>& out) {
  using E = typename WrapperOf<W>::Element;
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_array()) throw SourceFailure{what + " is neither null nor a list"};
  out.emplace();
  out->item.emplace();
  for (std::size_t i = 0; i < j.size(); ++i) {
    E e{};
    FromJson(j[i], what + " item " + std::to_string(i), e);
    out->item->push_back(e);
  }
}

inline nlohmann::json ToJson(const std::string& v) { return v; }
inline nlohmann::json ToJson(int v) { return v; }
inline nlohmann::json ToJson(float v) { return FloatToJson(v); }
inline nlohmann::json ToJson(bool v) { return v; }
inline nlohmann::json ToJson(char16_t v) { return CharToJson(v); }
template <class W>
nlohmann::json ToJson(const std::optional<W>& v) {
  const auto* list = WrappedList(v);
  if (!list) return nullptr;
  nlohmann::json out = nlohmann::json::array();
  for (const auto& e : *list) out.push_back(ToJson(static_cast<typename WrapperOf<W>::Element>(e)));
  return out;
}

template <class R>
R RowFromJson(const nlohmann::json& j, const std::string& what) {
  constexpr auto& schema = SchemaOf<R>::value;
  if (!j.is_object()) throw SourceFailure{what + " is not an object"};
  R row;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    std::apply([&](const auto&... f) { ((known = known || it.key() == f.name), ...); }, schema.fields);
    if (!known) throw SourceFailure{what + " has unknown member '" + it.key() + "'"};
  }
  std::apply(
      [&](const auto&... f) {
        ((j.contains(f.name) ? FromJson(j.at(f.name), what + " member '" + f.name + "'", row.*(f.member))
                             : void()),
         ...);
      },
      schema.fields);
  return row;
}

template <class R>
nlohmann::json RowToJson(const R& row) {
  nlohmann::json out = nlohmann::json::object();
  std::apply([&](const auto&... f) { ((out[f.name] = ToJson(row.*(f.member))), ...); },
             SchemaOf<R>::value.fields);
  return out;
}

}  // namespace Table::detail

namespace Table {

template <class R>
engine::Result<std::vector<std::uint8_t>> EncodeTable(const std::vector<R>& rows) {
  namespace nrbf = engine::nrbf;
  constexpr auto& schema = detail::SchemaOf<R>::value;
  detail::GraphBuilder b;
  nrbf::ArrayObject items;
  items.element = nrbf::MemberType::Class(schema.record, kGameLibrary);
  items.lengths = {static_cast<std::int32_t>(rows.size())};
  // The container comes first so that it gets the root id, as the platform's writer does.
  nrbf::ClassObject container;
  const std::string listName = nrbf::ListClassName(std::string(schema.record) + ", " + kGameLibrary);
  container.layout =
      b.Layout(schema.container, false, {schema.listMember}, {nrbf::MemberType::SystemClass(listName)});
  container.values = {nrbf::Value::Null()};
  b.graph.rootId = b.graph.Add(std::move(container));
  for (const R& row : rows) items.items.push_back(b.Record(row, false));
  std::int32_t itemsId = b.graph.Add(std::move(items));
  nrbf::ClassObject list;
  list.layout = b.Layout(listName, true, {"_items", "_size", "_version"},
                         {nrbf::MemberType::Class(std::string(schema.record) + "[]", kGameLibrary),
                          nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32),
                          nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)});
  list.values = {nrbf::Value::Ref(itemsId), nrbf::Value::Int32(static_cast<std::int32_t>(rows.size())),
                 nrbf::Value::Int32(0)};
  std::int32_t listId = b.graph.Add(std::move(list));
  std::get<nrbf::ClassObject>(b.graph.Find(b.graph.rootId)->body).values[0] = nrbf::Value::Ref(listId);
  return nrbf::WriteStream(b.graph);
}

template <class R>
engine::Result<std::vector<R>> RowsFromJson(const nlohmann::json& source) {
  using Res = engine::Result<std::vector<R>>;
  if (!source.is_array()) return Res::Fail("the source is not a list of rows");
  try {
    std::vector<R> rows;
    for (std::size_t i = 0; i < source.size(); ++i) {
      rows.push_back(detail::RowFromJson<R>(source[i], "row " + std::to_string(i)));
    }
    return rows;
  } catch (const detail::SourceFailure& failure) {
    return Res::Fail(failure.what);
  }
}

template <class R>
nlohmann::json RowsToJson(const std::vector<R>& rows) {
  nlohmann::json out = nlohmann::json::array();
  for (const R& row : rows) out.push_back(detail::RowToJson(row));
  return out;
}

}  // namespace Table

/// Instantiates the writer templates for record type R (one unit per type, in tools/lib/codec/).
#define FURRUN_TABLE_WRITER(R)                                                                     \
  template engine::Result<std::vector<std::uint8_t>> Table::EncodeTable<R>(const std::vector<R>&); \
  template engine::Result<std::vector<R>> Table::RowsFromJson<R>(const nlohmann::json&);           \
  template nlohmann::json Table::RowsToJson<R>(const std::vector<R>&);
