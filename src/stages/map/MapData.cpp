/*
 * Reads the map's records and settings from JSON and answers lookups on them. Textures are stored
 * as keys while reading and loaded at the first request, and tile ids link logic records to visual
 * ones. The colour comparison and the ground layer mask used when painting the map and placing the
 * player are worked out here too.
 */
#include "stages/map/MapData.h"

#include <optional>

#include <fmt/format.h>

#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/AssetLibrary.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Stages {

using Kestrel::Engine::Color;

namespace {

using Kestrel::Engine::ReadColor;

// Loads at most once per successful load and keeps the result in the caller's member; while that
// is null, a later call tries again. An empty key loads nothing, so callers must be ready for
// null. The returned reference is to the member itself and lives no longer than its owner.
const std::shared_ptr<Kestrel::Engine::Texture2D>& Resolve(std::shared_ptr<Kestrel::Engine::Texture2D>& texture,
                                                           const std::string& key) {
    if (!texture && !key.empty()) {
        texture = Kestrel::Engine::CurrentAssets().Load<Kestrel::Engine::Texture2D>(key);
    }
    return texture;
}

}  // namespace

bool ColorsEqual(Color a, Color b) {
    const float r = a.r - b.r;
    const float g = a.g - b.g;
    const float bl = a.b - b.b;
    const float al = a.a - b.a;
    // The squared distance over all four channels must stay just under 1e-10, a distance of about
    // 0.00001. One 8-bit step is 1/255, whose square is about 0.000015, so neighbouring byte
    // colours still count as different.
    return r * r + g * g + bl * bl + al * al < 9.9999994e-11f;
}

void LogicData::FoldoutData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("x", x);
    reader("y", y);
    reader("width", width);
    reader("height", height);
}

void LogicData::SubLogicData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    ReadColor(reader, "color", color);
    reader("data", data);
}

void LogicData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("subLogicData", subLogicData);
}

void VisualData::SubVisualData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    Color value;
    ReadColor(reader, "color", value);
    // The file's float colour is kept in bytes, so differences finer than one 8-bit step are lost.
    color = Kestrel::Engine::Color32::FromColor(value);
}

void VisualData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("subVisualData", subVisualData);
}

void IconData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("tileId", tileId);
    reader("id", id);
    std::optional<std::string> key;
    reader("template", key);
    templateKey = key.value_or("");
    reader("x", data.x);
    reader("y", data.y);
}

void MapData::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("id", id);
    reader("logic", logic);
    reader("visual", visual);
    reader("icons", icons);
    std::optional<std::string> key;
    reader("logicTexture", key);
    logicTextureKey = key.value_or("");
    // Emptied before reuse, so that the logic texture's key cannot carry over to a map without a
    // visual one.
    key.reset();
    reader("visualTexture", key);
    visualTextureKey = key.value_or("");
}

// The first entry wins if an id occurs twice. The pointer leads into the record list and holds
// only while that list is unchanged.
const LogicData* MapData::FindLogic(std::string_view tileId) const {
    for (const LogicData& entry : logic) {
        if (entry.id == tileId) {
            return &entry;
        }
    }
    return nullptr;
}

bool MapData::HasVisual(std::string_view tileId) const {
    for (const VisualData& entry : visual) {
        if (entry.id == tileId) {
            return true;
        }
    }
    return false;
}

const std::shared_ptr<Kestrel::Engine::Texture2D>& MapData::LogicTexture() {
    return Resolve(logicTexture, logicTextureKey);
}

const std::shared_ptr<Kestrel::Engine::Texture2D>& MapData::VisualTexture() {
    return Resolve(visualTexture, visualTextureKey);
}

void MapSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    std::optional<std::vector<int>> size;
    reader("mapSize", size);
    // Without this entry the size keeps its previous value; with it, exactly two numbers are
    // required.
    if (size) {
        if (size->size() != 2) {
            reader.Fail("\"mapSize\" needs two numbers");
        }
        mapSize[0] = (*size)[0];
        mapSize[1] = (*size)[1];
    }
    reader("groundRatio", groundRatio);
    reader("borderWidth", borderWidth);
    ReadColor(reader, "voidColor", voidColor);
    ReadColor(reader, "borderColor", borderColor);
    std::optional<std::string> key;
    reader("logicTexture", key);
    logicTexture = key.value_or("");
    key.reset();
    reader("visualTexture", key);
    visualTexture = key.value_or("");
    reader("ground", groundLayers);
    reader("raycastDistance", raycastDistance);
}

// Layer names, when given, replace the numeric mask entirely. Names that resolve to layers 3 and 5
// give 8 | 32 = 40.
int MapSettings::GroundMask() const {
    if (groundLayers.empty()) {
        return ground;
    }
    int mask = 0;
    for (const std::string& name : groundLayers) {
        const int layer = Kestrel::Engine::LayerMask::NameToLayer(name);
        // A negative index means the name has no layer, and shifting by it would be undefined.
        // Such names add nothing, so a list without any known name gives a mask of 0.
        if (layer >= 0) {
            mask |= 1 << layer;
        }
    }
    return mask;
}

}  // namespace Cobbleton::Stages
