/*
 * Turns the JSON text of a scene or template into a tree of ObjectNode values, without creating
 * live objects. Parse checks the top-level shape, then hands each root to one Parser, which walks
 * components first and children after them, passing each child the path of its parent. The
 * parser's set of used ids lasts for the whole call, so an id is unique across all objects and
 * components of the text. The first problem throws, so a caller gets a tree only when the entire
 * text passed.
 */
#include "platform/engine/scenes/ObjectTree.h"

#include <unordered_set>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/json/ContentJson.h"

namespace Kestrel::Engine {

namespace {

using Json = nlohmann::json;

// Field messages at the level of an object of the file.
class NodeContext final : public FieldReadContext {
public:
    // Both strings are held by reference and must outlive the context. ParseObject passes its own
    // source_ and either a local string or node.path.
    NodeContext(const std::string& source, const std::string& path) : source_(source), path_(path) {}
    Object* ResolveLocal(std::int64_t) const override { return nullptr; }
    GameObject& ResolveTemplate(std::string_view) const override {
        throw InvalidOperationException("No references here");
    }
    std::string Where() const override {
        return path_.empty() ? source_ : fmt::format("{}: object \"{}\"", source_, path_);
    }

private:
    const std::string& source_;
    const std::string& path_;
};

// One instance serves one text, because ids_ collects the ids across all roots. The tags and the
// registry are held by reference and must outlive the parser.
class Parser {
public:
    Parser(std::string source, const TagsAndLayers& tags, const ComponentRegistry& registry)
        : source_(std::move(source)), tags_(tags), registry_(registry) {}

    [[noreturn]] void Fail(std::string_view problem) const {
        throw FormatException(fmt::format("{}: {}", source_, problem));
    }

    void ParseObject(const Json& json, const std::string& parentPath, ObjectNode& node) {
        // The object's own name is not known yet, so a child of "Root" is reported as "Root/?"
        // until the name has been read.
        const std::string where = parentPath.empty() ? std::string("(root)") : parentPath + "/?";
        if (!json.is_object()) {
            const NodeContext context(source_, where);
            FieldValue(&json, context, "")
                .Fail("expected an object, got " + FieldValue(&json, context, "").KindName());
        }
        // The name first, so that every later message can say which object it is about.
        node.name = "GameObject";
        // Looked up in the raw JSON because the FieldValue for the whole object needs a context,
        // and that context needs the path built from this name.
        if (const auto name = json.find("name"); name != json.end()) {
            const NodeContext context(source_, where);
            node.name = FieldValue(&*name, context, "name").AsString();
        }
        // Sibling names are not checked for uniqueness, so two objects can end up with the same
        // path.
        node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        const NodeContext context(source_, node.path);
        const FieldValue value(&json, context, "");
        // A new field has to be added to this list as well as read below. Absent fields keep the
        // defaults of ObjectNode; scale, for instance, stays at Vector3::One().
        value.ExpectOnly({"id", "name", "active", "layer", "tag", "position", "rotation", "scale",
                          "components", "children"});
        if (value.Has("id")) {
            node.id = TakeId(value["id"]);
        }
        if (value.Has("active")) {
            node.active = value["active"].AsBool();
        }
        if (value.Has("layer")) {
            const FieldValue layer = value["layer"];
            if (layer.IsString()) {
                const std::string name = layer.AsString();
                node.layer = tags_.NameToLayer(name);
                // A negative layer is how an unknown name shows up here; a layer given as a number
                // goes through the range 0 to LayerCount - 1 instead.
                if (node.layer < 0) {
                    layer.Fail(fmt::format("unknown layer \"{}\"", name));
                }
            } else {
                node.layer = static_cast<int>(layer.AsInt(0, TagsAndLayers::LayerCount - 1));
            }
        }
        if (value.Has("tag")) {
            const FieldValue tag = value["tag"];
            node.tag = tag.AsString();
            if (!tags_.HasTag(node.tag)) {
                tag.Fail(fmt::format("tag \"{}\" is not defined", node.tag));
            }
        }
        if (value.Has("position")) {
            value["position"].Read(node.position);
        }
        if (value.Has("rotation")) {
            value["rotation"].Read(node.rotation);
        }
        if (value.Has("scale")) {
            value["scale"].Read(node.scale);
        }
        if (value.Has("components")) {
            const FieldValue components = value["components"];
            if (!components.IsArray()) {
                components.Fail("expected an array, got " + components.KindName());
            }
            // The raw list and the FieldValue are walked side by side: the first supplies the JSON
            // to copy, the second the checks and messages.
            const Json& list = json.at("components");
            for (std::size_t i = 0; i < list.size(); ++i) {
                ParseComponent(list[i], components[i], node);
            }
        }
        if (value.Has("children")) {
            const FieldValue children = value["children"];
            if (!children.IsArray()) {
                children.Fail("expected an array, got " + children.KindName());
            }
            const Json& list = json.at("children");
            // Sized once before the loop, so the reference to each child, and the node.path that
            // its context refers to, stays valid during the recursion.
            node.children.resize(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) {
                ParseObject(list[i], node.path, node.children[i]);
            }
        }
    }

