/*
 * Turns C++ members into named, type-erased field entries that can be read from JSON, copied,
 * remapped and written back. The compiler picks a FieldCodec specialisation from the member's
 * type, and FieldList::Add wraps that codec in lambdas which it appends to a FieldTable. Lists and
 * reflected structs recurse into the codecs of their elements and fields, so nested data needs no
 * code of its own. Bad data comes back as a failed Status whose message is passed up through each
 * level. References are resolved through callbacks in the ReadContext, and Remap later redirects
 * them inside copied objects.
 */
#pragma once
// How each field type is read from a data file, copied with reference remapping, and written back.
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/FieldCodecFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
// Called before Json::get, which throws on a value of the wrong type, so that bad data ends as a
// Status instead of an exception.
Status ExpectNumber(const Json& j);
/// A number that fits a float: a literal past float's range would otherwise become infinity.
Status ReadFiniteFloat(const Json& j, float& out);
// `out` must have room for `count` consecutive floats.
Status ReadFloats(const Json& j, float* out, int count, const char* what);
template <class E>
concept NamedEnum = requires {
  EnumNames<E>::names;
};
}  // namespace detail

template <class T>
requires std::is_arithmetic_v<T>
struct FieldCodec<T> {
  static Status Read(T& out, const Json& j, ReadContext&) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) return Status::Fail("expected true or false, got " + detail::JsonKind(j));
      out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return Status::Fail("expected an integer, got " + detail::JsonKind(j));
      // Non-negative numbers arrive unsigned; read signed, those past 2^63 would wrap negative.
      if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        // Compared as unsigned before narrowing: 300 for a std::uint8_t field exceeds 255 and is
        // refused, where a plain cast would store 44.
        if (u > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
          return Status::Fail("integer " + std::to_string(u) + " out of range");
        }
        out = static_cast<T>(u);
        return {};
      }
      auto v = j.get<long long>();
      // Negative numbers from a parsed file get here. For an unsigned T the lowest value is 0, so
      // -1 fails this first test.
      if (v < static_cast<long long>(std::numeric_limits<T>::lowest()) ||
          v > static_cast<long long>(std::numeric_limits<T>::max())) {
        return Status::Fail("integer " + std::to_string(v) + " out of range");
      }
      out = static_cast<T>(v);
    } else {
      // NaN has no JSON spelling; data files write null for "no value".
      if (j.is_null()) {
        out = std::numeric_limits<T>::quiet_NaN();
        return {};
      }
      if constexpr (std::is_same_v<T, float>) {
        if (auto s = detail::ReadFiniteFloat(j, out); !s) return s;
      } else {
        if (auto s = detail::ExpectNumber(j); !s) return s;
        out = j.get<T>();
        if (!std::isfinite(out)) return Status::Fail("number " + j.dump() + " is not finite");
      }
    }
    return {};
  }
  static Json Write(const T& v) {
    if constexpr (std::is_floating_point_v<T>) {
      // Mirrors the null branch of Read, so a NaN field survives being written and read again.
      if (std::isnan(v)) return nullptr;
    }
    return v;
  }
};

// Enumerations go by name where EnumNames is specialised for them, and by number otherwise. Read
// takes integers for named ones too, which lets it accept the number Write falls back to.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static Status Read(E& out, const Json& j, ReadContext&) {
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<long long>());
      return {};
    }
    if constexpr (detail::NamedEnum<E>) {
      if (j.is_string()) {
        // The position in `names` is the enumerator's value, so the list must follow the
        // declaration order of an enumeration that counts up from 0 without gaps. "Linear" is at
        // index 2 of CameraBlendStyle's names and becomes CameraBlendStyle::Linear. Reordering one
        // without the other changes what existing files mean.
        const auto& names = EnumNames<E>::names;
        for (std::size_t i = 0; i < names.size(); ++i) {
          if (j.get<std::string>() == names[i]) {
            out = static_cast<E>(i);
            return {};
          }
        }
        return Status::Fail("unknown value \"" + j.get<std::string>() + "\"");
      }
    }
    return Status::Fail("expected an enumeration value, got " + detail::JsonKind(j));
  }
  static Json Write(const E& v) {
    if constexpr (detail::NamedEnum<E>) {
      // A negative value turns into a huge index here, fails the bound check and is written as a
      // number.
      auto i = static_cast<std::size_t>(v);
      if (i < EnumNames<E>::names.size()) return EnumNames<E>::names[i];
    }
    return static_cast<long long>(v);
  }
};

