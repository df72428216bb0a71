#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/objects/Object.h"

namespace Kestrel::Engine {

[[noreturn]] void ThrowMissingReference(const std::type_info& type, bool wasSet);

// A weak handle to an engine object (or to an interface a component implements) that knows when the
// object has been destroyed: Get() gives null from then on, like the engine's destroyed-object check.
// The handle never keeps the object alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*> Ref(U* object) {
        if (object != nullptr) {
            weak_ = object->weak_from_this();
            object_ = object;
            ptr_ = object;
        }
    }
    template <class U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*> Ref(U& object) : Ref(&object) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : weak_(other.weak_), object_(other.object_), ptr_(other.ptr_) {}

    // The object, or null when it was never set or has been destroyed.
    T* Get() const {
        if (object_ == nullptr || weak_.expired() || object_->IsDestroyed()) {
            return nullptr;
        }
        return ptr_;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Throws NullReferenceException when the object is missing.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // Set to an object once, which is gone now.
    bool IsDestroyed() const { return object_ != nullptr && Get() == nullptr; }
    bool IsSet() const { return object_ != nullptr; }
    void Reset() { *this = Ref(); }

    // A handle to the same object as another type, empty when it is not one.
    template <class U>
    Ref<U> As() const {
        Ref<U> result;
        if (auto* cast = dynamic_cast<U*>(ptr_); cast != nullptr && object_ != nullptr) {
            result.weak_ = weak_;
            result.object_ = object_;
            result.ptr_ = cast;
        }
        return result;
    }

    // The object the handle was made from (even after it is gone); null when never set.
    const Object* Target() const { return object_; }
    // The same handle pointed at `object` (for copies of object trees); empty when `object` is no T.
    void Retarget(Object* object) {
        T* cast = object != nullptr ? dynamic_cast<T*>(object) : nullptr;
        if (cast == nullptr) {
            Reset();
            return;
        }
        weak_ = object->weak_from_this();
        object_ = object;
        ptr_ = cast;
    }

    // Identity of the object the handles were made from, even after it is gone.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return object_ == other.object_ && !weak_.owner_before(other.weak_) &&
               !other.weak_.owner_before(weak_);
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;

    T& Checked() const {
        T* p = Get();
        if (p == nullptr) {
            ThrowMissingReference(typeid(T), object_ != nullptr);
        }
        return *p;
    }

    std::weak_ptr<const Object> weak_;
    const Object* object_ = nullptr;
    T* ptr_ = nullptr;
};

}  // namespace Kestrel::Engine
