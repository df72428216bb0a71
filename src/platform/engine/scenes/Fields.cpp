/*
 * Reads parsed JSON into typed fields and reports failures with their place in the file. A
 * FieldValue wraps one JSON node and points to its parent, so a child can rebuild its path; the
 * parent must therefore outlive the child. Checked accessors feed the codecs for math, curve and
 * layer types, and a FieldTable maps member names to type-erased functions that read, copy and
 * remap fields. Listener wiring also goes through the component registry, and needs the target
 * object and its component to exist by the time it is read.
 */
#include "platform/engine/scenes/Fields.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/base/Exceptions.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/ComponentRegistry.h"

namespace Kestrel::Engine {

namespace {

using Json = nlohmann::json;

// The cast is unchecked: the pointer has to come from an nlohmann::json that is still alive.
const Json& J(const void* json) {
    return *static_cast<const Json*>(json);
}

std::string KindOf(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

}  // namespace

bool FieldValue::IsNull() const {
    return J(json_).is_null();
}
bool FieldValue::IsBool() const {
    return J(json_).is_boolean();
}
bool FieldValue::IsNumber() const {
    return J(json_).is_number();
}
bool FieldValue::IsString() const {
    return J(json_).is_string();
}
bool FieldValue::IsArray() const {
    return J(json_).is_array();
}
bool FieldValue::IsObject() const {
    return J(json_).is_object();
}
const nlohmann::json& FieldValue::Raw() const {
    return J(json_);
}
std::string FieldValue::KindName() const {
    return KindOf(J(json_));
}

bool FieldValue::AsBool() const {
    if (!IsBool()) {
        Fail("expected true or false, got " + KindName());
    }
    return J(json_).get<bool>();
}

// Whole numbers arrive in three stored forms: the parser keeps non-negative literals unsigned,
// negative ones signed, and those with a fraction or exponent as floating point. So 2.0 reads as
// 2, while 2.5 fails.
std::int64_t FieldValue::AsInt(std::int64_t min, std::int64_t max) const {
    const Json& json = J(json_);
    std::int64_t result = 0;
    // is_number_integer() is also true for unsigned values, so this test comes first; otherwise
    // 18446744073709551615 would be read as -1 and pass the default range.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(max)) {
            Fail(fmt::format("{} is out of range {}..{}", value, min, max));
        }
        result = static_cast<std::int64_t>(value);
    } else if (json.is_number_integer()) {
        result = json.get<std::int64_t>();
    } else if (json.is_number_float()) {
        const double value = json.get<double>();
        if (std::floor(value) != value || !std::isfinite(value)) {
            Fail(fmt::format("expected a whole number, got {}", value));
        }
        // These bounds lie just inside the 64-bit range of about 9.22e18, since casting a double
        // beyond that range is undefined.
        if (value < -9.2e18 || value > 9.2e18) {
            Fail(fmt::format("{} is out of range {}..{}", value, min, max));
        }
        result = static_cast<std::int64_t>(value);
    } else {
        Fail("expected a whole number, got " + KindName());
    }
    if (result < min || result > max) {
        Fail(fmt::format("{} is out of range {}..{}", result, min, max));
    }
    return result;
}

double FieldValue::AsDouble() const {
    if (!IsNumber()) {
        Fail("expected a number, got " + KindName());
    }
    return J(json_).get<double>();
}

float FieldValue::AsFloat() const {
    const double value = AsDouble();
    // Converting a double beyond the float range is undefined.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(fmt::format("{} is out of the range of a float", value));
    }
    return static_cast<float>(value);
}

std::string FieldValue::AsString() const {
    if (!IsString()) {
        Fail("expected a string, got " + KindName());
    }
    return J(json_).get<std::string>();
}

std::size_t FieldValue::Size() const {
    return IsArray() || IsObject() ? J(json_).size() : 0;
}

FieldValue FieldValue::operator[](std::size_t index) const {
    if (!IsArray()) {
        Fail("expected an array, got " + KindName());
    }
    if (index >= Size()) {
        Fail(fmt::format("has no element {}", index));
    }
    return FieldValue(&J(json_)[index], *this, {}, index, true);
}

