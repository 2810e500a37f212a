/*
 * Turns the graph under its root into JSON by recursion: Node picks the form, Dimension nests
 * arrays, and Value follows references back into Node. One budget is shared by the whole walk, and
 * running out throws from any depth to GraphToJson, which turns it into a failed Result. The walk
 * needs references that resolve and a graph without cycles, both of which ReadStream checks.
 */
#include "engine/assets/nrbf/GraphJson.h"

#include <cmath>
#include <cstdlib>

#include "engine/assets/nrbf/ListView.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Utf8.h"

namespace engine::nrbf {
namespace {

struct TooLarge {};

class JsonWriter {
 public:
  JsonWriter(const Graph& graph, std::size_t budget) : graph_(graph), budget_(budget) {}

  nlohmann::ordered_json Node(const nrbf::Node& node) {
    Spend();
    // A long string shared by many references is copied each time: its length counts too.
    if (auto* s = node.asString()) {
      // 100 bytes cost 3 here, on top of 1 for the node and 1 for the reference that led to it;
      // below 32 bytes the length adds nothing.
      Spend(s->text.size() / kBytesPerValue);
      return s->text;
    }
    if (auto* c = node.asClass()) {
      if (c->layout->name.rfind("System.Collections.Generic.List`1", 0) == 0) {
        // A list whose items cannot be read falls through and is written as a plain object with
        // its members.
        if (auto items = ListItems(graph_, *c)) return Values(items.value().data(), items.value().size());
      }
      nlohmann::ordered_json out = nlohmann::ordered_json::object();
      for (std::size_t i = 0; i < c->values.size(); ++i) out[c->layout->memberNames[i]] = Value(c->values[i]);
      return out;
    }
    const ArrayObject& a = *node.asArray();
    return Dimension(a, 0, a.items.data());
  }

 private:
  static constexpr std::size_t kBytesPerValue = 32;

  void Spend(std::size_t values = 1) {
    // Compared before subtracting, since the unsigned budget would wrap round.
    if (values > budget_) throw TooLarge{};
    budget_ -= values;
  }

  nlohmann::ordered_json Dimension(const ArrayObject& a, std::size_t dim, const nrbf::Value* first) {
    std::size_t length = static_cast<std::size_t>(a.lengths[dim]);
    if (dim + 1 == a.lengths.size()) return Values(first, length);
    // The stride is the number of items under one index of this dimension. Lengths {2, 3} give 3,
    // so the rows start at items 0 and 3.
    std::size_t stride = 1;
    for (std::size_t d = dim + 1; d < a.lengths.size(); ++d) stride *= static_cast<std::size_t>(a.lengths[d]);
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    // Each sub-array costs a value: an empty inner dimension holds no items but still expands.
    for (std::size_t i = 0; i < length; ++i) {
      Spend();
      out.push_back(Dimension(a, dim + 1, first + i * stride));
    }
    return out;
  }

  nlohmann::ordered_json Values(const nrbf::Value* v, std::size_t n) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < n; ++i) out.push_back(Value(v[i]));
    return out;
  }

  nlohmann::ordered_json Value(const nrbf::Value& v) {
    Spend();
    if (v.isNull()) return nullptr;
    if (v.isReference()) return Node(*graph_.Find(v.ref()));
    switch (v.type()) {
      case PrimitiveType::Boolean:
        return v.asBool();
      case PrimitiveType::Char:
        return Utf8(v.asChar());
      case PrimitiveType::Single:
        return FloatToJson(v.asFloat());
      case PrimitiveType::Double:
        if (!std::isfinite(v.asDouble()))
          return std::isnan(v.asDouble()) ? "NaN" : v.asDouble() > 0 ? "Infinity" : "-Infinity";
        return v.asDouble();
      case PrimitiveType::Decimal:
        return graph_.DecimalText(v);
      case PrimitiveType::Byte:
      case PrimitiveType::UInt16:
      case PrimitiveType::UInt32:
      case PrimitiveType::UInt64:
        return v.asUnsigned();
      // The signed kinds end here, TimeSpan and DateTime as their raw 64-bit numbers.
      default:
        return v.asSigned();
    }
  }

  const Graph& graph_;
  std::size_t budget_;
};

}  // namespace

nlohmann::ordered_json FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  // One byte of the buffer is held back for the terminator strtod needs. 0.1f gives "0.1" and then
  // the double 0.1, where a plain cast would give 0.10000000149011612.
  char* end = FloatToChars(buf, buf + sizeof buf - 1, f);
  *end = '\0';
  // The shortest decimal of the float, held as a double, prints back as that same decimal.
  return std::strtod(buf, nullptr);
}

Result<nlohmann::ordered_json> GraphToJson(const Graph& graph, std::size_t maxValues) {
  const Node* root = graph.root();
  if (!root) return Result<nlohmann::ordered_json>::Fail("the graph has no root object");
  try {
    JsonWriter writer(graph, maxValues);
    return writer.Node(*root);
  } catch (const TooLarge&) {
    return Result<nlohmann::ordered_json>::Fail("the object graph expands to more than " +
                                                std::to_string(maxValues) + " values");
  }
}

}  // namespace engine::nrbf
