#pragma once
// The vocabulary of the binary object stream format: record kinds, member type kinds, primitive types,
// and the layout of a class as the stream declares it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class ArrayShape : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

/// True for the primitive types that can be stored as values (not Null, String or unused codes).
bool IsValuePrimitive(PrimitiveType type);
/// The format's name of a primitive type ("Int32"), or "type N" for an unknown code.
std::string PrimitiveName(PrimitiveType type);
/// The format's name of a record kind ("ClassWithId"), or "record type N" for an unknown code.
std::string RecordName(std::uint8_t code);

/// How a member or array element is typed: its kind and, for some kinds, a primitive type or a class.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::string library;                            // Class: the library's name

  static MemberType Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
  static MemberType Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
  static MemberType SystemClass(std::string name) {
    return {BinaryType::SystemClass, {}, std::move(name), {}};
  }
  static MemberType Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
  }
  static MemberType PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
  static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }

  bool operator==(const MemberType&) const = default;
};

/// A class as declared in the stream: its name, library, members and (optionally) member types.
/// Objects of one class share one layout.
struct ClassLayout {
  std::string name;
  std::string library;  // empty for system classes
  bool system = false;
  bool hasTypes = true;  // false for the records that declare members without types
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // one per member when hasTypes

  /// Index of the member named `member`, or -1.
  int Find(std::string_view member) const;
};

}  // namespace engine::nrbf
