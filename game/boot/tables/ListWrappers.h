#pragma once
// The single-list wrapper records of the tables. Each carries one list member, stored in the data
// files as "<item>k__BackingField"; a null list reads as an empty optional.
#include <optional>
#include <string>
#include <vector>

namespace Table {

struct stringArray {
  std::optional<std::vector<std::string>> item;
  bool operator==(const stringArray&) const = default;
};
struct intArray {
  std::optional<std::vector<int>> item;
  bool operator==(const intArray&) const = default;
};
struct boolArray {
  std::optional<std::vector<bool>> item;
  bool operator==(const boolArray&) const = default;
};
struct floatArray {
  std::optional<std::vector<float>> item;
  bool operator==(const floatArray&) const = default;
};

/// The wrapped list of an optional wrapper member, or null when the wrapper or its list is null.
template <class W>
const auto* WrappedList(const std::optional<W>& wrapper) {
  return wrapper && wrapper->item ? &*wrapper->item : nullptr;
}

}  // namespace Table
