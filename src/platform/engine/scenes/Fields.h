#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Bounds.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"
#include "platform/engine/objects/EngineEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Object.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/objects/TypeName.h"

namespace Kestrel::Engine {

class GameObject;
class Component;

// Where a field is being read, for references and messages (implemented by the scene builder).
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // An object or component of the same file by its local id; null when the id is unknown.
    virtual Object* ResolveLocal(std::int64_t id) const = 0;
    // The root object of a template by its content key; throws when the template cannot be loaded.
    virtual GameObject& ResolveTemplate(std::string_view key) const = 0;
    // "file: object "path", component "Type"".
    virtual std::string Where() const = 0;
    // An object of the same file by its path of names from the root ("Canvas/Panel"; the first in
    // file order when names repeat); null when there is none.
    virtual GameObject* ResolvePath(std::string_view /*path*/) const { return nullptr; }
};

// One JSON value of a scene or template file being read into an editor field, with where it sits so
// that a failure can name the file, the object, the component and the field.
class FieldValue {
public:
    FieldValue(const void* json, const FieldReadContext& context, std::string_view name)
        : json_(json), context_(&context), name_(name) {}

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // Each fails (FormatException) when the value is of another kind or out of range.
    bool AsBool() const;
    std::int64_t AsInt(std::int64_t min = std::numeric_limits<std::int64_t>::min(),
                       std::int64_t max = std::numeric_limits<std::int64_t>::max()) const;
    double AsDouble() const;
    float AsFloat() const;
    std::string AsString() const;

    // Arrays.
    std::size_t Size() const;
    FieldValue operator[](std::size_t index) const;
    // Objects.
    bool Has(std::string_view key) const;
    FieldValue operator[](std::string_view key) const;
    void ForEachMember(const std::function<void(std::string_view key, const FieldValue& value)>& visit) const;
    // Fails naming the first member whose key is not one of `keys`.
    void ExpectOnly(std::initializer_list<std::string_view> keys) const;

    // A reference: {"ref": id} to an object or component of the same file, or {"template": "key"} to the
    // root object of a template.
    Object* ResolveReference() const;

    template <class V>
    void Read(V& out) const;

    // "field \"speed\"" with the path inside the field ("points[2].x").
    std::string Path() const;
    // "a string", "a number", ... for messages.
    std::string KindName() const;
    [[noreturn]] void Fail(std::string_view problem) const;
    const FieldReadContext& Context() const { return *context_; }
    // The value as parsed, for readers of other layers (records read by the JSON layer).
    const nlohmann::json& Raw() const;

private:
    FieldValue(const void* json, const FieldValue& parent, std::string_view key, std::size_t index,
               bool isIndex)
        : json_(json),
          context_(parent.context_),
          parent_(&parent),
          name_(key),
          index_(index),
          isIndex_(isIndex) {}

    const void* json_;
    const FieldReadContext* context_;
    const FieldValue* parent_ = nullptr;
    std::string_view name_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// What a copy of live objects maps: the copy of each object and component of the copied tree.
class CopyMap {
public:
    virtual ~CopyMap() = default;
    // The copy of `original` when it is part of the copied tree; null otherwise.
    virtual Object* CopyOf(const Object* original) const = 0;
};

// A reference field of a copy: pointed at the copy of its target when the target was copied too.
template <class T>
void RemapReference(Ref<T>& reference, const CopyMap& map) {
    if (Object* copy = reference.Target() != nullptr ? map.CopyOf(reference.Target()) : nullptr) {
        reference.Retarget(copy);
    }
}

// The editor fields of a type: name to reader. Type-erased over the object's address. A component's
// table also lists the methods that event listeners of files may call.
class FieldTable {
public:
    using Reader = std::function<void(void* object, const FieldValue& value)>;
    // Copies the field's value from one object to another (a copy of live objects), then points
    // its references into the copied tree.
    using Copier = std::function<void(const void* from, void* to, const CopyMap& map)>;
    // Points the references of the field into the copied tree; null for fields that hold none.
    using Remapper = std::function<void(void* object, const CopyMap& map)>;
    struct Entry {
        std::string name;
        Reader read;
        // Null: the field is not copied (read by hand without a copy function, or not copyable).
        Copier copy;
        Remapper remap;
    };
    // A bound call of a method on an object of the type.
    using Call = std::function<void(void* object)>;
    // Reads a listener's constant argument (null when the listener gives none) and binds it; fails
    // through the value when the method takes no argument or needs one.
    using Binder = std::function<Call(const FieldValue& listener, const FieldValue* argument)>;
    struct MethodEntry {
        std::string name;
        Binder bind;
    };

