#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/base/AsciiText.h"

namespace Kestrel::Engine {

// The project's tags and layer names. Layers 0, 1, 2, 4 and 5 are the engine's ("Default",
// "TransparentFX", "Ignore Raycast", "Water", "UI"); the others may be named by the project.
// Tags: the engine's ("Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
// "GameController") and the project's.
class TagsAndLayers {
public:
    static constexpr int LayerCount = 32;

    TagsAndLayers();

    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // "" for an unnamed layer or an index out of range.
    const std::string& LayerToName(int layer) const;
    // Throws ArgumentException for a built-in layer or an index out of range.
    void SetLayerName(int layer, std::string name);

    bool HasTag(std::string_view tag) const;
    void AddTag(std::string tag);
    const std::vector<std::string>& Tags() const { return tags_; }

    // The tables of the current runtime, or the engine's defaults without one.
    static const TagsAndLayers& Current();

private:
    std::array<std::string, LayerCount> layers_;
    std::vector<std::string> tags_;
    // The same, for lookups: a project or a scene may name many.
    std::unordered_set<std::string, StringViewHash, std::equal_to<>> tagSet_;
};

// A set of layers, one bit per layer.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    static constexpr LayerMask Everything() { return LayerMask(-1); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
    static constexpr LayerMask Single(int layer) { return LayerMask(static_cast<int>(1u << layer)); }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) & (1u << layer)) != 0;
    }

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name) { return TagsAndLayers::Current().NameToLayer(name); }
    static const std::string& LayerToName(int layer) { return TagsAndLayers::Current().LayerToName(layer); }
    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);

    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace Kestrel::Engine
