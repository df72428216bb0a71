#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/math/Vector4.h"

namespace Kestrel::Engine {

class Texture;

// Shader property values by property id (Shader::PropertyToID): floats and ints (kept as floats, as
// the engine does), vectors and colours (one four-component slot), textures with their scale and
// offset, and matrices. A value read that was never set is 0 / zero / none.
class PropertySheet {
public:
    enum class Kind : unsigned char { Float, Vector, Texture, Matrix };
    struct Entry {
        int id = 0;
        Kind kind = Kind::Float;
        Vector4 value;  // x for floats; the vector; (scale.x, scale.y, offset.x, offset.y) for textures
        std::shared_ptr<Texture> texture;
        Matrix4x4 matrix;
    };

    void SetFloat(int id, float value) { Slot(id, Kind::Float).value.x = value; }
    float GetFloat(int id) const;
    void SetVector(int id, Vector4 value) { Slot(id, Kind::Vector).value = value; }
    Vector4 GetVector(int id) const;
    void SetTexture(int id, std::shared_ptr<Texture> texture) {
        Slot(id, Kind::Texture).texture = std::move(texture);
    }
    const std::shared_ptr<Texture>& GetTexture(int id) const;
    void SetTextureScale(int id, float x, float y);
    void SetTextureOffset(int id, float x, float y);
    Vector4 GetTextureScaleAndOffset(int id) const;
    void SetMatrix(int id, const Matrix4x4& value) { Slot(id, Kind::Matrix).matrix = value; }
    Matrix4x4 GetMatrix(int id) const;

    bool Has(int id) const { return Find(id) != nullptr; }
    bool Has(int id, Kind kind) const {
        const Entry* entry = Find(id);
        return entry != nullptr && entry->kind == kind;
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

private:
    Entry& Slot(int id, Kind kind);
    const Entry* Find(int id) const;

    std::vector<Entry> entries_;
    // Positions in entries_ by id: a material file may set many properties.
    std::unordered_map<int, std::size_t> index_;
};

}  // namespace Kestrel::Engine
