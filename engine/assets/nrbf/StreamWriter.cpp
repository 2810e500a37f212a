/*
 * Encodes an object graph as one binary record stream, or reports why it cannot. WriteStream runs
 * a Writer, which emits the header, then works through a queue of objects that starts with the
 * root, then emits the end marker. Writing an object's values may put strings and value-type
 * objects directly into the stream, while other objects become references and join the queue at
 * first sight. The id, library and layout tables are shared by all these steps, so something
 * already seen is referred to instead of repeated. A problem found at any depth throws
 * EncodeFailure, which WriteStream turns into a failed Result.
 */
#include "engine/assets/nrbf/StreamWriter.h"

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Utf8.h"

namespace engine::nrbf {
namespace {

struct EncodeFailure {
  std::string what;
};

// Good for one Run only: the output buffer is moved out at the end while the id tables stay
// filled. The graph is held by reference and queued nodes by pointer, so it must outlive the
// writer and stay unchanged meanwhile.
class Writer {
 public:
  explicit Writer(const Graph& graph) : graph_(graph) {}

  std::vector<std::uint8_t> Run() {
    const Node* root = graph_.root();
    if (!root) Fail("the root object " + std::to_string(graph_.rootId) + " is not in the graph");
    U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    // This is the first id handed out, so the root always gets stream id 1, whatever its id in the
    // graph.
    I32(IdOf(*root));
    I32(-1);
    I32(1);
    I32(0);
    queue_.push_back(root);
    while (!queue_.empty()) {
      const Node* node = queue_.front();
      queue_.pop_front();
      // The lookup cannot miss, because a node gets its stream id before it is queued: the root in
      // the header above, the others in WriteValues.
      WriteNode(*node, ids_.at(node->id));
    }
    U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
    return std::move(out_);
  }

 private:
  [[noreturn]] static void Fail(std::string what) { throw EncodeFailure{std::move(what)}; }

