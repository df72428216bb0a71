/*
 * Builds a collection of shader variants from JSON and counts the keyword sets in it. Entries keep
 * the order of the file, and problems are reported through the field value concerned.
 */
#include "platform/engine/rendering/ShaderVariantCollection.h"

#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

std::shared_ptr<ShaderVariantCollection> ShaderVariantCollection::FromJson(std::string_view text,
                                                                           std::string_view source,
                                                                           std::string_view name) {
    auto collection = std::make_shared<ShaderVariantCollection>();
    collection->name_ = std::string(name);
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"shaders"});
        // Leaves the callback only: a file without "shaders" gives an empty collection that still
        // has its name.
        if (!root.Has("shaders")) {
            return;
        }
        const FieldValue shaders = root["shaders"];
        if (!shaders.IsArray()) {
            shaders.Fail("expected an array, got " + shaders.KindName());
        }
        for (std::size_t i = 0; i < shaders.Size(); ++i) {
            const FieldValue entry = shaders[i];
            entry.ExpectOnly({"shader", "variants"});
            ShaderVariants variants;
            variants.shader = entry["shader"].AsString();
            if (variants.shader.empty()) {
                entry["shader"].Fail("a shader needs a name");
            }
            // Optional: a shader listed without variants is kept and adds nothing to VariantCount.
            if (entry.Has("variants")) {
                entry["variants"].Read(variants.variants);
            }
            collection->shaders_.push_back(std::move(variants));
        }
    });
    return collection;
}

// Sums keyword sets, not keywords. An empty set is a variant too, so [[], ["_LOWQUALITY_ON"]]
// counts as 2.
int ShaderVariantCollection::VariantCount() const {
    std::size_t count = 0;
    for (const auto& shader : shaders_) {
        count += shader.variants.size();
    }
    return static_cast<int>(count);
}

}  // namespace Kestrel::Engine
