#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/scenes/ObjectTree.h"

namespace Kestrel::Engine {

class GameObject;
class Object;
class Runtime;
class Template;

// Builds live objects from a parsed file, in two passes: every object and component first, then the
// editor fields, so that references may point anywhere in the file. The objects are built outside any
// scene: no callback runs until the caller puts them into one. A failure discards what was built.
class ObjectTreeBuilder {
public:
    using IdMap = std::unordered_map<std::int64_t, Object*>;
    // The objects built, by their path in the file, in file order.
    using PathList = std::vector<std::pair<const std::string*, GameObject*>>;

    // `outer`: where ids that are not among the built objects resolve (the template's prototype when a
    // part of a template is instantiated). `owner`: the template being built, for prototypes.
    ObjectTreeBuilder(Runtime& runtime, const ObjectTree& tree, Template* owner = nullptr,
                      const IdMap* outer = nullptr);
    ~ObjectTreeBuilder();
    ObjectTreeBuilder(const ObjectTreeBuilder&) = delete;
    ObjectTreeBuilder& operator=(const ObjectTreeBuilder&) = delete;

    std::shared_ptr<GameObject> Add(const ObjectNode& node);
    // Reads every field; on failure discards every object built and rethrows.
    void Finish();
    const IdMap& Ids() const { return ids_; }
    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }

private:
    struct Pending;

    std::shared_ptr<GameObject> Create(const ObjectNode& node);
    void Discard();

    Runtime& runtime_;
    const ObjectTree& tree_;
    Template* owner_;
    const IdMap* outer_;
    IdMap ids_;
    PathList paths_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<Pending> pending_;
    bool finished_ = false;
};

}  // namespace Kestrel::Engine