template <>
struct FieldCodec<std::string> {
  static Status Read(std::string& out, const Json& j, ReadContext&) {
    if (!j.is_string()) return Status::Fail("expected a string, got " + detail::JsonKind(j));
    out = j.get<std::string>();
    return {};
  }
  static Json Write(const std::string& v) { return v; }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static Status Read(V& out, const Json& j, ReadContext&) {
    // Relies on the vector's components lying next to each other in memory, starting at `out[0]`.
    return detail::ReadFloats(j, &out[0], N, "vector");
  }
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <>
struct FieldCodec<Quat> {
  /// [x, y, z, w] or {"euler": [x, y, z]} in degrees.
  static Status Read(Quat& out, const Json& j, ReadContext& ctx);
  // Keeps the x, y, z, w order that Read expects, although Quat is constructed with w first: the
  // identity Quat{1, 0, 0, 0} is written as [0, 0, 0, 1].
  static Json Write(const Quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
};

template <>
struct FieldCodec<Color> {
  /// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  static Status Read(Color& out, const Json& j, ReadContext& ctx);
  static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

/// Object references: a path relative to the file's root ("." for the root), null for none, or for a
/// game object {"asset": "address.prefab"} naming a template.
template <class T>
requires std::is_base_of_v<Object, T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static Status Read(Ref<T>& out, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return {};
    }
    GameObject* go = nullptr;
    if (j.is_object() && j.contains("asset")) {
      if (!j["asset"].is_string()) return Status::Fail("\"asset\" must be a string address");
      // A context may leave either resolver unset, so each is tested before it is called and its
      // absence is reported as an error.
      if (!ctx.loadTemplate) return Status::Fail("templates cannot be referenced here");
      auto r = ctx.loadTemplate(j["asset"].get<std::string>());
      if (!r) return Status::Fail(r.error());
      go = r.value();
    } else if (j.is_string()) {
      if (!ctx.findObject) return Status::Fail("object references cannot be resolved here");
      go = ctx.findObject(j.get<std::string>());
      if (!go) return Status::Fail("no object at path '" + j.get<std::string>() + "'");
    } else {
      return Status::Fail("expected an object path, {\"asset\": address} or null, got " +
                          detail::JsonKind(j));
    }
    // Both forms above yield a game object. This step narrows it to what the field holds: the
    // object itself, its transform, or its component of type T, whose absence is an error.
    if constexpr (std::is_same_v<T, GameObject>) {
      out = go;
    } else if constexpr (std::is_same_v<T, Transform>) {
      out = &go->transform();
    } else {
      T* c = go->template GetComponent<T>();
      if (!c) return Status::Fail("object '" + go->name() + "' has no component of the field's type");
      out = c;
    }
    return {};
  }
  static void Remap(Ref<T>& r, const RefRemap& map) {
    // An id of 0 means the reference is empty, so there is nothing to look up.
    if (!r.id()) return;
    auto it = map.find(RemapKey(r.id()));
    // A target absent from the map is left alone, so a reference to something outside the copied
    // set still points to it. The cast is unchecked: the map must pair each object with one of the
    // same type.
    if (it != map.end()) r = static_cast<T*>(it->second);
  }
  static Json Write(const Ref<T>& r) {
    T* p = r.get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return p->name();
    } else {
      return p->gameObject().name();
    }
  }
};

/// Plain records with their own `static void Reflect(FieldList<T>&)`.
template <class T>
struct FieldList;

// Object types are excluded even if they have a Reflect, because fields refer to them through Ref
// instead of containing them by value.
template <class T>
concept ReflectedStruct = requires(FieldList<T>& f) {
  T::Reflect(f);
}
&&!std::is_base_of_v<Object, T>;

