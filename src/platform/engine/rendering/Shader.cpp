/*
 * Finds shaders by name, numbers property names and passes global keywords and properties on to
 * the graphics state. Shaders and property ids live in function statics and so last for the whole
 * process, while keyword and property values belong to the current runtime. An id therefore stays
 * usable when the runtime changes, but the value stored under it does not follow.
 */
#include "platform/engine/rendering/Shader.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "platform/engine/app/Runtime.h"
#include "platform/engine/rendering/GraphicsState.h"
#include "platform/engine/rendering/Texture.h"

namespace Kestrel::Engine {

namespace {

struct PropertyIds {
    std::unordered_map<std::string, int> byName;
    // Slot 0 is taken by the empty string, so real ids start at 1 and PropertyName has something
    // to return for an unknown id.
    std::vector<std::string> names{""};
};

PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

// Looked up on each call and not kept in a static as the ids are, because the current runtime may
// be another one next time.
PropertySheet& Globals() {
    return Runtime::Current().GetGraphics().Globals();
}

}  // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    // The transparent comparator lets a string_view be looked up without building a string first.
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    const auto at = shaders.find(name);
    if (at != shaders.end()) {
        return at->second;
    }
    auto shader = std::make_shared<Shader>(std::string(name));
    shaders.emplace(std::string(name), shader);
    return shader;
}

int Shader::PropertyToID(std::string_view name) {
    auto& ids = Ids();
    const auto at = ids.byName.find(std::string(name));
    if (at != ids.byName.end()) {
        return at->second;
    }
    // The id is the index the name is about to take, so it must be read before the append: the
    // first name gets 1, the next 2.
    const int id = static_cast<int>(ids.names.size());
    ids.names.emplace_back(name);
    ids.byName.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    const auto& ids = Ids();
    // Zero, negative and not yet assigned ids all fall back to slot 0.
    return id > 0 && id < static_cast<int>(ids.names.size()) ? ids.names[static_cast<std::size_t>(id)]
                                                             : ids.names[0];
}

void Shader::EnableKeyword(std::string_view keyword) {
    Runtime::Current().GetGraphics().SetKeyword(keyword, true);
}
void Shader::DisableKeyword(std::string_view keyword) {
    Runtime::Current().GetGraphics().SetKeyword(keyword, false);
}
void Shader::SetKeyword(std::string_view keyword, bool enabled) {
    Runtime::Current().GetGraphics().SetKeyword(keyword, enabled);
}
bool Shader::IsKeywordEnabled(std::string_view keyword) {
    return Runtime::Current().GetGraphics().IsKeywordEnabled(keyword);
}

void Shader::SetGlobalFloat(int id, float value) {
    Globals().SetFloat(id, value);
}
float Shader::GetGlobalFloat(int id) {
    return Globals().GetFloat(id);
}
void Shader::SetGlobalVector(int id, Vector4 value) {
    Globals().SetVector(id, value);
}
Vector4 Shader::GetGlobalVector(int id) {
    return Globals().GetVector(id);
}
Color Shader::GetGlobalColor(int id) {
    // Colours have no storage of their own: SetGlobalColor writes a vector, and x, y, z, w are
    // read back here in the colour's component order.
    const Vector4 v = Globals().GetVector(id);
    return {v.x, v.y, v.z, v.w};
}
void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture> texture) {
    Globals().SetTexture(id, std::move(texture));
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(int id) {
    return Globals().GetTexture(id);
}
void Shader::SetGlobalMatrix(int id, const Matrix4x4& value) {
    Globals().SetMatrix(id, value);
}
Matrix4x4 Shader::GetGlobalMatrix(int id) {
    return Globals().GetMatrix(id);
}

}  // namespace Kestrel::Engine
