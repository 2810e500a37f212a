#pragma once
// One member or array element of the object graph: null, a primitive, or a reference to a node.
#include <cstdint>

#include "engine/assets/nrbf/Types.h"

namespace engine::nrbf {

class Value {
 public:
  enum class Kind : std::uint8_t { Null, Primitive, Reference };

  Value() = default;
  static Value Null() { return {}; }
  static Value Ref(std::int32_t id) {
    Value v;
    v.kind_ = Kind::Reference;
    v.ref_ = id;
    return v;
  }
  static Value Bool(bool b) { return Make(PrimitiveType::Boolean, b ? 1 : 0); }
  static Value Char(char16_t c) { return Make(PrimitiveType::Char, c); }
  static Value Int32(std::int32_t i) { return Make(PrimitiveType::Int32, i); }
  static Value Float(float f) {
    Value v = Make(PrimitiveType::Single, 0);
    v.float_ = f;
    return v;
  }
  static Value Double(double d) {
    Value v = Make(PrimitiveType::Double, 0);
    v.double_ = d;
    return v;
  }
  /// Signed integer kinds (SByte, Int16, Int32, Int64, TimeSpan, DateTime) and Boolean, Char.
  static Value Signed(PrimitiveType type, std::int64_t i) { return Make(type, i); }
  /// Unsigned integer kinds (Byte, UInt16, UInt32, UInt64).
  static Value Unsigned(PrimitiveType type, std::uint64_t u) {
    Value v = Make(type, 0);
    v.unsigned_ = u;
    return v;
  }
  /// Decimal: the text the format carries is kept by the graph (Graph::decimals), this is its index.
  static Value Decimal(std::int32_t index) { return Make(PrimitiveType::Decimal, index); }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isPrimitive() const { return kind_ == Kind::Primitive; }
  bool isReference() const { return kind_ == Kind::Reference; }
  PrimitiveType type() const { return type_; }
  std::int32_t ref() const { return ref_; }

  bool asBool() const { return signed_ != 0; }
  char16_t asChar() const { return static_cast<char16_t>(signed_); }
  std::int64_t asSigned() const { return signed_; }
  std::uint64_t asUnsigned() const { return unsigned_; }
  float asFloat() const { return float_; }
  double asDouble() const { return double_; }
  std::int32_t decimalIndex() const { return static_cast<std::int32_t>(signed_); }

  /// Same kind, type and bits (floats compared bitwise, so NaN equals itself and 0 differs from -0;
  /// decimals by index).
  bool operator==(const Value& other) const;

 private:
  static Value Make(PrimitiveType type, std::int64_t i) {
    Value v;
    v.kind_ = Kind::Primitive;
    v.type_ = type;
    v.signed_ = i;
    return v;
  }

  Kind kind_ = Kind::Null;
  PrimitiveType type_ = PrimitiveType::None;
  union {
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_;
    float float_;
    double double_;
    std::int32_t ref_;
  };
};

}  // namespace engine::nrbf