template <class T>
struct FieldCodec<std::vector<T>> {
  // True when the element's codec has a usable Remap. It also constrains Remap below, so a list of
  // floats offers none, while a list of lists of Ref does.
  static constexpr bool kHasRefs = requires(T & t, const RefRemap& m) { FieldCodec<T>::Remap(t, m); };
  static Status Read(std::vector<T>& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) return Status::Fail("expected a list, got " + detail::JsonKind(j));
    // Elements are read into a fresh list that replaces `out` only when all have succeeded. A
    // failure at any element leaves the field's old contents in place.
    std::vector<T> items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (auto s = FieldCodec<T>::Read(items[i], j[i], ctx); !s) {
        return Status::Fail("element " + std::to_string(i) + ": " + s.error());
      }
    }
    out = std::move(items);
    return {};
  }
  static void Remap(std::vector<T>& v, const RefRemap& map) requires kHasRefs {
    for (auto& e : v) FieldCodec<T>::Remap(e, map);
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
};

/// Collects the fields and messages of class `Owner` (its own and those its bases add).
template <class Owner>
struct FieldList {
  FieldTable* table;

  // C is deduced apart from Owner because a class passes its own list to Super::Reflect, which
  // then adds members of the base.
  template <class C, class M>
  requires std::is_base_of_v<C, Owner>
  void Add(const char* name, M C::*member) {
    FieldInfo info;
    info.name = name;
    // `self` must be the address of an Owner, since a cast from void* cannot adjust a base
    // pointer. The same holds for the other lambdas and for message handlers.
    info.read = [member](void* self, const Json& j, ReadContext& ctx) {
      return FieldCodec<M>::Read(static_cast<Owner*>(self)->*member, j, ctx);
    };
    info.copy = [member](void* dst, const void* src) {
      static_cast<Owner*>(dst)->*member = static_cast<const Owner*>(src)->*member;
    };
    // `remap` stays empty for types without references, so callers must test it before calling.
    if constexpr (requires(M & m, const RefRemap& r) { FieldCodec<M>::Remap(m, r); }) {
      info.remap = [member](void* self, const RefRemap& map) {
        FieldCodec<M>::Remap(static_cast<Owner*>(self)->*member, map);
      };
    }
    info.write = [member](const void* self) {
      return FieldCodec<M>::Write(static_cast<const Owner*>(self)->*member);
    };
    table->fields.push_back(std::move(info));
  }

  /// A handler callable by name (messages, delayed invokes): `void()` or `void(const std::any&)`.
  template <class C>
  requires std::is_base_of_v<C, Owner>
  void Message(const char* name, void (C::*method)()) {
    table->messages.push_back(
        {name, [method](void* self, const std::any*) { (static_cast<Owner*>(self)->*method)(); }});
  }
  template <class C>
  requires std::is_base_of_v<C, Owner>
  void Message(const char* name, void (C::*method)(const std::any&)) {
    table->messages.push_back({name, [method](void* self, const std::any* arg) {
                                 // The handler takes a reference, so a call without an argument
                                 // gets this shared empty std::any.
                                 static const std::any none;
                                 (static_cast<Owner*>(self)->*method)(arg ? *arg : none);
                               }});
  }
};

template <class T>
const FieldTable& StructFields() {
  // Built on first use and then shared by every later call. `list` points at the local table only
  // while Reflect runs, and the returned reference stays valid until static destruction.
  static const FieldTable table = [] {
    FieldTable t;
    FieldList<T> list{&t};
    T::Reflect(list);
    return t;
  }();
  return table;
}

template <ReflectedStruct T>
struct FieldCodec<T> {
  static Status Read(T& out, const Json& j, ReadContext& ctx) {
    return ReadStruct(StructFields<T>(), &out, j, ctx);
  }
  static void Remap(T& v, const RefRemap& map) {
    for (const auto& f : StructFields<T>().fields) {
      if (f.remap) f.remap(&v, map);
    }
  }
  static Json Write(const T& v) {
    Json o = Json::object();
    for (const auto& f : StructFields<T>().fields) o[f.name] = f.write(&v);
    return o;
  }
};

}  // namespace engine
