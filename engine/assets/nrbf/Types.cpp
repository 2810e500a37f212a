/*
 * Turns the codes of the binary object stream into names and answers simple questions about types
 * and class layouts. The functions keep no state, and a code without a name yields its number in
 * the text instead of an error, so any byte can be passed in.
 */
#include "engine/assets/nrbf/Types.h"

namespace engine::nrbf {

bool IsValuePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::Double:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::SByte:
    case PrimitiveType::Single:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
      return true;
    // None, Null, String and unassigned codes such as 4 end up here; a type added to the enum is
    // refused until it is listed above.
    default:
      return false;
  }
}

std::string PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
      return "Boolean";
    case PrimitiveType::Byte:
      return "Byte";
    case PrimitiveType::Char:
      return "Char";
    case PrimitiveType::Decimal:
      return "Decimal";
    case PrimitiveType::Double:
      return "Double";
    case PrimitiveType::Int16:
      return "Int16";
    case PrimitiveType::Int32:
      return "Int32";
    case PrimitiveType::Int64:
      return "Int64";
    case PrimitiveType::SByte:
      return "SByte";
    case PrimitiveType::Single:
      return "Single";
    case PrimitiveType::TimeSpan:
      return "TimeSpan";
    case PrimitiveType::DateTime:
      return "DateTime";
    case PrimitiveType::UInt16:
      return "UInt16";
    case PrimitiveType::UInt32:
      return "UInt32";
    case PrimitiveType::UInt64:
      return "UInt64";
    case PrimitiveType::Null:
      return "Null";
    case PrimitiveType::String:
      return "String";
    default:
      // None lands here as well and gives "type 0"; code 4 gives "type 4".
      return "type " + std::to_string(static_cast<int>(type));
  }
}

std::string RecordName(std::uint8_t code) {
  // Indexed by the record code itself, so the order has to match RecordType from 0 to 17 with no
  // gap.
  static const char* const kNames[] = {"SerializedStreamHeader",
                                       "ClassWithId",
                                       "SystemClassWithMembers",
                                       "ClassWithMembers",
                                       "SystemClassWithMembersAndTypes",
                                       "ClassWithMembersAndTypes",
                                       "BinaryObjectString",
                                       "BinaryArray",
                                       "MemberPrimitiveTyped",
                                       "MemberReference",
                                       "ObjectNull",
                                       "MessageEnd",
                                       "BinaryLibrary",
                                       "ObjectNullMultiple256",
                                       "ObjectNullMultiple",
                                       "ArraySinglePrimitive",
                                       "ArraySingleObject",
                                       "ArraySingleString"};
  if (code < std::size(kNames)) return kNames[code];
  // Codes 18 to 20 have no name, so these two are matched apart from the table; 18 gives "record
  // type 18".
  if (code == 21) return "MethodCall";
  if (code == 22) return "MethodReturn";
  return "record type " + std::to_string(code);
}

// Compares exactly, case included, and returns the first match if a name occurs twice: with
// members x and y, "y" gives 1 and "Y" gives -1. Check for -1 before using the result as an index.
int ClassLayout::Find(std::string_view member) const {
  for (std::size_t i = 0; i < memberNames.size(); ++i) {
    if (memberNames[i] == member) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine::nrbf