    void Add(std::string name, Reader read, Copier copy = nullptr, Remapper remap = nullptr);
    const Entry* Find(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    // Reads every member of a JSON object into `object`; an unknown member fails.
    void ReadObject(void* object, const FieldValue& value) const;
    // Copies every copyable field from `from` to `to`.
    void CopyObject(const void* from, void* to, const CopyMap& map) const;
    void RemapObject(void* object, const CopyMap& map) const;

    void AddMethod(std::string name, Binder bind);
    const MethodEntry* FindMethod(std::string_view name) const;
    const std::vector<MethodEntry>& Methods() const { return methods_; }

private:
    std::vector<Entry> entries_;
    std::vector<MethodEntry> methods_;
};

template <class T>
class FieldList;

template <class T>
concept HasDeclaredFields = requires(FieldList<T>& fields) {
    T::DeclareFields(fields);
};

// The references a field value holds, for copies of live objects: MayHold tells whether a value of
// the type can hold any; Remap points them into the copied tree.
template <class V>
struct FieldRefs {
    static constexpr bool MayHold = HasDeclaredFields<V>;
    static void Remap(V& value, const CopyMap& map);
};
template <class T>
struct FieldRefs<Ref<T>> {
    static constexpr bool MayHold = true;
    static void Remap(Ref<T>& value, const CopyMap& map) { RemapReference(value, map); }
};
template <class E>
struct FieldRefs<std::vector<E>> {
    static constexpr bool MayHold = FieldRefs<E>::MayHold;
    static void Remap(std::vector<E>& value, const CopyMap& map) {
        if constexpr (MayHold) {
            for (E& element : value) {
                FieldRefs<E>::Remap(element, map);
            }
        }
    }
};
template <class E>
struct FieldRefs<std::optional<E>> {
    static constexpr bool MayHold = FieldRefs<E>::MayHold;
    static void Remap(std::optional<E>& value, const CopyMap& map) {
        if constexpr (MayHold) {
            if (value) {
                FieldRefs<E>::Remap(*value, map);
            }
        }
    }
};
// Binds a method of no or one parameter to a listener's argument. A parameter is read with the field
// codec of its type (bool, numbers, text, enums, Ref<T>); a pointer parameter T* as a Ref<T>, passed
// as null once the object is gone.
template <class T, class C>
FieldTable::Binder MakeMethodBinder(void (C::*method)());
template <class T, class C, class P>
FieldTable::Binder MakeMethodBinder(void (C::*method)(P));

// How a type lists its editor fields:
//     static void DeclareFields(FieldList<Spinner>& fields) {
//         fields.Add("speed", &Spinner::speed_).Add("target", &Spinner::target_);
//     }
// Fields of a base class come in with fields.Include<Base>(). The function must be public.
template <class T>
class FieldList {
public:
    explicit FieldList(FieldTable& table) : table_(table) {}