bool FieldValue::Has(std::string_view key) const {
    return IsObject() && J(json_).contains(key);
}

FieldValue FieldValue::operator[](std::string_view key) const {
    if (!IsObject()) {
        Fail("expected an object, got " + KindName());
    }
    const auto at = J(json_).find(key);
    if (at == J(json_).end()) {
        Fail(fmt::format("has no \"{}\"", key));
    }
    // The name is taken from the JSON's own key, not the argument: the child holds only a view,
    // and the caller's string may be gone when a path is built.
    return FieldValue(&*at, *this, at.key(), 0, false);
}

// Members arrive in key order, not file order, since nlohmann::json keeps objects sorted. The
// FieldValue given to the visitor lasts only for that call.
void FieldValue::ForEachMember(const std::function<void(std::string_view, const FieldValue&)>& visit) const {
    if (!IsObject()) {
        Fail("expected an object, got " + KindName());
    }
    for (auto it = J(json_).begin(); it != J(json_).end(); ++it) {
        const FieldValue member(&*it, *this, it.key(), 0, false);
        visit(it.key(), member);
    }
}

// Rejects extra members but not missing ones. Failing on the member itself puts its key in the
// reported path.
void FieldValue::ExpectOnly(std::initializer_list<std::string_view> keys) const {
    if (!IsObject()) {
        Fail("expected an object, got " + KindName());
    }
    for (auto it = J(json_).begin(); it != J(json_).end(); ++it) {
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
            const FieldValue member(&*it, *this, it.key(), 0, false);
            member.Fail("unknown field");
        }
    }
}

Object* FieldValue::ResolveReference() const {
    if (!IsObject() || Size() != 1 || !(Has("ref") || Has("template"))) {
        Fail("expected a reference {\"ref\": id} or {\"template\": \"key\"}, got " + KindName());
    }
    if (Has("ref")) {
        // Ids start at 1, so 0 and negative ids fail here before the lookup.
        const std::int64_t id = (*this)["ref"].AsInt(1);
        Object* target = context_->ResolveLocal(id);
        if (target == nullptr) {
            Fail(fmt::format("no object or component has id {}", id));
        }
        return target;
    }
    const std::string key = (*this)["template"].AsString();
    try {
        // A FormatException passes through with its message unchanged; other standard exceptions
        // are turned into one that names this field and the template.
        return &context_->ResolveTemplate(key);
    } catch (const FormatException&) {
        throw;
    } catch (const std::exception& error) {
        Fail(fmt::format("template \"{}\": {}", key, error.what()));
    }
}

// Collects the chain from leaf to root, then joins it in reverse: "points", index 2 and "x" grow
// into points, points[2] and points[2].x. An unnamed root adds nothing, so its first member gets
// no leading dot.
std::string FieldValue::Path() const {
    std::vector<const FieldValue*> chain;
    for (const FieldValue* v = this; v != nullptr; v = v->parent_) {
        chain.push_back(v);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const FieldValue& v = **it;
        if (v.isIndex_) {
            path += fmt::format("[{}]", v.index_);
        } else if (!v.name_.empty()) {
            if (!path.empty()) {
                path += '.';
            }
            path += v.name_;
        }
    }
    return path;
}

void FieldValue::Fail(std::string_view problem) const {
    const std::string path = Path();
    if (path.empty()) {
        throw FormatException(fmt::format("{}: {}", context_->Where(), problem));
    }
    throw FormatException(fmt::format("{}, field \"{}\": {}", context_->Where(), path, problem));
}

// A repeated name replaces the earlier entry in place, so a field added after Include<Base>()
// overrides the base's. All three functions change together, which keeps an old copier from being
// paired with a new reader. Growing the vector invalidates pointers that Find returned.
void FieldTable::Add(std::string name, Reader read, Copier copy, Remapper remap) {
    for (auto& entry : entries_) {
        if (entry.name == name) {
            entry.read = std::move(read);
            entry.copy = std::move(copy);
            entry.remap = std::move(remap);
            return;
        }
    }
    entries_.push_back(Entry{std::move(name), std::move(read), std::move(copy), std::move(remap)});
}

