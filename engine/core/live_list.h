#pragma once
// A list of the live (active and enabled) components of one type, kept by
// the components themselves in OnEnable and OnDisable, so that a system that
// walks them every frame needs no search.
#include <cstddef>
#include <vector>

namespace dm {

template <class T>
class LiveList {
 public:
  static std::vector<T*>& All() {
    static std::vector<T*> all;
    return all;
  }
  static void Add(T* c) { All().push_back(c); }
  static void Remove(T* c) {
    auto& v = All();
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == c) {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
};

}  // namespace dm
