#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/di/TypeId.h"

namespace Kestrel::Di {

// The id that tells apart several bindings of one contract: nothing, an enum value (values of
// different enums never match) or a string.
class BindingId {
public:
    BindingId() = default;
    template <class E>
    requires std::is_enum_v<E> BindingId(E value)  // NOLINT: ids read best without a cast
        : enumType_(TypeOf<E>()), value_(static_cast<std::int64_t>(value)) {}
    BindingId(std::string name) : name_(std::move(name)), isName_(true) {}  // NOLINT
    BindingId(std::string_view name) : BindingId(std::string(name)) {}      // NOLINT
    BindingId(const char* name) : BindingId(std::string(name)) {}           // NOLINT

    bool IsEmpty() const { return enumType_ == nullptr && !isName_; }
    std::size_t Hash() const;
    // For messages: "Kestrel::CancellationTokenIds(1)" or "\"TimeToUpdateSpawnPoint\"".
    std::string ToString() const;

    friend bool operator==(const BindingId&, const BindingId&) = default;

private:
    TypeId enumType_ = nullptr;
    std::int64_t value_ = 0;
    std::string name_;
    bool isName_ = false;
};

// A string usable as a template argument, for ids in dependency lists (Di::Named<"Name", T>).
template <std::size_t N>
struct FixedString {
    char chars[N]{};
    constexpr FixedString(const char (&text)[N]) {  // NOLINT: built from literals
        for (std::size_t i = 0; i < N; ++i) {
            chars[i] = text[i];
        }
    }
    constexpr std::string_view View() const { return std::string_view(chars, N - 1); }
};

}  // namespace Kestrel::Di