// Both addresses must be of the type the table was built for, since the entries cast them from
// void*. Fields without a copier keep the target's value.
void FieldTable::CopyObject(const void* from, void* to, const CopyMap& map) const {
    for (const auto& entry : entries_) {
        if (entry.copy) {
            entry.copy(from, to, map);
        }
    }
}

// Changes references only, on an object whose values are already in place; FieldRefs uses it for
// structs nested inside a copied field.
void FieldTable::RemapObject(void* object, const CopyMap& map) const {
    for (const auto& entry : entries_) {
        if (entry.remap) {
            entry.remap(object, map);
        }
    }
}

const FieldTable::Entry* FieldTable::Find(std::string_view name) const {
    for (const auto& entry : entries_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Fields absent from the JSON keep their current values. Each reader runs as its member is
// visited, so a failure part way leaves the earlier fields written.
void FieldTable::ReadObject(void* object, const FieldValue& value) const {
    value.ForEachMember([&](std::string_view key, const FieldValue& member) {
        const Entry* entry = Find(key);
        if (entry == nullptr) {
            member.Fail("unknown field");
        }
        entry->read(object, member);
    });
}

void FieldTable::AddMethod(std::string name, Binder bind) {
    for (auto& entry : methods_) {
        if (entry.name == name) {
            entry.bind = std::move(bind);
            return;
        }
    }
    methods_.push_back(MethodEntry{std::move(name), std::move(bind)});
}

const FieldTable::MethodEntry* FieldTable::FindMethod(std::string_view name) const {
    for (const auto& entry : methods_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Resolves each listener completely while reading: path to object, class name to registered type,
// type to component, name to method, and argument to bound value. A wrong name thus fails at load
// and not when the event fires.
std::vector<std::function<void()>> ReadPersistentListeners(const FieldValue& value) {
    if (!value.IsArray()) {
        value.Fail("expected a list of listeners, got " + value.KindName());
    }
    std::vector<std::function<void()>> listeners;
    listeners.reserve(value.Size());
    for (std::size_t i = 0; i < value.Size(); ++i) {
        const FieldValue listener = value[i];
        listener.ExpectOnly({"target", "component", "method", "argument"});
        const std::string path = listener["target"].AsString();
        const std::string className = listener["component"].AsString();
        const std::string methodName = listener["method"].AsString();
        // Always throws, through Fail, so the null checks below need no return after it.
        const auto fail = [&](std::string_view problem) {
            listener.Fail(fmt::format("listener of object \"{}\", component \"{}\", method \"{}\": {}", path,
                                      className, methodName, problem));
        };
        GameObject* target = value.Context().ResolvePath(path);
        if (target == nullptr) {
            fail("no object of the file has this path");
        }
        const ComponentType* type = ComponentRegistry::Global().Find(className);
        if (type == nullptr) {
            fail("no component class is registered under this name");
        }
        Component* component = nullptr;
        // Takes the first component whose dynamic type is exactly the registered one; a component
        // of a derived class does not match its base's name.
        for (std::size_t c = 0; c < target->ComponentCount() && component == nullptr; ++c) {
            Component& candidate = target->GetComponentAt(c);
            if (std::type_index(typeid(candidate)) == type->type) {
                component = &candidate;
            }
        }
        if (component == nullptr) {
            fail("the object has no such component");
        }
        const FieldTable::MethodEntry* method = type->fields.FindMethod(methodName);
        if (method == nullptr) {
            fail("the component class registers no such method");
        }
        // FieldValue has no default constructor, so the listener itself stands in when there is no
        // argument; the binder gets null then and does not see it.
        const FieldValue argument = listener.Has("argument") ? listener["argument"] : listener;
        FieldTable::Call call = method->bind(listener, listener.Has("argument") ? &argument : nullptr);
        // The closure holds a Ref, a function pointer and the bound call but nothing of the JSON,
        // so it can run after the parsed file is gone. fieldsOf is needed because the call casts
        // from void* to the registered class, whose address may differ from the Component's.
        listeners.emplace_back(
            [ref = Ref<Component>(component), fieldsOf = type->fieldsOf, call = std::move(call)] {
                // A listener whose object is gone does nothing, like a missing target in the engine.
                if (Component* live = ref.Get()) {
                    call(fieldsOf(*live));
                }
            });
    }
    return listeners;
}

// Elements the JSON leaves out keep what the caller put in out. With count 3 and required 2, [1,
// 2] sets x and y and leaves z alone. The object form ignores required, so {"y": 5} sets only y.
void ReadFloats(const FieldValue& value, float* out, std::size_t count, std::size_t required,
                const char* names) {
    if (value.IsArray()) {
        const std::size_t size = value.Size();
        if (size < required || size > count) {
            value.Fail(required == count
                           ? fmt::format("expected {} numbers, got {}", count, size)
                           : fmt::format("expected {} to {} numbers, got {}", required, count, size));
        }
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = value[i].AsFloat();
        }
        return;
    }
    if (value.IsObject()) {
        value.ForEachMember([&](std::string_view key, const FieldValue& member) {
            const std::string_view all(names, count);
            // The key's position in names is also the output index: "z" in "xyzw" gives 2. The
            // length test keeps a longer key such as "xy" from matching by its first letter.
            const auto at = key.size() == 1 ? all.find(key[0]) : std::string_view::npos;
            if (at == std::string_view::npos) {
                member.Fail("unknown field");
            }
            out[at] = member.AsFloat();
        });
        return;
    }
    value.Fail(fmt::format("expected an array of {} numbers, got {}", count, value.KindName()));
}

void FieldCodec<Rect>::Read(const FieldValue& value, Rect& out) {
    // Starts from the current rectangle so that an object may give only some members; an array
    // needs all four. out is assigned last, so a failed read leaves it unchanged.
    float v[4] = {out.x, out.y, out.width, out.height};
    if (value.IsObject()) {
        value.ExpectOnly({"x", "y", "width", "height"});
        if (value.Has("x"))
            v[0] = value["x"].AsFloat();
        if (value.Has("y"))
            v[1] = value["y"].AsFloat();
        if (value.Has("width"))
            v[2] = value["width"].AsFloat();
        if (value.Has("height"))
            v[3] = value["height"].AsFloat();
    } else {
        ReadFloats(value, v, 4, 4, "xywh");
    }
    out = Rect(v[0], v[1], v[2], v[3]);
}

void FieldCodec<Bounds>::Read(const FieldValue& value, Bounds& out) {
    value.ExpectOnly({"center", "size"});
    // Seeding with the current values keeps a part that is left out, and also the old z when a
    // vector is given as two numbers.
    Vector3 center = out.center;
    Vector3 size = out.Size();
    if (value.Has("center"))
        value["center"].Read(center);
    if (value.Has("size"))
        value["size"].Read(size);
    out = Bounds(center, size);
}

void FieldCodec<Quaternion>::Read(const FieldValue& value, Quaternion& out) {
    // Starts from the identity and not from out, so {"y": 1} becomes (0, 1, 0, 1) and normalizes
    // to about (0, 0.707, 0, 0.707), a quarter turn about y.
    float v[4] = {0, 0, 0, 1};
    ReadFloats(value, v, 4, 3, "xyzw");
    if (value.IsArray() && value.Size() == 3) {
        out = Quaternion::Euler(v[0], v[1], v[2]);
    } else {
        out = Quaternion(v[0], v[1], v[2], v[3]).Normalized();
    }
}

namespace {

float ReadTangent(const FieldValue& value) {
    if (value.IsString()) {
        const std::string text = value.AsString();
        if (text == "Infinity")
            return Mathf::Infinity;
        if (text == "-Infinity")
            return Mathf::NegativeInfinity;
        value.Fail("expected a number, \"Infinity\" or \"-Infinity\", got \"" + text + "\"");
    }
    return value.AsFloat();
}

WrapMode ReadWrapMode(const FieldValue& value) {
    const std::string name = value.AsString();
    if (name == "Clamp" || name == "ClampForever" || name == "Once" || name == "Default")
        return WrapMode::Clamp;
    if (name == "Loop")
        return WrapMode::Loop;
    if (name == "PingPong")
        return WrapMode::PingPong;
    value.Fail("unknown wrap mode \"" + name + "\"");
}

}  // namespace

void FieldCodec<Keyframe>::Read(const FieldValue& value, Keyframe& out) {
    // Built fresh, so tangents that are left out take Keyframe's defaults and not what out held.
    Keyframe key;
    if (value.IsArray()) {
        const std::size_t size = value.Size();
        // Three numbers are refused, as they would give one tangent without the other; the object
        // form can name just one.
        if (size != 2 && size != 4) {
            value.Fail(fmt::format(
                "expected [time, value] or [time, value, inTangent, outTangent], got {} numbers", size));
        }
        key.time = value[0].AsFloat();
        key.value = value[1].AsFloat();
        if (size == 4) {
            key.inTangent = ReadTangent(value[2]);
            key.outTangent = ReadTangent(value[3]);
        }
    } else {
        value.ExpectOnly({"time", "value", "inTangent", "outTangent"});
        key.time = value["time"].AsFloat();
        key.value = value["value"].AsFloat();
        if (value.Has("inTangent"))
            key.inTangent = ReadTangent(value["inTangent"]);
        if (value.Has("outTangent"))
            key.outTangent = ReadTangent(value["outTangent"]);
    }
    out = key;
}

void FieldCodec<AnimationCurve>::Read(const FieldValue& value, AnimationCurve& out) {
    // A new curve replaces the old one entirely: wrap modes not given fall back to
    // AnimationCurve's defaults, and an object without "keys" gets an empty key list.
    AnimationCurve curve;
    if (value.IsArray()) {
        std::vector<Keyframe> keys;
        value.Read(keys);
        curve.SetKeys(std::move(keys));
    } else {
        value.ExpectOnly({"keys", "preWrapMode", "postWrapMode"});
        std::vector<Keyframe> keys;
        if (value.Has("keys"))
            value["keys"].Read(keys);
        curve.SetKeys(std::move(keys));
        if (value.Has("preWrapMode"))
            curve.SetPreWrapMode(ReadWrapMode(value["preWrapMode"]));
        if (value.Has("postWrapMode"))
            curve.SetPostWrapMode(ReadWrapMode(value["postWrapMode"]));
    }
    out = std::move(curve);
}

void FieldCodec<LayerMask>::Read(const FieldValue& value, LayerMask& out) {
    const auto layerOf = [](const FieldValue& name) {
        const std::string text = name.AsString();
        const int layer = LayerMask::NameToLayer(text);
        if (layer < 0) {
            name.Fail("unknown layer \"" + text + "\"");
        }
        return 1u << layer;
    };
    if (value.IsNumber()) {
        // The range covers both signed and unsigned 32-bit spellings, so -1 and 4294967295 each
        // give a mask with all bits set.
        out = LayerMask(static_cast<int>(value.AsInt(std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::uint32_t>::max())));
    } else if (value.IsString()) {
        out = LayerMask(static_cast<int>(layerOf(value)));
    } else if (value.IsArray()) {
        unsigned mask = 0;
        for (std::size_t i = 0; i < value.Size(); ++i) {
            // Repeated names are harmless under OR: layers 0, 5 and 5 give 1 | 32 | 32 = 33. An
            // empty list leaves the mask 0.
            mask |= layerOf(value[i]);
        }
        out = LayerMask(static_cast<int>(mask));
    } else {
        value.Fail("expected a layer mask (a number, a layer name or a list of names), got " +
                   value.KindName());
    }
}

// The target must be a Component or a GameObject: once the first cast fails, the second one is
// unchecked.
GameObject& ReferencedGameObject(Object& target) {
    if (auto* component = dynamic_cast<Component*>(&target)) {
        return component->GetGameObject();
    }
    return static_cast<GameObject&>(target);
}

// Called when the lookup for the wanted type found nothing; the message depends on whether the
// reference named an object or a component directly.
void FailReference(const FieldValue& value, Object& target, const std::string& typeName) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        value.Fail(fmt::format("object \"{}\" has no {}", object->Name(), typeName));
    }
    value.Fail(fmt::format("the referenced component of \"{}\" is not a {}", target.Name(), typeName));
}

}  // namespace Kestrel::Engine
