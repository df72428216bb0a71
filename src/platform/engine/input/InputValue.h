#pragma once

#include <cstring>
#include <type_traits>
#include <typeindex>

#include "platform/base/Exceptions.h"
#include "platform/base/TypeName.h"
#include "platform/engine/math/Vector2.h"

namespace Kestrel::Engine {

// A value of a control, a binding or an action, held inline (no allocation): a float (buttons,
// axes), a Vector2 (sticks, positions), an int (ids), or a composite's own small value type (trivially
// copyable, at most 64 bytes).
class InputValue {
public:
    static constexpr std::size_t Capacity = 64;

    InputValue() = default;
    template <class T>
    explicit InputValue(const T& value) {
        Set(value);
    }

    template <class T>
    void Set(const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= Capacity && alignof(T) <= 16,
                      "an input value is a small, trivially copyable type");
        std::memset(data_, 0, Capacity);
        std::memcpy(data_, &value, sizeof(T));
        type_ = std::type_index(typeid(T));
        size_ = sizeof(T);
    }
    bool Empty() const { return type_ == std::type_index(typeid(void)); }
    std::type_index Type() const { return type_; }
    template <class T>
    bool Is() const {
        return type_ == std::type_index(typeid(T));
    }

    // Floats, ints and bools read as one another; anything else must be of the type asked for
    // (InvalidOperationException). An empty value reads as the type's default.
    template <class T>
    T Read() const {
        if (Empty()) {
            return T{};
        }
        if (Is<T>()) {
            T value;
            std::memcpy(&value, data_, sizeof(T));
            return value;
        }
        if constexpr (std::is_arithmetic_v<T>) {
            if (Is<float>()) {
                return static_cast<T>(Get<float>());
            }
            if (Is<int>()) {
                return static_cast<T>(Get<int>());
            }
            if (Is<bool>()) {
                return static_cast<T>(Get<bool>() ? 1 : 0);
            }
        }
        throw InvalidOperationException("Cannot read a value of type " + TypeName<T>() +
                                        " from an input of another type");
    }

    // Its actuation: |x| for numbers, the length of vectors; 1 for other values that are set.
    float Magnitude() const;

    friend bool operator==(const InputValue& a, const InputValue& b);

private:
    template <class T>
    T Get() const {
        T value;
        std::memcpy(&value, data_, sizeof(T));
        return value;
    }

    alignas(16) unsigned char data_[Capacity] = {};
    std::type_index type_ = std::type_index(typeid(void));
    std::size_t size_ = 0;
};

}  // namespace Kestrel::Engine
