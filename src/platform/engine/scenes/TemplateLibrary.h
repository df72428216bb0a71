#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Kestrel::Engine {

class Runtime;
class Template;

// The runtime's loaded templates by content key: templates/<key>.json of the content pack, or text
// handed over by the content system. A template stays loaded until unloaded or the runtime ends.
class TemplateLibrary {
public:
    explicit TemplateLibrary(Runtime& runtime);
    ~TemplateLibrary();

    // Loads the template the first time. A key with no file throws KeyNotFoundException; a bad file
    // throws FormatException naming the file, the object and the field.
    Template& Load(std::string_view key);
    // Builds a template from text (the content system's bundles); replaces nothing already loaded
    // under the key: it returns the loaded one.
    Template& LoadFromText(std::string key, std::string_view text, std::string sourceName);
    Template* Find(std::string_view key) const;
    // Objects built from the template keep working; references to its prototype become destroyed.
    void Unload(std::string_view key);
    void Clear();
    std::size_t Count() const { return templates_.size(); }

private:
    Runtime& runtime_;
    std::unordered_map<std::string, std::unique_ptr<Template>> templates_;
};

}  // namespace Kestrel::Engine
