/*
 * Feeds damaged object streams to ReadStream and checks that each comes back as an error naming
 * the file, the byte offset and the fault. The first half is table-driven: a BadStream row holds a
 * builder and the expected message, and one parameterized test runs the builder and compares. The
 * second half takes real fixture files and damages them, by cutting them at each length or by
 * flipping bits in each byte. The expected offsets follow from the record sizes StreamBytes
 * writes, so a change to its helpers shifts them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/assets/nrbf/StreamReader.h"
#include "tests/engine/nrbf/StreamBytes.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::StreamBytes;
using R = RecordType;

// The expected error is only a fragment of the message, because the file name and offset are
// checked apart from it.
struct BadStream {
  std::string label;
  // A function rather than ready bytes, so the stream is assembled inside the test that uses it
  // and not while the table is registered.
  std::function<StreamBytes()> build;
  // Counted from the start of the stream. It is the place the reader blames, which need not be the
  // faulty field itself: a bad major version sits at byte 9 but is reported at byte 0, where the
  // header record starts.
  std::size_t offset;
  std::string error;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the label for a failing
// row. Without it the parameter would appear as a dump of raw object bytes.
void PrintTo(const BadStream& c, std::ostream* out) { *out << c.label; }

class MalformedStream : public ::testing::TestWithParam<BadStream> {};

// Offsets: the header is bytes 0-16; library(2) "Lib" takes 17-25; an intClass or objClass is 23 / 18
// bytes long.
TEST_P(MalformedStream, FailsNamingFileOffsetAndFault) {
  const BadStream& c = GetParam();
  StreamBytes s = c.build();
  auto read = ReadStream(s.bytes, "tables/Bad.bytes");
  ASSERT_FALSE(read.ok());
  // The colon after the number closes it, so an expected offset of 2 cannot pass on a message
  // about byte 26.
  const std::string prefix = "tables/Bad.bytes: byte " + std::to_string(c.offset) + ": ";
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // starts-with test.
  EXPECT_EQ(read.error().rfind(prefix, 0), 0u) << read.error();
  EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
}

StreamBytes H() { return StreamBytes().header(); }
// intClass and objClass write library id 2 into their records, so streams that use them start
// here, unless the absent library is the fault under test.
StreamBytes HL() { return StreamBytes().header().library(2); }

// Each objClass leaves its one member value open, so the next record becomes that value and the
// objects nest. The innermost one gets a null. Object k starts at byte 26 + (k - 1) * 18.
StreamBytes Nested(int levels) {
  StreamBytes s = HL();
  for (int i = 0; i < levels; ++i) s.objClass(i + 1, "N");
  s.rec(R::ObjectNull);
  return s.end();
}

// Offsets are sums of field sizes. For the negative member count, 26 bytes of header and library
// plus 1 for the record type, 4 for the id and 2 for the name "A" give 33. Builders may leave out
// the MessageEnd when the reader has to fail before reaching it.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedStream,
    ::testing::Values(
        BadStream{"empty", [] { return StreamBytes(); }, 0, "the stream is empty"},
        BadStream{"no header", [] { return StreamBytes().end(); }, 0, "starts with MessageEnd"},
        BadStream{"truncated header",
                  [] {
                    // Byte 0 is a complete record type, but the root id that starts at byte 1 has
                    // only two of its four bytes. The error names the start of the field, not the
                    // end of the data.
                    return StreamBytes().raw({0, 1, 0});
                  },
                  1, "truncated record"},
        BadStream{"version", [] { return StreamBytes().header(1, 2, 0).end(); }, 0,
                  "unsupported format version 2.0"},
        BadStream{"no message end", [] { return HL().intClass(1, "A", 5); }, 49,
                  "ends before its MessageEnd"},
        BadStream{"bytes after the end", [] { return HL().intClass(1, "A", 5).end().u8(0); }, 50,
                  "1 bytes follow the MessageEnd"},
        BadStream{"unknown record", [] { return H().u8(0x30); }, 17,
                  "record type 48 is not allowed between objects"},
        BadStream{"method call", [] { return H().u8(21); }, 17, "MethodCall is not allowed"},
        BadStream{"negative member count",
                  [] { return HL().rec(R::ClassWithMembersAndTypes).i32(1).str("A").i32(-1); }, 33,
                  "negative member count -1"},
        BadStream{"huge member count",
                  [] { return HL().rec(R::ClassWithMembersAndTypes).i32(1).str("A").i32(1000000).end(); }, 26,
                  "declares 1000000 members"},
        BadStream{"string past the end",
                  [] { return H().rec(R::BinaryObjectString).i32(1).u8(50).raw({'a'}); }, 22,
                  "string of 50 bytes runs past the end"},
        BadStream{"bad UTF-8",
                  [] {
                    // 0xC3 opens a two-byte sequence and 0x28 is not a continuation byte. The
                    // length prefix at byte 22 is valid, so the blame falls on the text at byte
                    // 23.
                    return H().rec(R::BinaryObjectString).i32(1).u8(2).raw({0xC3, 0x28}).end();
                  },
                  23, "string is not valid UTF-8"},
        BadStream{"overlong length prefix",
                  [] {
                    // Each prefix byte carries seven bits, and a set high bit means another byte
                    // follows. Five bytes in a row ask for more, which is already beyond what a
                    // 31-bit length needs.
                    return H().rec(R::BinaryObjectString).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
                  },
                  22, "over 2^31 - 1"},
        BadStream{"missing object",
                  [] { return HL().objClass(1, "A").rec(R::MemberReference).i32(99).end(); }, 44,
                  "reference to object 99, which is not in the stream"},
        BadStream{"cycle",
                  [] {
                    // Object 1 occupies bytes 26-43 and its reference to object 3 bytes 44-48, so
                    // object 3 starts at 49. That object is the one reported, since its member
                    // leads back to object 1.
                    return HL()
                        .objClass(1, "A")
                        .rec(R::MemberReference)
                        .i32(3)
                        .objClass(3, "B")
                        .rec(R::MemberReference)
                        .i32(1)
                        .end();
                  },
                  49, "object 3 is part of a reference cycle through object 1"},
        BadStream{"self reference", [] { return HL().objClass(1, "A").rec(R::MemberReference).i32(1).end(); },
                  26, "reference cycle through object 1"},
        BadStream{"unknown layout", [] { return H().rec(R::ClassWithId).i32(1).i32(7).end(); }, 22,
                  "refers to the layout of object 7"},
        BadStream{"undefined library", [] { return H().intClass(1, "A", 5).end(); }, 32,
                  "library id 2 is not defined before its use"},
        BadStream{"duplicate object id", [] { return HL().intClass(1, "A", 5).intClass(1, "B", 6).end(); },
                  49, "object id 1 is used twice"},
        BadStream{"duplicate library", [] { return HL().library(2).end(); }, 26,
                  "library id 2 is defined twice"},
        BadStream{"array larger than the file",
                  [] { return H().rec(R::ArraySinglePrimitive).i32(1).i32(1000).u8(8).end(); }, 17,
                  "array of 1000 elements cannot fit"},
        BadStream{"object array beyond the size budget",
                  [] {
                    // A null run lets five bytes stand for 70000 values, so comparing the length
                    // with the bytes left is not enough and a separate budget applies. The 32
                    // bytes in the message are 17 for the header, 9 for the array, 5 for the run
                    // and 1 for the end.
                    return H()
                        .rec(R::ArraySingleObject)
                        .i32(1)
                        .i32(70000)
                        .rec(R::ObjectNullMultiple)
                        .i32(70000)
                        .end();
                  },
                  17, "70000 values are more than a stream of 32 bytes may hold"},
        BadStream{"rectangular array lengths overflow",
                  [] {
                    // The product is 10^15 elements, far beyond 32 bits although each length alone
                    // is a valid Int32. The last two bytes select primitive elements of type
                    // Int32, whose size on disk is fixed.
                    return H()
                        .rec(R::BinaryArray)
                        .i32(1)
                        .u8(2)
                        .i32(3)
                        .i32(100000)
                        .i32(100000)
                        .i32(100000)
                        .u8(0)
                        .u8(8)
                        .end();
                  },
                  17, "cannot fit"},
        BadStream{"rectangular object array lengths overflow",
                  [] {
                    // The same 10^15 elements, but not primitive ones, so the value budget refuses
                    // them instead of the check on bytes left.
                    return H()
                        .rec(R::BinaryArray)
                        .i32(1)
                        .u8(2)
                        .i32(3)
                        .i32(100000)
                        .i32(100000)
                        .i32(100000)
                        .u8(1)
                        .end();
                  },
                  17, "may hold"},
        BadStream{"negative array length", [] { return H().rec(R::ArraySingleObject).i32(1).i32(-5); }, 22,
                  "negative array length -5"},
        BadStream{
            "null run overruns",
            [] {
              // The array record fills bytes 17-25, so the run starts at 26. The reader has to
              // compare the run with the slots left before filling them.
              return H().rec(R::ArraySingleObject).i32(1).i32(2).rec(R::ObjectNullMultiple256).u8(3).end();
            },
            26, "a run of 3 nulls overruns the 2 values left"},
        BadStream{
            "empty null run",
            [] {
              // A run of zero would use up a record without filling a slot.
              return H().rec(R::ArraySingleObject).i32(1).i32(2).rec(R::ObjectNullMultiple).i32(0).end();
            },
            26, "a null run of length 0"},
        BadStream{"string as primitive",
                  [] { return H().rec(R::ArraySinglePrimitive).i32(1).i32(1).u8(18).end(); }, 26,
                  "bad primitive type String"},
        BadStream{"boolean byte",
                  [] { return H().rec(R::ArraySinglePrimitive).i32(1).i32(1).u8(1).u8(2).end(); }, 27,
                  "Boolean byte 2 is neither 0 nor 1"},
        BadStream{
            "char outside one unit",
            [] {
              // These four bytes encode U+1F600, which needs two UTF-16 units, while a Char
              // element holds one.
              return H().rec(R::ArraySinglePrimitive).i32(1).i32(1).u8(3).raw({0xF0, 0x9F, 0x98, 0x80}).end();
            },
            27, "does not fit one UTF-16 unit"},
        BadStream{"deep nesting", [] { return Nested(70); }, 26 + 65 * 18, "nest deeper than 64"},
        BadStream{"missing root", [] { return StreamBytes().header(5).library(2).intClass(1, "A", 5).end(); },
                  0, "root object 5 is not in the stream"},
        BadStream{"rank 0", [] { return H().rec(R::BinaryArray).i32(1).u8(0).i32(0); }, 23,
                  "bad array rank 0"},
        BadStream{"single array of rank 2", [] { return H().rec(R::BinaryArray).i32(1).u8(0).i32(2); }, 23,
                  "single-dimension array declares rank 2"},
        BadStream{"header as a value", [] { return HL().objClass(1, "A").rec(R::SerializedStreamHeader); },
                  44, "unexpected SerializedStreamHeader where a value belongs"},
        BadStream{"bad member type",
                  [] { return HL().rec(R::ClassWithMembersAndTypes).i32(1).str("A").i32(1).str("v").u8(9); },
                  39, "bad member type 9"}));

// FURRUN_SOURCE_DIR must be set, because a std::string cannot be built from a null pointer. A file
// that does not open gives an empty vector.
std::vector<std::uint8_t> Fixture(const std::string& name) {
  std::string path = std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/tests/fixtures/tables/" + name;
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every proper prefix of a real stream fails cleanly; under the sanitizers this also shows that no
// read goes past the end.
TEST(DamagedStreams, EveryTruncationFails) {
  for (const char* name : {"LevelCfg.bytes", "FurLayout.bytes", "Name.bytes"}) {
    auto bytes = Fixture(name);
    // An empty fixture would skip the loop below and let the test pass without checking anything.
    ASSERT_FALSE(bytes.empty()) << name;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // A fresh vector of exactly n bytes, not a view into the full data, so that a read past the
      // cut leaves the allocation and the sanitizer can see it.
      std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      auto read = ReadStream(prefix, name);
      ASSERT_FALSE(read.ok()) << name << " cut at " << n;
      ASSERT_EQ(read.error().rfind(std::string(name) + ": byte ", 0), 0u) << read.error();
    }
  }
}

// Every single-byte change either still decodes or fails with a located message; never a crash.
TEST(DamagedStreams, EveryByteChangeIsHandled) {
  auto bytes = Fixture("LevelCfg.bytes");
  std::size_t failures = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Flips the lowest bit, the highest bit and all bits in turn. None of the masks is zero, so
    // each copy differs from the original.
    for (std::uint8_t x : {0x01, 0x80, 0xFF}) {
      auto copy = bytes;
      copy[i] ^= x;
      auto read = ReadStream(copy, "f");
      if (!read) {
        ++failures;
        ASSERT_EQ(read.error().rfind("f: byte ", 0), 0u) << read.error();
      }
    }
  }
  // Each byte is changed three ways, so the bar is an average of more than one failure per byte. A
  // change inside text or a number can still give a valid stream, so not every read has to fail.
  EXPECT_GT(failures, bytes.size()) << "most damage must be noticed";
}

}  // namespace
