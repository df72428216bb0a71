#pragma once

#include <memory>
#include <utility>

#include "platform/json/JsonFwd.h"

namespace Kestrel::Json {

// A converter for values declared as `T`: it takes over writing (when CanWrite) and reading
// (when CanRead) of every such value, wherever it lies (a member, a list element, a map value).
// For records, T is the record's shared pointer: `JsonConverter<std::shared_ptr<Base>>`.
template <class T>
class JsonConverter {
public:
    virtual ~JsonConverter() = default;
    virtual bool CanRead() const { return true; }
    virtual bool CanWrite() const { return true; }
    virtual void WriteJson(Writer& writer, const T& value) const = 0;
    // Reads the value at `reader` into `value`, replacing what was there.
    virtual void ReadJson(const Reader& reader, T& value) const = 0;
};

// The converters attached to value types, one slot per type, set at start-up. This stands in
// for the converter attributes on record classes: attaching is explicit, and a type's slot is
// shared by the whole process until it is replaced or detached.
template <class T>
struct AttachedConverterSlot {
    inline static std::shared_ptr<const JsonConverter<T>> converter;
};

template <class T>
void AttachConverter(std::shared_ptr<const JsonConverter<T>> converter) {
    AttachedConverterSlot<T>::converter = std::move(converter);
}

template <class T>
void DetachConverter() {
    AttachedConverterSlot<T>::converter.reset();
}

template <class T>
const JsonConverter<T>* AttachedConverter() {
    return AttachedConverterSlot<T>::converter.get();
}

// A record family whose values are read (and possibly written) through the converter attached to
// its base: the base declares `using JsonConverterBase = Base;`, which every subclass inherits.
template <class T>
concept HasConverterBase = requires {
    typename T::JsonConverterBase;
};

}  // namespace Kestrel::Json
