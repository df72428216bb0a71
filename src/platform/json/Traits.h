/*
 * Answers questions about a type at compile time, so that templates such as Reader::Read can
 * choose a branch with if constexpr. Each primary template says no and its partial specialisations
 * say yes; they match the exact type, so a const or reference type gets no.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/OrderedDictionary.h"

namespace Kestrel::Json::Detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Only maps keyed by std::string qualify, since JSON member names are strings.
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E>
struct IsStringMap<OrderedDictionary<std::string, V, H, E>> : std::true_type {};

// Depends on T, so a static_assert using it fires only when its branch is instantiated.
template <class T>
inline constexpr bool AlwaysFalse = false;

// An empty optional or null pointer counts as null; other types never do, not even a NaN.
template <class T>
bool IsNullValue(const T& value) {
    if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        return !value;
    } else {
        return false;
    }
}

}  // namespace Kestrel::Json::Detail