    // The component is filled in as a local and appended at the end, so a node never holds a
    // half-read one. Nothing here stops an object from having two components of the same type.
    void ParseComponent(const Json& json, const FieldValue& value, ObjectNode& node) {
        if (!value.IsObject()) {
            value.Fail("expected a component object, got " + value.KindName());
        }
        value.ExpectOnly({"type", "id", "enabled", "fields"});
        if (!value.Has("type")) {
            value.Fail("a component needs a \"type\"");
        }
        const FieldValue typeValue = value["type"];
        const std::string typeName = typeValue.AsString();
        if (typeName == "Transform") {
            typeValue.Fail("the transform is given by the object's position, rotation and scale");
        }
        ComponentNode component;
        // Past the null check, type is always set; ObjectTreeBuilder calls through it without
        // testing again.
        component.type = registry_.Find(typeName);
        if (component.type == nullptr) {
            throw FormatException(fmt::format("{}: object \"{}\": unknown component type \"{}\"", source_,
                                              node.path, typeName));
        }
        if (value.Has("id")) {
            component.id = TakeId(value["id"]);
        }
        if (value.Has("enabled")) {
            component.enabled = value["enabled"].AsBool();
        }
        // The fields are only checked to be an object and are copied as raw JSON, because the
        // parsed document ends with Parse while the builder reads them later. An empty object
        // still sets hasFields, so the type's ReadFields runs for it too.
        if (const auto fields = json.find("fields"); fields != json.end()) {
            if (!fields->is_object()) {
                value["fields"].Fail("expected an object of fields, got " + value["fields"].KindName());
            }
            component.fields = *fields;
            component.hasFields = true;
        }
        node.components.push_back(std::move(component));
    }

    // Objects and components draw from the same set, since the builder keeps both in one id map:
    // an object with id 5 and a component with id 5 clash. The minimum of 1 leaves 0 free to mean
    // that no id was given.
    std::int64_t TakeId(const FieldValue& value) {
        const std::int64_t id = value.AsInt(1);
        if (!ids_.insert(id).second) {
            value.Fail(fmt::format("id {} is used twice in the file", id));
        }
        return id;
    }

    const std::string& Source() const { return source_; }

private:
    std::string source_;
    const TagsAndLayers& tags_;
    const ComponentRegistry& registry_;
    std::unordered_set<std::int64_t> ids_;
};

}  // namespace

std::shared_ptr<const ObjectTree> ObjectTree::Parse(std::string_view text, std::string source, Kind kind,
                                                    const TagsAndLayers& tagsAndLayers,
                                                    const ComponentRegistry& registry) {
    const Json json = Kestrel::Json::ParseContent(text, source);
    Parser parser(source, tagsAndLayers, registry);
    auto tree = std::make_shared<ObjectTree>();
    tree->source = source;
    if (!json.is_object()) {
        parser.Fail("expected an object at the top");
    }
    const std::string_view rootKey = kind == Kind::Scene ? "objects" : "root";
    // Runs before the root is looked up, so a template parsed as a scene fails with: unknown field
    // "root" (a scene file has "objects").
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != rootKey) {
            parser.Fail(fmt::format("unknown field \"{}\" (a {} file has \"{}\")", it.key(),
                                    kind == Kind::Scene ? "scene" : "template", rootKey));
        }
    }
    const auto root = json.find(rootKey);
    if (kind == Kind::Scene) {
        // A scene without "objects" is valid and gives a tree with no roots, whereas a template
        // must have its root.
        if (root == json.end()) {
            return tree;
        }
        if (!root->is_array()) {
            parser.Fail("\"objects\" must be an array");
        }
        tree->roots.resize(root->size());
        for (std::size_t i = 0; i < root->size(); ++i) {
            parser.ParseObject((*root)[i], "", tree->roots[i]);
        }
    } else {
        if (root == json.end()) {
            parser.Fail("a template needs its \"root\" object");
        }
        tree->roots.resize(1);
        parser.ParseObject(*root, "", tree->roots[0]);
    }
    return tree;
}

}  // namespace Kestrel::Engine
