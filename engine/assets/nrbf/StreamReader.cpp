/*
 * Decodes a binary object stream into a Graph in one forward pass, then checks the graph as a
 * whole. Run reads the header and loops over records; ReadObject decodes each object and
 * ReadValuesInto fills its slots, calling ReadObject again for objects written inline. All of them
 * share one read position, the library and layout tables and the slot budget. References are only
 * noted while reading, because their targets may come later, and Validate resolves them at the
 * end. Any error is thrown with its byte offset and becomes a failed Result in ReadStream.
 */
#include "engine/assets/nrbf/StreamReader.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Utf8.h"

namespace engine::nrbf {
namespace {

// Deep inline nesting is the only recursion; real tables nest three or four levels.
constexpr int kMaxDepth = 64;
// Limits how many lengths and lower bounds one array record can make the reader collect.
constexpr std::int32_t kMaxRank = 32;

// Carries an error from any depth to ReadStream, which adds the file name.
struct DecodeFailure {
  std::size_t offset;
  std::string what;
};

// A reference whose target may not have been read yet, with the offset of its record for the error
// message.
struct PendingRef {
  std::int32_t id;
  std::size_t offset;
};

// Good for one Run only, which moves the graph out. It borrows the bytes, and the texts it keeps
// are copies.
class Reader {
 public:
  // A null run covers many slots in a few bytes (spare list capacity is written that way), so slots
  // that are not primitives are bounded by one budget for the whole stream, proportional to its size.
  explicit Reader(std::span<const std::uint8_t> bytes)
      : data_(bytes), slotBudget_(8 * bytes.size() + 65536) {}

