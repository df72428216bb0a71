/*
 * Pairs a shader with a property sheet and a keyword list, and builds such materials from JSON.
 * The getters here unpack the sheet's four-component values into colours, scales and offsets.
 * FromJson creates the material from its shader first, then fills it through the same setters that
 * callers use, choosing each property's kind from the shape of its JSON value.
 */
#include "platform/engine/rendering/Material.h"

#include <algorithm>
#include <unordered_set>

#include "platform/base/Exceptions.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/AssetLibrary.h"

namespace Kestrel::Engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    // The member is tested, not the parameter, which has already been moved from.
    if (!shader_) {
        throw ArgumentNullException("A material needs a shader");
    }
}

Color Material::GetColor(int id) const {
    // A property set as a float also reads here: 0.5 comes back as (0.5, 0, 0, 0), so its alpha is
    // 0.
    const Vector4 v = GetVector(id);
    return {v.x, v.y, v.z, v.w};
}

Vector2 Material::GetTextureScale(int id) const {
    // One vector holds both: (2, 2, 0.5, 0) means a scale of (2, 2) and an offset of (0.5, 0).
    const Vector4 st = properties_.GetTextureScaleAndOffset(id);
    return {st.x, st.y};
}

Vector2 Material::GetTextureOffset(int id) const {
    const Vector4 st = properties_.GetTextureScaleAndOffset(id);
    return {st.z, st.w};
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) {
        keywords_.emplace_back(keyword);
    }
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase(keywords_, keyword);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// The name stays too. Values and keywords that only this material had are lost, since both are
// replaced and not merged.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    properties_ = other.properties_;
    keywords_ = other.keywords_;
    renderQueue_ = other.renderQueue_;
}

std::shared_ptr<Material> Material::FromJson(std::string_view text, std::string_view source,
                                             std::string_view name) {
    // Declared outside the callback, which fills it by reference, because the constructor needs
    // the shader read from the JSON.
    std::shared_ptr<Material> material;
    ReadAssetJson(text, source, [&](const FieldValue& root) {
        root.ExpectOnly({"shader", "renderQueue", "keywords", "properties"});
        material = std::make_shared<Material>(Shader::Find(root["shader"].AsString()));
        material->SetName(std::string(name));
        if (root.Has("renderQueue")) {
            material->renderQueue_ = static_cast<int>(root["renderQueue"].AsInt(0, 5000));
        }
        if (root.Has("keywords")) {
            std::vector<std::string> keywords;
            root["keywords"].Read(keywords);
            // Each once, in order, without a search of the list per keyword.
            std::unordered_set<std::string_view> seen;
            // The set holds views into the keywords vector, so that vector must not change during
            // the loop. A list of A, B, A gives A, B.
            for (const auto& keyword : keywords) {
                if (seen.insert(keyword).second) {
                    material->keywords_.push_back(keyword);
                }
            }
        }
        if (!root.Has("properties")) {
            return;
        }
        root["properties"].ForEachMember([&](std::string_view key, const FieldValue& value) {
            const int id = Shader::PropertyToID(key);
            if (value.IsNumber()) {
                material->SetFloat(id, value.AsFloat());
            } else if (value.IsArray()) {
                // Checked before the copy, as v has room for just four numbers. An array of [1, 2]
                // becomes (1, 2, 0, 0).
                if (value.Size() < 2 || value.Size() > 4) {
                    value.Fail("a vector has two to four numbers");
                }
                float v[4] = {0, 0, 0, 0};
                for (std::size_t i = 0; i < value.Size(); ++i) {
                    v[i] = value[i].AsFloat();
                }
                material->SetVector(id, {v[0], v[1], v[2], v[3]});
            } else if (value.IsObject()) {
                value.ExpectOnly({"texture", "scale", "offset"});
                std::shared_ptr<Texture2D> texture;
                if (value.Has("texture")) {
                    value["texture"].Read(texture);
                }
                // Set even when no texture is named, so the property exists as a texture with its
                // scale and offset.
                material->SetTexture(id, texture);
                // A missing scale must be 1, not the zero used for a missing offset.
                Vector2 scale{1, 1};
                Vector2 offset;
                if (value.Has("scale")) {
                    value["scale"].Read(scale);
                }
                if (value.Has("offset")) {
                    value["offset"].Read(offset);
                }
                material->SetTextureScale(id, scale);
                material->SetTextureOffset(id, offset);
            } else {
                value.Fail("expected a number, a vector or a texture, got " + value.KindName());
            }
        });
    });
    return material;
}

}  // namespace Kestrel::Engine
