#pragma once
// Hand-assembled streams for the codec tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/nrbf/Types.h"

namespace nrbf_test {

class StreamBytes {
 public:
  StreamBytes& u8(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  StreamBytes& rec(engine::nrbf::RecordType t) { return u8(static_cast<std::uint8_t>(t)); }
  StreamBytes& i32(std::int32_t v) {
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
    return *this;
  }
  StreamBytes& f32(float v) {
    std::uint8_t b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
    return *this;
  }
  StreamBytes& str(const std::string& s) {
    u8(static_cast<std::uint8_t>(s.size()));  // short strings only
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBytes& raw(std::initializer_list<std::uint8_t> b) {
    bytes.insert(bytes.end(), b);
    return *this;
  }
  /// Header with root id 1 (17 bytes).
  StreamBytes& header(std::int32_t root = 1, std::int32_t major = 1, std::int32_t minor = 0) {
    return rec(engine::nrbf::RecordType::SerializedStreamHeader).i32(root).i32(-1).i32(major).i32(minor);
  }
  StreamBytes& library(std::int32_t id, const std::string& name = "Lib") {
    return rec(engine::nrbf::RecordType::BinaryLibrary).i32(id).str(name);
  }
  /// ClassWithMembersAndTypes of one Int32 member "v" in library 2, followed by its value.
  StreamBytes& intClass(std::int32_t id, const std::string& name, std::int32_t value) {
    rec(engine::nrbf::RecordType::ClassWithMembersAndTypes).i32(id).str(name).i32(1).str("v");
    return u8(0).u8(8).i32(2).i32(value);
  }
  /// ClassWithMembersAndTypes of one Object member "o" in library 2 (its value record follows).
  StreamBytes& objClass(std::int32_t id, const std::string& name) {
    rec(engine::nrbf::RecordType::ClassWithMembersAndTypes).i32(id).str(name).i32(1).str("o");
    return u8(2).i32(2);
  }
  StreamBytes& end() { return rec(engine::nrbf::RecordType::MessageEnd); }
  std::size_t size() const { return bytes.size(); }

  std::vector<std::uint8_t> bytes;
};

}  // namespace nrbf_test
