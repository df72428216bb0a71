#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/rendering/PropertySheet.h"
#include "platform/engine/rendering/Shader.h"

namespace Kestrel::Engine {

// A shader with property values and keywords. Materials are shared by the renderers that use them;
// a renderer's Material() gives it a copy of its own (Material(const Material&) copies everything).
// Properties by id (Shader::PropertyToID) or by name; a property that was never set reads as 0.
class Material {
public:
    static constexpr std::string_view AssetFolder = "materials";
    // The colour and texture the engine's shortcuts use.
    static constexpr std::string_view ColorProperty = "_Color";
    static constexpr std::string_view MainTextureProperty = "_MainTex";

    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& source) = default;
    Material& operator=(const Material&) = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    bool HasProperty(int id) const { return properties_.Has(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    void SetFloat(int id, float value) { properties_.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    float GetFloat(int id) const { return properties_.GetFloat(id); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    void SetVector(int id, Vector4 value) { properties_.SetVector(id, value); }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    Vector4 GetVector(int id) const { return properties_.GetVector(id); }
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetColor(int id, Color value) { SetVector(id, value.ToVector4()); }
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetTexture(int id, std::shared_ptr<Texture> texture) {
        properties_.SetTexture(id, std::move(texture));
    }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    std::shared_ptr<Texture> GetTexture(int id) const { return properties_.GetTexture(id); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    void SetTextureScale(int id, Vector2 scale) { properties_.SetTextureScale(id, scale.x, scale.y); }
    void SetTextureScale(std::string_view name, Vector2 scale) {
        SetTextureScale(Shader::PropertyToID(name), scale);
    }
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureScale(std::string_view name) const {
        return GetTextureScale(Shader::PropertyToID(name));
    }
    void SetTextureOffset(int id, Vector2 offset) { properties_.SetTextureOffset(id, offset.x, offset.y); }
    void SetTextureOffset(std::string_view name, Vector2 offset) {
        SetTextureOffset(Shader::PropertyToID(name), offset);
    }
    Vector2 GetTextureOffset(int id) const;
    Vector2 GetTextureOffset(std::string_view name) const {
        return GetTextureOffset(Shader::PropertyToID(name));
    }
    void SetMatrix(int id, const Matrix4x4& value) { properties_.SetMatrix(id, value); }
    Matrix4x4 GetMatrix(int id) const { return properties_.GetMatrix(id); }

    // "_Color" and "_MainTex".
    Color GetMainColor() const { return GetColor(ColorProperty); }
    void SetMainColor(Color color) { SetColor(ColorProperty, color); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& ShaderKeywords() const { return keywords_; }

    // Takes the other material's property values and keywords (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);
    const PropertySheet& Properties() const { return properties_; }

    // {"shader": "Universal Render Pipeline/Lit", "renderQueue": 2000, "keywords": ["_EMISSION"],
    //  "properties": {"_Smoothness": 0.5, "_BaseColor": [1, 1, 1, 1],
    //                 "_BaseMap": {"texture": "Ground", "scale": [1, 1], "offset": [0, 0]}}}
    // A number is a float, an array of two to four numbers a vector (missing components 0), an
    // object a texture property (the texture a key of the pack's textures, optional).
    static std::shared_ptr<Material> FromJson(std::string_view text, std::string_view source,
                                              std::string_view name);

private:
    std::string name_;
    std::shared_ptr<Shader> shader_;
    int renderQueue_ = 2000;
    PropertySheet properties_;
    std::vector<std::string> keywords_;
};

}  // namespace Kestrel::Engine