  // The header must come first and MessageEnd must be the last byte. Between them only library
  // definitions and whole objects may stand; nulls, references and typed primitives belong inside
  // an object's values.
  Graph Run() {
    std::size_t at = pos_;
    if (Remaining() == 0) Fail(at, "the stream is empty");
    std::uint8_t first = U8();
    if (first != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      Fail(at, "the stream starts with " + RecordName(first) + ", not a SerializedStreamHeader");
    }
    // The root may be any object in the stream, so its existence is checked only after everything
    // is read.
    graph_.rootId = I32();
    I32();  // header id: not used by object graphs
    std::int32_t major = I32();
    std::int32_t minor = I32();
    if (major != 1 || minor != 0) {
      Fail(at, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    for (;;) {
      at = pos_;
      if (Remaining() == 0) Fail(at, "the stream ends before its MessageEnd record");
      std::uint8_t code = U8();
      if (code == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
      if (code == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
        ReadLibrary(at);
        continue;
      }
      if (!IsObjectRecord(code)) Fail(at, RecordName(code) + " is not allowed between objects");
      ReadObject(code, at, 0);
    }
    if (Remaining() != 0) Fail(pos_, std::to_string(Remaining()) + " bytes follow the MessageEnd record");
    Validate();
    return std::move(graph_);
  }

 private:
  // ---- primitive reads -------------------------------------------------------------------------
  std::size_t Remaining() const { return data_.size() - pos_; }
  // Throws, so code after a failed check never runs and the readers need no status to pass back.
  [[noreturn]] void Fail(std::size_t at, std::string what) { throw DecodeFailure{at, std::move(what)}; }
  // Compares with the bytes left rather than adding to the position, which a large count could
  // overflow.
  void Need(std::size_t n, const char* what) {
    if (n > Remaining()) {
      Fail(pos_, std::string("truncated ") + what + ": needs " + std::to_string(n) + " bytes, " +
                     std::to_string(Remaining()) + " left");
    }
  }
  template <class T>
  T Raw(const char* what) {
    Need(sizeof(T), what);
    T v;
    // Values sit at any byte offset, so they are copied out instead of being read through a
    // possibly misaligned pointer.
    std::memcpy(&v, data_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;  // the format is little-endian, like every machine we build for
  }
  std::uint8_t U8(const char* what = "record") { return Raw<std::uint8_t>(what); }
  std::int32_t I32(const char* what = "record") { return Raw<std::int32_t>(what); }

  // Reads a signed count and refuses negatives, so callers can convert it to an unsigned size
  // without it turning huge.
  std::int32_t Count(const char* what) {
    std::size_t at = pos_;
    std::int32_t n = I32(what);
    if (n < 0) Fail(at, std::string("negative ") + what + " " + std::to_string(n));
    return n;
  }

  // The length prefix holds 7 bits per byte, low bits first, and the top bit means another byte
  // follows. Bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
  std::string String(const char* what) {
    std::size_t at = pos_;
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail(at, std::string("bad length prefix of ") + what);
      std::uint8_t b = U8(what);
      // The fifth byte may supply only bits 28 to 30. The mask also covers the continuation bit,
      // so a sixth byte is refused here too.
      if (shift == 28 && (b & 0xF8)) Fail(at, std::string("length of ") + what + " is over 2^31 - 1");
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    std::size_t textAt = pos_;
    // Tested before the string is built, so a false length cannot cause a large allocation.
    if (length > Remaining()) {
      Fail(at, std::string(what) + " of " + std::to_string(length) + " bytes runs past the end (" +
                   std::to_string(Remaining()) + " left)");
    }
    std::string text(reinterpret_cast<const char*>(data_.data() + pos_), length);
    pos_ += length;
    // The error points at the first bad byte of the text, not at the start of the record.
    if (auto bad = engine::FirstBadUtf8(text); bad != std::string::npos) {
      Fail(textAt + bad, std::string(what) + " is not valid UTF-8");
    }
    return text;
  }

  // A character has no length prefix, so its size comes from the lead byte: 0xC3 0xA9 is read as
  // two bytes and gives U+00E9. Code points above U+FFFF need two UTF-16 units and are refused.
  char16_t Char() {
    std::size_t at = pos_;
    Need(1, "Char");
    std::uint8_t b0 = data_[pos_];
    std::size_t n = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 4;
    Need(n, "Char");
    std::string_view s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    char32_t cp = 0;
    std::size_t used = 0;
    if (!engine::DecodeUtf8At(s, 0, cp, used)) Fail(at, "Char is not valid UTF-8");
    if (cp > 0xFFFF) Fail(at, "Char U+" + std::to_string(cp) + " does not fit one UTF-16 unit");
    pos_ += n;
    return static_cast<char16_t>(cp);
  }

  // Refuses a code that cannot stand for a value before anything is sized or read by it.
  PrimitiveType PrimitiveCode(const char* what) {
    std::size_t at = pos_;
    auto type = static_cast<PrimitiveType>(U8(what));
    if (!IsValuePrimitive(type))
      Fail(at, std::string("bad primitive type ") + PrimitiveName(type) + " in " + what);
    return type;
  }

  // Smallest encoding of one value, to bound counts by the bytes left.
  static std::size_t MinSize(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        return 2;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        return 4;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        return 8;
      default:
        // Covers one-byte values, characters, and decimals, which are strings with at least a
        // length byte.
        return 1;
    }
  }

  Value Primitive(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Boolean: {
        std::size_t at = pos_;
        std::uint8_t b = U8("Boolean");
        if (b > 1) Fail(at, "Boolean byte " + std::to_string(b) + " is neither 0 nor 1");
        return Value::Bool(b != 0);
      }
      case PrimitiveType::Byte:
        return Value::Unsigned(type, Raw<std::uint8_t>("Byte"));
      case PrimitiveType::SByte:
        return Value::Signed(type, Raw<std::int8_t>("SByte"));
      case PrimitiveType::Char:
        return Value::Char(Char());
      case PrimitiveType::Decimal:
        // The text goes into the graph's side table and the value keeps its index, so the first
        // decimal in a stream gets index 0.
        graph_.decimals.push_back(String("Decimal"));
        return Value::Decimal(static_cast<std::int32_t>(graph_.decimals.size() - 1));
      case PrimitiveType::Double:
        return Value::Double(Raw<double>("Double"));
      case PrimitiveType::Single:
        return Value::Float(Raw<float>("Single"));
      case PrimitiveType::Int16:
        return Value::Signed(type, Raw<std::int16_t>("Int16"));
      case PrimitiveType::Int32:
        return Value::Int32(Raw<std::int32_t>("Int32"));
      case PrimitiveType::Int64:
        return Value::Signed(type, Raw<std::int64_t>("Int64"));
      // Dates and time spans are kept as their raw 64 bits, without interpretation.
      case PrimitiveType::TimeSpan:
        return Value::Signed(type, Raw<std::int64_t>("TimeSpan"));
      case PrimitiveType::DateTime:
        return Value::Signed(type, Raw<std::int64_t>("DateTime"));
      case PrimitiveType::UInt16:
        return Value::Unsigned(type, Raw<std::uint16_t>("UInt16"));
      case PrimitiveType::UInt32:
        return Value::Unsigned(type, Raw<std::uint32_t>("UInt32"));
      case PrimitiveType::UInt64:
        return Value::Unsigned(type, Raw<std::uint64_t>("UInt64"));
      default:
        Fail(pos_, "bad primitive type " + PrimitiveName(type));
    }
  }

  // ---- records ---------------------------------------------------------------------------------
  static bool IsObjectRecord(std::uint8_t code) {
    // These records define an object with an id, so they may stand at the top level or inline in a
    // slot.
    switch (static_cast<RecordType>(code)) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return true;
      default:
        return false;
    }
  }

  void ReadLibrary(std::size_t at) {
    std::int32_t id = I32("BinaryLibrary");
    std::string name = String("library name");
    if (!libraries_.emplace(id, std::move(name)).second) {
      Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }
  }

  // Works on what has been read so far, so a library record must precede the first class that
  // names it. The offset passed in is that of the id, for the message.
  const std::string& Library(std::int32_t id, std::size_t at) {
    auto it = libraries_.find(id);
    if (it == libraries_.end())
      Fail(at, "library id " + std::to_string(id) + " is not defined before its use");
    return it->second;
  }

  // Called once an object's contents are complete, so inline objects are stored before the object
  // holding them. Node order is therefore not record order; the offset keeps the record's place.
  void AddNode(std::int32_t id, std::size_t at, decltype(Node::body) body) {
    Node node;
    node.id = id;
    node.offset = at;
    node.body = std::move(body);
    if (!graph_.AddWithId(std::move(node))) Fail(at, "object id " + std::to_string(id) + " is used twice");
  }

  // Reads an object record whose type byte was already consumed; returns its id.
  std::int32_t ReadObject(std::uint8_t code, std::size_t at, int depth) {
    if (depth > kMaxDepth) Fail(at, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    switch (static_cast<RecordType>(code)) {
      case RecordType::BinaryObjectString: {
        std::int32_t id = I32("BinaryObjectString");
        AddNode(id, at, StringObject{String("string")});
        return id;
      }
      case RecordType::ClassWithId: {
        std::int32_t id = I32("ClassWithId");
        std::size_t metaAt = pos_;
        std::int32_t metadataId = I32("ClassWithId");
        // Layouts are filed under the id of the object that declared them. If object 1 declares a
        // class, a later record for object 2 with metadata id 1 shares that layout and carries
        // only values.
        auto it = layouts_.find(metadataId);
        if (it == layouts_.end()) {
          Fail(metaAt, "ClassWithId refers to the layout of object " + std::to_string(metadataId) +
                           ", which no earlier class record declared");
        }
        return ReadClassValues(id, at, it->second, depth);
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        auto type = static_cast<RecordType>(code);
        bool system =
            type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
        bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                     type == RecordType::ClassWithMembersAndTypes;
        auto layout = std::make_shared<ClassLayout>();
        std::int32_t id = I32("class record");
        layout->name = String("class name");
        layout->system = system;
        layout->hasTypes = typed;
        std::int32_t count = Count("member count");
        // Each name takes at least one byte, so a count above the bytes left must be false and is
        // refused before memory is reserved.
        if (static_cast<std::size_t>(count) > Remaining()) {
          Fail(at, "class '" + layout->name + "' declares " + std::to_string(count) +
                       " members, more than the " + std::to_string(Remaining()) + " bytes left");
        }
        layout->memberNames.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) layout->memberNames.push_back(String("member name"));
        // The order follows the stream: names, then types, then the library id, which system
        // classes do not have.
        if (typed) ReadMemberTypes(*layout);
        if (!system) {
          std::size_t libAt = pos_;
          layout->library = Library(I32("class record"), libAt);
        }
        std::shared_ptr<const ClassLayout> shared = layout;
        // Filed before the values are read, because an inline object among them may already reuse
        // this layout.
        layouts_[id] = shared;
        return ReadClassValues(id, at, shared, depth);
      }
      case RecordType::BinaryArray:
        return ReadBinaryArray(at, depth);
      case RecordType::ArraySinglePrimitive: {
        std::int32_t id = I32("ArraySinglePrimitive");
        std::int32_t length = Count("array length");
        ArrayObject array;
        array.element = MemberType::Primitive(PrimitiveCode("ArraySinglePrimitive"));
        array.lengths = {length};
        // Must precede the reserve, as the length is still unproven. Three Int32 values with 11
        // bytes left fail, since 11 / 4 allows 2.
        CheckFits(static_cast<std::uint64_t>(length), MinSize(array.element.primitive), at);
        array.items.reserve(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i) array.items.push_back(Primitive(array.element.primitive));
        AddNode(id, at, std::move(array));
        return id;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        bool strings = static_cast<RecordType>(code) == RecordType::ArraySingleString;
        std::int32_t id = I32("array record");
        std::int32_t length = Count("array length");
        // Null runs let these arrays be longer than their bytes, so the slot budget bounds the
        // length instead of the bytes left.
        SpendSlots(static_cast<std::uint64_t>(length), at);
        ArrayObject array;
        array.element = strings ? MemberType::String() : MemberType::Object();
        array.lengths = {length};
        array.items = ReadValues(array.element, static_cast<std::size_t>(length), depth);
        AddNode(id, at, std::move(array));
        return id;
      }
      default:
        Fail(at, RecordName(code) + " is not an object record");
    }
  }

  // Charges slots before they are allocated. The budget is never refilled: a 1000-byte stream may
  // use 8 * 1000 + 65536 = 73536 slots in total, however they are split between objects.
  void SpendSlots(std::uint64_t count, std::size_t at) {
    if (count > slotBudget_) {
      Fail(at, std::to_string(count) + " values are more than a stream of " + std::to_string(data_.size()) +
                   " bytes may hold");
    }
    slotBudget_ -= count;
  }

  void CheckFits(std::uint64_t count, std::size_t minSize, std::size_t at) {
    // Divides instead of multiplying so that a large count cannot overflow; the minimum size is at
    // least 1.
    if (count > Remaining() / minSize) {
      Fail(at, "array of " + std::to_string(count) + " elements cannot fit the " +
                   std::to_string(Remaining()) + " bytes left");
    }
  }

  // Reads whatever follows a kind byte: a primitive code, a class name, or a class name and
  // library id. The string, object and their array kinds have nothing more in the stream.
  MemberType AdditionalInfo(BinaryType binary) {
    switch (binary) {
      case BinaryType::Primitive:
        return MemberType::Primitive(PrimitiveCode("member type"));
      case BinaryType::PrimitiveArray:
        return MemberType::PrimitiveArray(PrimitiveCode("member type"));
      case BinaryType::SystemClass:
        return MemberType::SystemClass(String("class name"));
      case BinaryType::Class: {
        std::string name = String("class name");
        std::size_t libAt = pos_;
        return MemberType::Class(std::move(name), Library(I32("class type info"), libAt));
      }
      case BinaryType::String:
        return MemberType::String();
      case BinaryType::Object:
        return MemberType::Object();
      case BinaryType::ObjectArray:
        return MemberType::ObjectArray();
      case BinaryType::StringArray:
        return MemberType::StringArray();
    }
    Fail(pos_, "bad member type");
  }

  BinaryType BinaryCode() {
    std::size_t at = pos_;
    std::uint8_t b = U8("member type");
    if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
      Fail(at, "bad member type " + std::to_string(b));
    return static_cast<BinaryType>(b);
  }

  // Two passes are needed because all kind bytes come first and their details follow. For a
  // primitive and then a system class, the stream holds two kind bytes, the primitive code, then
  // the class name.
  void ReadMemberTypes(ClassLayout& layout) {
    std::size_t count = layout.memberNames.size();
    Need(count, "member types");
    std::vector<BinaryType> kinds;
    kinds.reserve(count);
    for (std::size_t i = 0; i < count; ++i) kinds.push_back(BinaryCode());
    layout.memberTypes.reserve(count);
    for (BinaryType kind : kinds) layout.memberTypes.push_back(AdditionalInfo(kind));
  }

  std::int32_t ReadClassValues(std::int32_t id, std::size_t at, std::shared_ptr<const ClassLayout> layout,
                               int depth) {
    ClassObject object;
    object.layout = layout;
    // An object met inside another one's values was written inline, which marks it as a value
    // type.
    object.valueType = depth > 0;
    std::size_t count = layout->memberNames.size();
    // Every member is charged, primitives included, since the values vector is reserved for all of
    // them.
    SpendSlots(count, at);
    object.values.reserve(count);
    static const MemberType kUntyped = MemberType::Object();
    for (std::size_t i = 0; i < count; ++i) {
      // Members are read one at a time, so a null run longer than 1 is refused here. Without
      // declared types, each value must come with its own record.
      ReadValuesInto(object.values, layout->hasTypes ? layout->memberTypes[i] : kUntyped, 1, depth);
    }
    AddNode(id, at, std::move(object));
    return id;
  }

  // Fields are read in stream order: id, shape, rank, lengths, lower bounds for offset shapes,
  // element type, items. The total is checked against a limit before the items are reserved.
  std::int32_t ReadBinaryArray(std::size_t at, int depth) {
    std::int32_t id = I32("BinaryArray");
    std::size_t shapeAt = pos_;
    std::uint8_t shapeCode = U8("BinaryArray");
    if (shapeCode > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
      Fail(shapeAt, "bad array shape " + std::to_string(shapeCode));
    }
    ArrayObject array;
    array.shape = static_cast<ArrayShape>(shapeCode);
    std::size_t rankAt = pos_;
    std::int32_t rank = I32("BinaryArray");
    if (rank < 1 || rank > kMaxRank) Fail(rankAt, "bad array rank " + std::to_string(rank));
    if ((array.shape == ArrayShape::Single || array.shape == ArrayShape::SingleOffset ||
         array.shape == ArrayShape::Jagged || array.shape == ArrayShape::JaggedOffset) &&
        rank != 1) {
      Fail(rankAt, "a single-dimension array declares rank " + std::to_string(rank));
    }
    // A new ArrayObject starts with one length of 0, which would otherwise count as an extra
    // dimension.
    array.lengths.clear();
    std::uint64_t total = 1;
    for (std::int32_t i = 0; i < rank; ++i) {
      std::int32_t length = Count("array length");
      array.lengths.push_back(length);
      // Saturates before it could overflow (a wrapped product can come out as 0 and read no items
      // for a huge array); the cap is still far too big to fit any stream.
      constexpr std::uint64_t kCap = 1ull << 40;
      const auto n = static_cast<std::uint64_t>(length);
      // For two lengths of 2147483647, the first gives that total; kCap / n is then 512, so the
      // second step yields the cap. A zero length makes the total 0, even after saturation.
      total = n != 0 && total > kCap / n ? kCap : total * n;
    }
    bool offsets = array.shape == ArrayShape::SingleOffset || array.shape == ArrayShape::JaggedOffset ||
                   array.shape == ArrayShape::RectangularOffset;
    if (offsets) {
      for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(I32("array lower bound"));
    }
    BinaryType kind = BinaryCode();
    array.element = AdditionalInfo(kind);
    // Primitive elements each occupy bytes, so the bytes left bound them; other elements may be
    // null runs and draw on the budget.
    if (kind == BinaryType::Primitive) {
      CheckFits(total, MinSize(array.element.primitive), at);
    } else {
      SpendSlots(total, at);
    }
    array.items = ReadValues(array.element, static_cast<std::size_t>(total), depth);
    AddNode(id, at, std::move(array));
    return id;
  }

  // Reads `count` values of one member type (a member, or the elements of an array) onto `out`. A
  // null run may cover several of them; one that would overrun `count` is an error.
  void ReadValuesInto(std::vector<Value>& out, const MemberType& type, std::size_t count, int depth) {
    // Counted from the current size, because a class appends each member to the same vector.
    const std::size_t end = out.size() + count;
    if (type.binary == BinaryType::Primitive) {
      while (out.size() < end) out.push_back(Primitive(type.primitive));
      return;
    }
    while (out.size() < end) {
      std::size_t at = pos_;
      std::uint8_t code = U8("value record");
      switch (static_cast<RecordType>(code)) {
        case RecordType::BinaryLibrary:
          // A library record adds no value, so the loop goes on to read the record that fills the
          // slot.
          ReadLibrary(at);
          break;
        case RecordType::ObjectNull:
          out.emplace_back();
          break;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          std::size_t n = static_cast<RecordType>(code) == RecordType::ObjectNullMultiple256
                              ? U8("ObjectNullMultiple256")
                              : static_cast<std::size_t>(Count("null count"));
          if (n == 0) Fail(at, "a null run of length 0");
          // With 10 slots and 4 filled, a run of 6 fits and a run of 7 fails.
          if (n > end - out.size()) {
            Fail(at, "a run of " + std::to_string(n) + " nulls overruns the " +
                         std::to_string(end - out.size()) + " values left");
          }
          // The added values are default-constructed, the same null that a single ObjectNull
          // record appends.
          out.resize(out.size() + n);
          break;
        }
        case RecordType::MemberReference: {
          std::int32_t id = I32("MemberReference");
          // Nothing is looked up yet, since the target may appear later in the stream.
          pending_.push_back({id, at});
          out.push_back(Value::Ref(id));
          break;
        }
        case RecordType::MemberPrimitiveTyped: {
          // The slot's declared type does not name the primitive, so the record brings its own
          // type code.
          PrimitiveType p = PrimitiveCode("MemberPrimitiveTyped");
          out.push_back(Primitive(p));
          break;
        }
        default:
          if (!IsObjectRecord(code)) Fail(at, "unexpected " + RecordName(code) + " where a value belongs");
          // The inline object becomes a node of its own and the slot holds its id, just as for a
          // reference record. It needs no pending entry because it is already in the graph when
          // ReadObject returns.
          out.push_back(Value::Ref(ReadObject(code, at, depth + 1)));
          break;
      }
    }
  }

