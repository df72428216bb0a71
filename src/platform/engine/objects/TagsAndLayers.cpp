/*
 * Keeps layer names in an array indexed by layer, and tags both as an ordered list and as a hash
 * set that must stay in step with it. LayerMask resolves names through Current(), so a mask
 * depends on which runtime is current at the call.
 */
#include "platform/engine/objects/TagsAndLayers.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"

namespace Kestrel::Engine {

namespace {

bool IsBuiltInLayer(int layer) {
    return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5;
}

}  // namespace

TagsAndLayers::TagsAndLayers() {
    layers_[0] = "Default";
    layers_[1] = "TransparentFX";
    layers_[2] = "Ignore Raycast";
    layers_[4] = "Water";
    layers_[5] = "UI";
    tags_ = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    tagSet_.insert(tags_.begin(), tags_.end());
}

int TagsAndLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them, layer 3 in the default table.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < LayerCount; ++i) {
        if (layers_[i] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& TagsAndLayers::LayerToName(int layer) const {
    static const std::string empty;
    if (layer < 0 || layer >= LayerCount) {
        return empty;
    }
    return layers_[layer];
}

void TagsAndLayers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) {
        throw ArgumentOutOfRangeException(fmt::format("Layer {} is out of range 0..31", layer));
    }
    if (IsBuiltInLayer(layer)) {
        throw ArgumentException(fmt::format("Layer {} (\"{}\") is built in", layer, layers_[layer]));
    }
    // An empty name clears the layer and may repeat, so only real names must be unique. Setting a
    // layer's present name again passes.
    if (!name.empty()) {
        const int existing = NameToLayer(name);
        if (existing >= 0 && existing != layer) {
            throw ArgumentException(fmt::format("Layer name \"{}\" is already layer {}", name, existing));
        }
    }
    layers_[layer] = std::move(name);
}

bool TagsAndLayers::HasTag(std::string_view tag) const {
    return tagSet_.contains(tag);
}

void TagsAndLayers::AddTag(std::string tag) {
    if (tag.empty()) {
        throw ArgumentException("A tag needs a name");
    }
    // The set takes a copy and reports whether it was new, so a repeated tag leaves tags_
    // unchanged.
    if (tagSet_.insert(tag).second) {
        tags_.push_back(std::move(tag));
    }
}

const TagsAndLayers& TagsAndLayers::Current() {
    if (auto* runtime = Runtime::TryCurrent()) {
        return runtime->GetTagsAndLayers();
    }
    static const TagsAndLayers defaults;
    return defaults;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    unsigned mask = 0;
    for (const auto name : layerNames) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // "Default" and "UI" give 1 | 32 = 33. The shift is unsigned so that layer 31 can use
            // the top bit.
            mask |= 1u << layer;
        }
    }
    return LayerMask(static_cast<int>(mask));
}

}  // namespace Kestrel::Engine
