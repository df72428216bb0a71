#pragma once

#include <string>
#include <typeinfo>

namespace Kestrel::Ui {

// A window type is the run-time class of a window; comparisons are exact.
using WindowType = const std::type_info*;

template <class T>
WindowType WindowTypeOf() {
    return &typeid(T);
}

inline bool SameType(WindowType a, WindowType b) {
    return a != nullptr && b != nullptr && *a == *b;
}

// The class's simple name (no namespaces): the key of its template in the path caches.
std::string SimpleName(WindowType type);

}  // namespace Kestrel::Ui
