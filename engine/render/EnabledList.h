#pragma once
// The enabled components of one kind, kept as they are enabled and disabled, so per-frame code
// reaches them without walking every object of the scene.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
 public:
  static void Add(T* c) {
    auto& v = items();
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  }
  static void Remove(T* c) {
    auto& v = items();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
  }
  /// In the order they were enabled.
  static const std::vector<T*>& All() { return items(); }

 private:
  static std::vector<T*>& items() {
    static std::vector<T*> v;
    return v;
  }
};

}  // namespace engine
