/*
 * Keeps the loaded templates by key and builds each from JSON text. Load reads the content file on
 * a miss and passes its text to LoadFromText, which parses it, builds the prototype and registers
 * it before its fields are resolved. Unload discards the prototype's objects before dropping the
 * entry, and Clear and the destructor go through it.
 */
#include "platform/engine/scenes/TemplateLibrary.h"

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Lifecycle.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/ContentFiles.h"
#include "platform/engine/scenes/ObjectTree.h"
#include "platform/engine/scenes/ObjectTreeBuilder.h"
#include "platform/engine/scenes/Template.h"

namespace Kestrel::Engine {

TemplateLibrary::TemplateLibrary(Runtime& runtime) : runtime_(runtime) {}

// Unloading uses the runtime's lifecycle, so that must still be alive when the library is
// destroyed.
TemplateLibrary::~TemplateLibrary() {
    Clear();
}

Template& TemplateLibrary::Load(std::string_view key) {
    if (Template* loaded = Find(key)) {
        return *loaded;
    }
    auto file = ReadContentFile(runtime_.Options().contentDir, "templates", key);
    if (!file) {
        throw KeyNotFoundException(
            fmt::format("No template \"{}\" (templates/{}.json) in the content pack", key, key));
    }
    return LoadFromText(std::string(key), file->text, file->displayName);
}

Template& TemplateLibrary::LoadFromText(std::string key, std::string_view text, std::string sourceName) {
    // Load has already looked, but callers with their own text arrive here directly.
    if (Template* loaded = Find(key)) {
        return *loaded;
    }
    auto tree = ObjectTree::Parse(text, std::move(sourceName), ObjectTree::Kind::Template,
                                  runtime_.GetTagsAndLayers(), ComponentRegistry::Global());
    std::unique_ptr<Template> added(new Template(key, tree));
    // Stays valid when the unique_ptr is moved into the map, since only the pointer moves and not
    // the template.
    Template& result = *added;
    ObjectTreeBuilder builder(runtime_, *tree, &result);
    result.root_ = builder.Add(tree->roots.front());
    // Registered before its fields are read, so that the template may refer to itself.
    templates_.emplace(key, std::move(added));
    try {
        builder.Finish();
    } catch (...) {
        // This destroys the template, so result must not be used afterwards. A later load of the
        // key starts from nothing.
        templates_.erase(key);
        throw;
    }
    // Place passes these ids to the builder of every copy made from this template.
    result.ids_ = builder.Ids();
    return result;
}

Template* TemplateLibrary::Find(std::string_view key) const {
    const auto at = templates_.find(std::string(key));
    return at != templates_.end() ? at->second.get() : nullptr;
}

void TemplateLibrary::Unload(std::string_view key) {
    const auto at = templates_.find(std::string(key));
    if (at == templates_.end()) {
        return;
    }
    if (at->second->root_) {
        runtime_.GetLifecycle().Discard(*at->second->root_);
    }
    templates_.erase(at);
}

void TemplateLibrary::Clear() {
    while (!templates_.empty()) {
        // The view points into the entry that Unload erases; that is fine because the erase is its
        // last step. The first entry is fetched anew each round, as the erase invalidates its
        // iterator.
        Unload(templates_.begin()->first);
    }
}

}  // namespace Kestrel::Engine