  // Reserves the full count at once, so callers must have bounded it first.
  std::vector<Value> ReadValues(const MemberType& type, std::size_t count, int depth) {
    std::vector<Value> out;
    out.reserve(count);
    ReadValuesInto(out, type, count, depth);
    return out;
  }

  // ---- whole-graph checks ----------------------------------------------------------------------
  void Validate() {
    // Unresolved references are errors anywhere in the stream, but cycles are looked for only
    // among objects reachable from the root. Resolving comes first because the walk dereferences
    // every lookup without a test.
    if (!graph_.root()) Fail(0, "the root object " + std::to_string(graph_.rootId) + " is not in the stream");
    for (const PendingRef& ref : pending_) {
      if (!graph_.Find(ref.id))
        Fail(ref.offset, "reference to object " + std::to_string(ref.id) + ", which is not in the stream");
    }
    // Iterative depth-first walk: 1 = on the current path, 2 = finished.
    std::vector<std::uint8_t> state(graph_.nodes().size());
    // Finds a node's state by its position in the node vector, which works because no node is
    // added during the walk.
    auto slot = [&](std::int32_t id) -> std::uint8_t& {
      return state[static_cast<std::size_t>(graph_.Find(id) - graph_.nodes().data())];
    };
    struct Frame {
      const Node* node;
      std::size_t next;
    };
    // The path is kept in a vector, so a long chain of references uses heap memory and not the
    // call stack.
    std::vector<Frame> stack{{graph_.root(), 0}};
    slot(graph_.rootId) = 1;
    while (!stack.empty()) {
      Frame& top = stack.back();
      const std::vector<Value>* values = nullptr;
      if (auto* c = top.node->asClass()) values = &c->values;
      if (auto* a = top.node->asArray()) values = &a->items;
      // Strings hold no values, so they finish on their first visit.
      if (!values || top.next >= values->size()) {
        slot(top.node->id) = 2;
        stack.pop_back();
        continue;
      }
      // The position advances before a child is pushed, since the push may move the frames and
      // leave `top` dangling.
      const Value& v = (*values)[top.next++];
      if (!v.isReference()) continue;
      std::uint8_t& s = slot(v.ref());
      // Meeting an object still on the path means a cycle, as when 1 refers to 2 and 2 back to 1.
      // If 2 and 3 both refer to 4, then 4 is finished at the second meeting and is passed over as
      // shared.
      if (s == 1) {
        Fail(top.node->offset, "object " + std::to_string(top.node->id) +
                                   " is part of a reference cycle through object " + std::to_string(v.ref()));
      }
      if (s == 0) {
        s = 1;
        stack.push_back({graph_.Find(v.ref()), 0});
      }
    }
  }

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  Graph graph_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  // Shared pointers let all objects of a class use one layout, which the graph keeps alive after
  // the reader is gone.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts_;
  std::vector<PendingRef> pending_;
  std::uint64_t slotBudget_;
};

}  // namespace

// Only decode errors are turned into a Result; other exceptions, such as a failed allocation, pass
// through. The file name serves only the message.
Result<Graph> ReadStream(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  try {
    Reader reader(bytes);
    return reader.Run();
  } catch (const DecodeFailure& failure) {
    return Result<Graph>::Fail(std::string(fileName) + ": byte " + std::to_string(failure.offset) + ": " +
                               failure.what);
  }
}

}  // namespace engine::nrbf
