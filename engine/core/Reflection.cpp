/*
 * Looks up registered types, fields and messages by name, and turns JSON values into the fields of
 * C++ objects. ReadStruct drives loading: it matches each JSON key to a field in the table and
 * hands the value to that field's read function. The rotation and colour codecs share the number
 * helpers in detail, which check kind, count and float range. Failures travel back as a Status,
 * with the element or field name put in front on the way up.
 */
#include "engine/core/Reflection.h"

#include <map>

#include "engine/core/FieldCodec.h"

namespace engine {

// The first match wins if a name occurs twice. The pointer aims into the vector, so adding fields
// later can leave it dangling.
const FieldInfo* FieldTable::FindField(const std::string& name) const {
  for (const auto& f : fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const MessageInfo* FieldTable::FindMessage(const std::string& name) const {
  for (const auto& m : messages) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

// Compares addresses, not names, so each type must have a single TypeInfo. A type counts as being
// itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

TypeRegistry& TypeRegistry::Add(const TypeInfo& info) {
  // Only the address is kept, so info must outlive the registry. A different TypeInfo with the
  // same name replaces the earlier one.
  types_[info.name] = &info;
  return *this;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  const auto& types = Global().types_;
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, info] : Global().types_) out.push_back(name);
  return out;
}

namespace detail {

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

Status ExpectNumber(const Json& j) {
  if (!j.is_number()) return Status::Fail("expected a number, got " + JsonKind(j));
  return {};
}

Status ReadFiniteFloat(const Json& j, float& out) {
  if (auto s = ExpectNumber(j); !s) return s;
  const double d = j.get<double>();
  out = static_cast<float>(d);
  // The check follows the narrowing because a finite double such as 1e39 becomes infinite as a
  // float. By then out has already been overwritten.
  if (!std::isfinite(out)) return Status::Fail("number " + j.dump() + " does not fit a float");
  return {};
}

// Elements before a bad one are already stored when this fails, so the codecs read into locals and
// assign their result only on success.
Status ReadFloats(const Json& j, float* out, int count, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    return Status::Fail(std::string("expected a ") + what + " of " + std::to_string(count) +
                        " numbers, got " +
                        (j.is_array() ? "a list of " + std::to_string(j.size()) : JsonKind(j)));
  }
  for (int i = 0; i < count; ++i) {
    if (!j[i].is_number()) return Status::Fail("element " + std::to_string(i) + " is not a number");
    if (auto s = ReadFiniteFloat(j[i], out[i]); !s)
      return Status::Fail("element " + std::to_string(i) + ": " + s.error());
  }
  return {};
}

}  // namespace detail

Status FieldCodec<Quat>::Read(Quat& out, const Json& j, ReadContext&) {
  if (j.is_object() && j.contains("euler")) {
    Vec3 e;
    if (auto s = detail::ReadFloats(j["euler"], &e[0], 3, "rotation in degrees"); !s) return s;
    out = math::Euler(e);
    return {};
  }
  float v[4];
  if (auto s = detail::ReadFloats(j, v, 4, "quaternion [x, y, z, w]"); !s) return s;
  // The file order is x, y, z, w, but the constructor takes w first.
  Quat q(v[3], v[0], v[1], v[2]);
  float len = glm::length(q);
  // Written as a negated comparison so that a NaN length fails too.
  if (!(len > 1e-6f)) return Status::Fail("quaternion has zero length");
  out = q / len;
  return {};
}

Status FieldCodec<Color>::Read(Color& out, const Json& j, ReadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      return Status::Fail("colour \"" + s + "\" is not #RRGGBB or #RRGGBBAA");
    float c[4] = {1, 1, 1, 1};
    // Each step reads the two digits after position i: "#FF8000" gives 1, 128/255 and 0, and alpha
    // keeps its default of 1.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      char* end = nullptr;
      std::string byte = s.substr(i + 1, 2);
      long v = std::strtol(byte.c_str(), &end, 16);
      if (*end != '\0') return Status::Fail("colour \"" + s + "\" has a bad hex digit");
      c[i / 2] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return {};
  }
  if (j.is_array() && j.size() == 3) {
    float c[3];
    if (auto s = detail::ReadFloats(j, c, 3, "colour"); !s) return s;
    out = {c[0], c[1], c[2], 1};
    return {};
  }
  float c[4];
  if (auto s = detail::ReadFloats(j, c, 4, "colour [r, g, b, a]"); !s) return s;
  out = {c[0], c[1], c[2], c[3]};
  return {};
}

// Keys absent from the JSON leave their fields untouched. The first error stops the loop, and
// fields read before it keep their new values.
Status ReadStruct(const FieldTable& table, void* self, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) return Status::Fail("expected an object, got " + detail::JsonKind(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = table.FindField(it.key());
    if (!f) return Status::Fail("unknown field '" + it.key() + "'");
    if (auto s = f->read(self, it.value(), ctx); !s)
      return Status::Fail("field '" + it.key() + "': " + s.error());
  }
  return {};
}

}  // namespace engine
