#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Vector4.h"

namespace Kestrel::Engine {

class Texture;

// A shader by name. Nothing is compiled or drawn here: a shader is its name, found for any name
// (the build's shaders are the project's), and the engine's global shader state: keywords and
// properties that every material sees, kept per runtime (GraphicsState).
class Shader {
public:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    // The same shader object for the same name, for the life of the process.
    static std::shared_ptr<Shader> Find(std::string_view name);

    // A property name's id: the same for the same name in the whole process, never 0 for a name.
    static int PropertyToID(std::string_view name);
    // The name an id was made from ("" for an unknown id).
    static const std::string& PropertyName(int id);

    // Global keywords of the current runtime.
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static void SetKeyword(std::string_view keyword, bool enabled);
    static bool IsKeywordEnabled(std::string_view keyword);

    // Global properties of the current runtime, by id or by name.
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalFloat(std::string_view name, float value) {
        SetGlobalFloat(PropertyToID(name), value);
    }
    static float GetGlobalFloat(int id);
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    static void SetGlobalInt(int id, int value) { SetGlobalFloat(id, static_cast<float>(value)); }
    static int GetGlobalInt(int id) { return static_cast<int>(GetGlobalFloat(id)); }
    static void SetGlobalVector(int id, Vector4 value);
    static void SetGlobalVector(std::string_view name, Vector4 value) {
        SetGlobalVector(PropertyToID(name), value);
    }
    static Vector4 GetGlobalVector(int id);
    static Vector4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
    static void SetGlobalColor(int id, Color value) { SetGlobalVector(id, value.ToVector4()); }
    static void SetGlobalColor(std::string_view name, Color value) {
        SetGlobalColor(PropertyToID(name), value);
    }
    static Color GetGlobalColor(int id);
    static Color GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToID(name)); }
    static void SetGlobalTexture(int id, std::shared_ptr<Texture> texture);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetGlobalTexture(PropertyToID(name), std::move(texture));
    }
    static std::shared_ptr<Texture> GetGlobalTexture(int id);
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name) {
        return GetGlobalTexture(PropertyToID(name));
    }
    static void SetGlobalMatrix(int id, const Matrix4x4& value);
    static Matrix4x4 GetGlobalMatrix(int id);

private:
    std::string name_;
};

}  // namespace Kestrel::Engine
