#pragma once

#include <string>

#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

// A reference to addressable content by its key, as an editor field holds it: the content system
// loads what it names. In a scene or template file it is the key text ("Units/Enemy"), or null.
struct AssetReference {
    std::string key;

    const std::string& RuntimeKey() const { return key; }
    bool RuntimeKeyIsValid() const { return !key.empty(); }
    friend bool operator==(const AssetReference&, const AssetReference&) = default;
};

template <>
struct FieldCodec<AssetReference> {
    static void Read(const FieldValue& value, AssetReference& out) {
        out.key = value.IsNull() ? std::string() : value.AsString();
    }
};

}  // namespace Kestrel::Engine