  void U8(std::uint8_t b) { out_.push_back(b); }
  template <class T>
  void Raw(T v) {
    // Emits the value's in-memory bytes unchanged, so width and byte order are those of T on the
    // host. Callers must cast to the exact width the record needs.
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out_.insert(out_.end(), bytes, bytes + sizeof(T));
  }
  void I32(std::int32_t v) { Raw(v); }
  // Prefixes the text with its length in bytes, seven bits at a time, lowest group first, with the
  // high bit set while more follow. A length of 300 gives 0xAC 0x02: 300 & 0x7F is 44, or 0xAC
  // with the flag, and 300 >> 7 leaves 2. The do-while makes an empty string still write its
  // single zero byte.
  void String(const std::string& s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      U8(n ? (b | 0x80) : b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Char(char16_t c) {
    // A lone surrogate has no UTF-8 form; readers would refuse or replace it.
    if (c >= 0xD800 && c <= 0xDFFF)
      Fail("a Char holds the lone surrogate " + std::to_string(static_cast<int>(c)));
    for (char b : engine::Utf8(c)) U8(static_cast<std::uint8_t>(b));
  }

  // Returns the existing stream id or assigns the next one; emplace leaves a present entry alone,
  // so an object written inline keeps its negative id.
  std::int32_t IdOf(const Node& node) {
    auto [it, added] = ids_.emplace(node.id, nextId_);
    if (added) ++nextId_;
    return it->second;
  }
  // Counts -1, -2, -3 and so on, apart from nextId_, so inline value objects never collide with
  // the positive ids of other objects and libraries.
  std::int32_t FreshValueTypeId() { return -(nextValueId_++); }

  // Writes a library record at the current position the first time a name is seen. It must
  // therefore be called before the first byte of the record that needs the id, or the library
  // record would land inside it. Library ids come from the same counter as object ids.
  std::int32_t LibraryId(const std::string& name) {
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
    std::int32_t id = nextId_++;
    U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    I32(id);
    String(name);
    libraries_.emplace(name, id);
    return id;
  }

  const Node& Target(const Value& v, const Node& from) {
    const Node* target = graph_.Find(v.ref());
    if (!target) {
      Fail("object " + std::to_string(from.id) + " refers to object " + std::to_string(v.ref()) +
           ", which is not in the graph");
    }
    return *target;
  }

  // Writes the bare value with no type tag; the reader knows the type from the class layout, the
  // array header or a tag written just before. That is why a mismatch between the value and the
  // declared type must fail here.
  void Primitive(const Value& v, PrimitiveType type, const Node& from) {
    if (!v.isPrimitive() || v.type() != type) {
      Fail("object " + std::to_string(from.id) + " holds a value that is not a " + PrimitiveName(type));
    }
    switch (type) {
      case PrimitiveType::Boolean:
        U8(v.asBool() ? 1 : 0);
        break;
      case PrimitiveType::Byte:
        Raw(static_cast<std::uint8_t>(v.asUnsigned()));
        break;
      case PrimitiveType::SByte:
        Raw(static_cast<std::int8_t>(v.asSigned()));
        break;
      case PrimitiveType::Char:
        Char(v.asChar());
        break;
      case PrimitiveType::Decimal:
        String(graph_.DecimalText(v));
        break;
      case PrimitiveType::Double:
        Raw(v.asDouble());
        break;
      case PrimitiveType::Single:
        Raw(v.asFloat());
        break;
      case PrimitiveType::Int16:
        Raw(static_cast<std::int16_t>(v.asSigned()));
        break;
      case PrimitiveType::Int32:
        Raw(static_cast<std::int32_t>(v.asSigned()));
        break;
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        Raw(v.asSigned());
        break;
      case PrimitiveType::UInt16:
        Raw(static_cast<std::uint16_t>(v.asUnsigned()));
        break;
      case PrimitiveType::UInt32:
        Raw(static_cast<std::uint32_t>(v.asUnsigned()));
        break;
      case PrimitiveType::UInt64:
        Raw(v.asUnsigned());
        break;
      default:
        Fail("object " + std::to_string(from.id) + " has a member of primitive type " + PrimitiveName(type));
    }
  }

  void DeclareLibrariesOf(const MemberType& type) {
    if (type.binary == BinaryType::Class) LibraryId(type.library);
  }

  // Writes the extra data that follows a type's BinaryType byte; kinds that need none write
  // nothing. DeclareLibrariesOf must have run for the type first, since the library is only looked
  // up here and a missing entry would throw an exception that WriteStream does not catch.
  void MemberTypeInfo(const MemberType& type) {
    switch (type.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        U8(static_cast<std::uint8_t>(type.primitive));
        break;
      case BinaryType::SystemClass:
        String(type.className);
        break;
      case BinaryType::Class:
        String(type.className);
        I32(libraries_.at(type.library));
        break;
      default:
        break;
    }
  }

  void WriteNode(const Node& node, std::int32_t id) {
    if (auto* s = node.asString()) {
      U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
      I32(id);
      String(s->text);
    } else if (auto* c = node.asClass()) {
      WriteClass(node, *c, id);
    } else {
      WriteArray(node, *node.asArray(), id);
    }
  }

  void WriteClass(const Node& node, const ClassObject& object, std::int32_t id) {
    const ClassLayout* layout = object.layout.get();
    if (!layout) Fail("object " + std::to_string(node.id) + " has no class layout");
    if (layout->hasTypes && layout->memberTypes.size() != layout->memberNames.size()) {
      Fail("class '" + layout->name + "' has " + std::to_string(layout->memberNames.size()) +
           " members but " + std::to_string(layout->memberTypes.size()) + " member types");
    }
    // Both size checks come before any output and make the indexing of memberTypes and values in
    // the loop below stay in range.
    if (object.values.size() != layout->memberNames.size()) {
      Fail("object " + std::to_string(node.id) + " of class '" + layout->name + "' has " +
           std::to_string(object.values.size()) + " values for " +
           std::to_string(layout->memberNames.size()) + " members");
    }
    // Layouts are matched by address, not content: objects sharing one ClassLayout repeat only the
    // id of the first object written with it, while an equal layout at another address is spelled
    // out again in full.
    auto declared = layouts_.find(layout);
    if (declared != layouts_.end()) {
      U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
      I32(id);
      I32(declared->second);
    } else {
      // All libraries the record mentions are declared before its type byte, so their records
      // precede it.
      std::int32_t library = 0;
      if (!layout->system) library = LibraryId(layout->library);
      if (layout->hasTypes) {
        for (const MemberType& t : layout->memberTypes) DeclareLibrariesOf(t);
      }
      RecordType type = layout->system ? (layout->hasTypes ? RecordType::SystemClassWithMembersAndTypes
                                                           : RecordType::SystemClassWithMembers)
                                       : (layout->hasTypes ? RecordType::ClassWithMembersAndTypes
                                                           : RecordType::ClassWithMembers);
      U8(static_cast<std::uint8_t>(type));
      I32(id);
      String(layout->name);
      I32(static_cast<std::int32_t>(layout->memberNames.size()));
      for (const std::string& name : layout->memberNames) String(name);
      if (layout->hasTypes) {
        // All the type bytes come first, then all the extra data, not interleaved per member.
        for (const MemberType& t : layout->memberTypes) U8(static_cast<std::uint8_t>(t.binary));
        for (const MemberType& t : layout->memberTypes) MemberTypeInfo(t);
      }
      if (!layout->system) I32(library);
      // Registered before the values are written, so a nested inline object of the same class can
      // already refer to this layout.
      layouts_.emplace(layout, id);
    }
    for (std::size_t i = 0; i < object.values.size(); ++i) {
      // Without declared types each member is treated as Object, so its primitives carry their own
      // type tag. Passing one value at a time also means that null members are never merged into a
      // run.
      MemberType type = layout->hasTypes ? layout->memberTypes[i] : MemberType::Object();
      WriteValues(node, type, &object.values[i], 1);
    }
  }

  void WriteArray(const Node& node, const ArrayObject& array, std::int32_t id) {
    std::uint64_t total = 1;
    // The item count must equal the product of the lengths, so lengths 2 and 3 need 6 items. A
    // negative length counts as 0, and an array with no lengths is rejected.
    for (std::int32_t length : array.lengths) total *= static_cast<std::uint64_t>(length < 0 ? 0 : length);
    if (array.lengths.empty() || total != array.items.size()) {
      Fail("array " + std::to_string(node.id) + " has " + std::to_string(array.items.size()) +
           " items for its declared lengths");
    }
    auto length = static_cast<std::int32_t>(array.items.size());
    bool single = array.shape == ArrayShape::Single && array.lengths.size() == 1;
    // The compact single-array records have no room for shape, bounds or a class name, so only
    // one-dimensional arrays of primitives, strings or plain objects use them; the rest take the
    // general record.
    if (single && array.element.binary == BinaryType::Primitive) {
      U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
      I32(id);
      I32(length);
      U8(static_cast<std::uint8_t>(array.element.primitive));
    } else if (single &&
               (array.element.binary == BinaryType::String || array.element.binary == BinaryType::Object)) {
      U8(static_cast<std::uint8_t>(array.element.binary == BinaryType::String
                                       ? RecordType::ArraySingleString
                                       : RecordType::ArraySingleObject));
      I32(id);
      I32(length);
    } else {
      DeclareLibrariesOf(array.element);
      U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
      I32(id);
      U8(static_cast<std::uint8_t>(array.shape));
      I32(static_cast<std::int32_t>(array.lengths.size()));
      for (std::int32_t l : array.lengths) I32(l);
      for (std::int32_t b : array.lowerBounds) I32(b);
      U8(static_cast<std::uint8_t>(array.element.binary));
      MemberTypeInfo(array.element);
    }
    WriteValues(node, array.element, array.items.data(), array.items.size());
  }

  // Writes values for a class member or an array's items. Primitive-typed values go out bare;
  // otherwise each value or run of nulls is a record of its own.
  void WriteValues(const Node& from, const MemberType& type, const Value* values, std::size_t count) {
    if (type.binary == BinaryType::Primitive) {
      for (std::size_t i = 0; i < count; ++i) Primitive(values[i], type.primitive, from);
      return;
    }
    for (std::size_t i = 0; i < count;) {
      const Value& v = values[i];
      if (v.isNull()) {
        // Adjacent nulls collapse into one record: 1 null needs no count, 2 to 255 fit a one-byte
        // count, and 256 or more take a 32-bit count.
        std::size_t run = 1;
        while (i + run < count && values[i + run].isNull()) ++run;
        if (run == 1) {
          U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (run < 256) {
          U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
          U8(static_cast<std::uint8_t>(run));
        } else {
          U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
          I32(static_cast<std::int32_t>(run));
        }
        i += run;
        continue;
      }
      ++i;
      if (v.isPrimitive()) {
        U8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
        U8(static_cast<std::uint8_t>(v.type()));
        Primitive(v, v.type(), from);
        continue;
      }
      const Node& target = Target(v, from);
      const ClassObject* c = target.asClass();
      // Must be read before IdOf or the inline branch adds the target, after which every object
      // would look known.
      bool known = ids_.count(target.id) != 0;
      // A value-type object goes inline at its first use (later uses refer to it), unless that
      // would nest too deep for readers; then it is written on its own like any object.
      if (c && c->valueType && !known && depth_ < kMaxInlineDepth) {
        std::int32_t id = FreshValueTypeId();
        // Recorded before its members are written, so a member that leads back to this object
        // becomes a reference instead of endless recursion.
        ids_.emplace(target.id, id);
        ++depth_;
        WriteClass(target, *c, id);
        --depth_;
        continue;
      }
      std::int32_t id = IdOf(target);
      if (known) {
        U8(static_cast<std::uint8_t>(RecordType::MemberReference));
        I32(id);
      } else if (target.asString()) {
        WriteNode(target, id);
      } else {
        U8(static_cast<std::uint8_t>(RecordType::MemberReference));
        I32(id);
        // Reached only when the target had no id yet, so each object is queued at most once. Its
        // record comes later than this reference to it.
        queue_.push_back(&target);
      }
    }
  }

  const Graph& graph_;
  std::vector<std::uint8_t> out_;
  // An entry means the object is already written, being written or queued, which is what makes a
  // later use a plain reference.
  std::unordered_map<std::int32_t, std::int32_t> ids_;  // graph id -> stream id
  std::map<std::string, std::int32_t> libraries_;
  std::unordered_map<const ClassLayout*, std::int32_t> layouts_;
  std::deque<const Node*> queue_;
  std::int32_t nextId_ = 1;
  std::int32_t nextValueId_ = 1;
  // Counts the inline value objects currently open. It is 0 for each node taken from the queue, so
  // up to 32 can nest before the next one is queued instead.
  int depth_ = 0;
  static constexpr int kMaxInlineDepth = 32;
};

}  // namespace

// Bytes produced before a failure are discarded with the writer, so the caller gets a whole stream
// or none.
Result<std::vector<std::uint8_t>> WriteStream(const Graph& graph) {
  try {
    Writer writer(graph);
    return writer.Run();
  } catch (const EncodeFailure& failure) {
    return Result<std::vector<std::uint8_t>>::Fail("cannot write object graph: " + failure.what);
  }
}

}  // namespace engine::nrbf
