#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace Kestrel::Engine {

class ComponentRegistry;
class TagsAndLayers;
struct ComponentType;

// A scene or template file, checked and parsed, from which live objects are built (any number of
// times). Only the scene code includes this header.
struct ComponentNode {
    const ComponentType* type = nullptr;
    std::int64_t id = 0;
    bool enabled = true;
    bool hasFields = false;
    nlohmann::json fields;
};

struct ObjectNode {
    std::int64_t id = 0;
    std::string name;
    // Names from the root, for messages ("Root/Child").
    std::string path;
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    std::vector<ComponentNode> components;
    std::vector<ObjectNode> children;
};

struct ObjectTree {
    enum class Kind { Scene, Template };

    std::string source;
    std::vector<ObjectNode> roots;

    // Throws FormatException naming `source`, the object path and the field of the first problem.
    static std::shared_ptr<const ObjectTree> Parse(std::string_view text, std::string source, Kind kind,
                                                   const TagsAndLayers& tagsAndLayers,
                                                   const ComponentRegistry& registry);
};

}  // namespace Kestrel::Engine