    template <class V, class C>
    requires std::is_base_of_v<C, T> FieldList& Add(std::string name, V C::*member) {
        FieldTable::Copier copy;
        FieldTable::Remapper remap;
        if constexpr (std::is_copy_assignable_v<V>) {
            copy = [member](const void* from, void* to, const CopyMap& map) {
                V& value = static_cast<T*>(to)->*member;
                value = static_cast<const T*>(from)->*member;
                FieldRefs<V>::Remap(value, map);
            };
        }
        if constexpr (FieldRefs<V>::MayHold) {
            remap = [member](void* object, const CopyMap& map) {
                FieldRefs<V>::Remap(static_cast<T*>(object)->*member, map);
            };
        }
        table_.Add(
            std::move(name),
            [member](void* object, const FieldValue& value) { value.Read(static_cast<T*>(object)->*member); },
            std::move(copy), std::move(remap));
        return *this;
    }
    // A field read by hand, for values that need a setter or a conversion. Without `copy` a copy of
    // a live object leaves the field as its class starts it.
    FieldList& Add(std::string name, std::function<void(T&, const FieldValue&)> read,
                   std::function<void(const T& from, T& to, const CopyMap& map)> copy = nullptr) {
        FieldTable::Copier copier;
        if (copy) {
            copier = [copy = std::move(copy)](const void* from, void* to, const CopyMap& map) {
                copy(*static_cast<const T*>(from), *static_cast<T*>(to), map);
            };
        }
        table_.Add(
            std::move(name),
            [read = std::move(read)](void* object, const FieldValue& value) {
                read(*static_cast<T*>(object), value);
            },
            std::move(copier));
        return *this;
    }
    // A method that event listeners in files may name (no parameter or one).
    template <class C, class... P>
    requires std::is_base_of_v<C, T> &&
        (sizeof...(P) <= 1) FieldList& Method(std::string name, void (C::*method)(P...)) {
        table_.AddMethod(std::move(name), MakeMethodBinder<T>(method));
        return *this;
    }
    template <class Base>
    requires std::is_base_of_v<Base, T> FieldList& Include() {
        FieldTable base;
        FieldList<Base> list(base);
        Base::DeclareFields(list);
        for (const auto& entry : base.Entries()) {
            FieldTable::Copier copy;
            if (entry.copy) {
                copy = [copy = entry.copy](const void* from, void* to, const CopyMap& map) {
                    copy(static_cast<const Base*>(static_cast<const T*>(from)),
                         static_cast<Base*>(static_cast<T*>(to)), map);
                };
            }
            FieldTable::Remapper remap;
            if (entry.remap) {
                remap = [remap = entry.remap](void* object, const CopyMap& map) {
                    remap(static_cast<Base*>(static_cast<T*>(object)), map);
                };
            }
            table_.Add(
                entry.name,
                [read = entry.read](void* object, const FieldValue& value) {
                    read(static_cast<Base*>(static_cast<T*>(object)), value);
                },
                std::move(copy), std::move(remap));
        }
        for (const auto& entry : base.Methods()) {
            table_.AddMethod(entry.name,
                             [bind = entry.bind](const FieldValue& listener, const FieldValue* argument) {
                                 return FieldTable::Call([call = bind(listener, argument)](void* object) {
                                     call(static_cast<Base*>(static_cast<T*>(object)));
                                 });
                             });
        }
        return *this;
    }

private:
    FieldTable& table_;
};

// Names for an enum's values in scene files; without a specialisation enums are read as numbers.
//     template <> struct EnumNames<Mode> {
//         static constexpr std::array<std::pair<Mode, std::string_view>, 2> values{{{Mode::A, "A"}, {Mode::B,
//         "B"}}};
//     };
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::values;
};

// How a value of type V is read from a field. Specialise it for types of your own; structs with a
// DeclareFields function are read as JSON objects of their fields.
template <class V, class Enable = void>
struct FieldCodec {
    static void Read(const FieldValue& value, V& out) {
        if constexpr (HasDeclaredFields<V>) {
            static const FieldTable table = [] {
                FieldTable t;
                FieldList<V> list(t);
                V::DeclareFields(list);
                return t;
            }();
            table.ReadObject(&out, value);
        } else {
            static_assert(HasDeclaredFields<V>, "No FieldCodec for this field type");
        }
    }
};

template <class V>
void FieldValue::Read(V& out) const {
    FieldCodec<V>::Read(*this, out);
}

template <class V>
void FieldRefs<V>::Remap(V& value, const CopyMap& map) {
    if constexpr (HasDeclaredFields<V>) {
        static const FieldTable table = [] {
            FieldTable t;
            FieldList<V> list(t);
            V::DeclareFields(list);
            return t;
        }();
        table.RemapObject(&value, map);
    } else {
        (void)value;
        (void)map;
    }
}

template <>
struct FieldCodec<bool> {
    static void Read(const FieldValue& value, bool& out) { out = value.AsBool(); }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static void Read(const FieldValue& value, I& out) {
        constexpr std::int64_t min =
            std::is_signed_v<I> ? static_cast<std::int64_t>(std::numeric_limits<I>::min()) : 0;
        constexpr std::int64_t max = sizeof(I) >= sizeof(std::int64_t)
                                         ? std::numeric_limits<std::int64_t>::max()
                                         : static_cast<std::int64_t>(std::numeric_limits<I>::max());
        out = static_cast<I>(value.AsInt(min, max));
    }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static void Read(const FieldValue& value, F& out) { out = static_cast<F>(value.AsDouble()); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const FieldValue& value, std::string& out) { out = value.AsString(); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const FieldValue& value, E& out) {
        if constexpr (HasEnumNames<E>) {
            if (value.IsString()) {
                const std::string name = value.AsString();
                for (const auto& [enumValue, enumName] : EnumNames<E>::values) {
                    if (enumName == name) {
                        out = enumValue;
                        return;
                    }
                }
                value.Fail("unknown " + TypeName<E>() + " value \"" + name + "\"");
            }
        }
        out = static_cast<E>(value.AsInt());
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static void Read(const FieldValue& value, std::vector<V>& out) {
        if (!value.IsArray()) {
            value.Fail("expected an array, got " + value.KindName());
        }
        std::vector<V> result(value.Size());
        for (std::size_t i = 0; i < result.size(); ++i) {
            value[i].Read(result[i]);
        }
        out = std::move(result);
    }
};

template <class V>
struct FieldCodec<std::optional<V>> {
    static void Read(const FieldValue& value, std::optional<V>& out) {
        if (value.IsNull()) {
            out.reset();
            return;
        }
        V v{};
        value.Read(v);
        out = std::move(v);
    }
};

// [x, y(, z(, w))] or {"x": .., "y": ..}.
void ReadFloats(const FieldValue& value, float* out, std::size_t count, std::size_t required,
                const char* names);

template <>
struct FieldCodec<Vector2> {
    static void Read(const FieldValue& value, Vector2& out) { ReadFloats(value, &out.x, 2, 2, "xy"); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const FieldValue& value, Vector3& out) { ReadFloats(value, &out.x, 3, 2, "xyz"); }
};
template <>
struct FieldCodec<Vector4> {
    static void Read(const FieldValue& value, Vector4& out) { ReadFloats(value, &out.x, 4, 2, "xyzw"); }
};
// [r, g, b(, a)] with a = 1 when left out.
template <>
struct FieldCodec<Color> {
    static void Read(const FieldValue& value, Color& out) {
        out.a = 1;
        ReadFloats(value, &out.r, 4, 3, "rgba");
    }
};
// [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static void Read(const FieldValue& value, Rect& out);
};
// {"center": [..], "size": [..]}.
template <>
struct FieldCodec<Bounds> {
    static void Read(const FieldValue& value, Bounds& out);
};
// Euler angles in degrees [x, y, z], or the four components [x, y, z, w].
template <>
struct FieldCodec<Quaternion> {
    static void Read(const FieldValue& value, Quaternion& out);
};
// [time, value(, inTangent, outTangent)] or {"time": .., "value": .., "inTangent": .., "outTangent": ..};
// a tangent may be "Infinity" or "-Infinity" (a step).
template <>
struct FieldCodec<Keyframe> {
    static void Read(const FieldValue& value, Keyframe& out);
};
// {"keys": [..], "preWrapMode": "Clamp" | "Loop" | "PingPong", "postWrapMode": ..}, or just the keys.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const FieldValue& value, AnimationCurve& out);
};
// A number (the bits), a layer name, or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static void Read(const FieldValue& value, LayerMask& out);
};

