#pragma once
// What a header needs to give its field types a data-file form without the JSON library: the codec and
// enumeration-name templates to specialise. The codecs themselves are in FieldCodec.h, which only the
// units that build type descriptions (TypeOf.h) or read data files include.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Reflection.h"

namespace engine {

using Json = nlohmann::json;

/// Optional names for an enumeration's values, so data files can spell them.
/// Specialise with `static constexpr std::array names = {...}` (index = value).
template <class E>
struct EnumNames;

/// How a field type is read from a data file and written back: `static Status Read(T&, const Json&,
/// ReadContext&)`, `static Json Write(const T&)`, and `Remap` for types that hold references.
template <class T>
struct FieldCodec;

/// The field table of a plain record type with `static void Reflect(FieldList<T>&)`, built once. Defined in
/// FieldCodec.h, which the unit that first uses it for T must include.
template <class T>
const FieldTable& StructFields();
/// Reads the fields of `j` (an object) into the record at `self`; unknown and ill-typed fields fail.
Status ReadStruct(const FieldTable& table, void* self, const Json& j, ReadContext& ctx);

namespace detail {
/// "a string", "an integer", ...: what a data-file value is, for messages.
std::string JsonKind(const Json& j);
}  // namespace detail

}  // namespace engine