// What a reference field points at: the object (a component's own object for GameObject fields), or
// for a component field the referenced component itself or the T on the referenced object.
GameObject& ReferencedGameObject(Object& target);
[[noreturn]] void FailReference(const FieldValue& value, Object& target, const std::string& typeName);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const FieldValue& value, Ref<T>& out) {
        if (value.IsNull()) {
            out.Reset();
            return;
        }
        Object& target = *value.ResolveReference();
        if constexpr (std::is_same_v<T, GameObject>) {
            out = Ref<T>(&ReferencedGameObject(target));
        } else {
            T* found = nullptr;
            if (auto* object = dynamic_cast<GameObject*>(&target)) {
                found = object->GetComponent<T>();
            } else {
                found = dynamic_cast<T*>(&target);
            }
            if (found == nullptr) {
                FailReference(value, target, TypeName<T>());
            }
            if constexpr (std::is_base_of_v<Object, T>) {
                out = Ref<T>(found);
            } else {
                // An interface: the handle watches the component that implements it.
                out = Ref<Component>(dynamic_cast<Component*>(found)).template As<T>();
            }
        }
    }
};

// The listeners an event field of a file wires, run before those added in code:
//     "onClick": [{"target": "Canvas/Panel", "component": "Panel", "method": "Show", "argument": 2}]
// Each names an object of the same file by its path, a registered component class on it and a
// method that class registers; "argument" is left out for a method without one.
std::vector<std::function<void()>> ReadPersistentListeners(const FieldValue& value);

template <class... Args>
struct FieldCodec<EngineEvent<Args...>> {
    static void Read(const FieldValue& value, EngineEvent<Args...>& out) {
        out.SetPersistentListeners(ReadPersistentListeners(value));
    }
};

template <class T, class C>
FieldTable::Binder MakeMethodBinder(void (C::*method)()) {
    return [method](const FieldValue& listener, const FieldValue* argument) -> FieldTable::Call {
        if (argument != nullptr) {
            listener.Fail("the method takes no argument");
        }
        return [method](void* object) { (static_cast<T*>(object)->*method)(); };
    };
}

template <class T, class C, class P>
FieldTable::Binder MakeMethodBinder(void (C::*method)(P)) {
    return [method](const FieldValue& listener, const FieldValue* argument) -> FieldTable::Call {
        using Param = std::decay_t<P>;
        if (argument == nullptr) {
            listener.Fail("the method needs an argument");
        }
        if constexpr (std::is_pointer_v<Param>) {
            using Target = std::remove_cv_t<std::remove_pointer_t<Param>>;
            Ref<Target> target;
            argument->Read(target);
            return [method, target](void* object) { (static_cast<T*>(object)->*method)(target.Get()); };
        } else {
            Param constant{};
            argument->Read(constant);
            return [method, constant](void* object) { (static_cast<T*>(object)->*method)(constant); };
        }
    };
}

}  // namespace Kestrel::Engine
