#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/BaseDataModel.h"
#include "app/models/BaseSettings.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/TagsAndLayers.h"
#include "platform/json/JsonFwd.h"

namespace Kestrel::Engine {
class Texture2D;
}

namespace Cobbleton::Stages {

struct MapConstants {
    static constexpr std::string_view LogicTexture = "MAP_Logic";
    static constexpr std::string_view VisualTexture = "MAP_Visual";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view TempMapId = "Desert";
};

// The engine's colour comparison: the squared distance of the four channels below 1e-10.
bool ColorsEqual(Kestrel::Engine::Color a, Kestrel::Engine::Color b);

// Where one tile's parts lie in the logic texture.
struct LogicData {
    struct FoldoutData {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    // One ground part of the tile: its object's name, its colour and its rectangle in map pixels.
    struct SubLogicData {
        std::string id;
        Kestrel::Engine::Color color;
        FoldoutData data;

        const std::string& Id() const { return id; }
        Kestrel::Engine::Color Color() const { return color; }
        int X() const { return data.x; }
        int Y() const { return data.y; }
        int Width() const { return data.width; }
        int Height() const { return data.height; }
        void SetPosition(int x, int y) {
            data.x = x;
            data.y = y;
        }
        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    std::string id;
    std::vector<SubLogicData> subLogicData;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// How a tile looks on the map; at run time only the id matters.
struct VisualData {
    struct SubVisualData {
        std::string id;
        Kestrel::Engine::Color32 color;
        void ReadJson(const Kestrel::Json::Reader& reader);
    };

    std::string id;
    std::vector<SubVisualData> subVisualData;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// An icon on the map at a pixel, belonging to a tile.
class IconData {
public:
    struct FoldoutData {
        int x = 0;
        int y = 0;
    };

    IconData() = default;
    IconData(std::string tileId, std::string id, Kestrel::Engine::Ref<Kestrel::Engine::GameObject> iconTemplate,
             int x, int y)
        : tileId(std::move(tileId)), id(std::move(id)), iconTemplate(iconTemplate), data{x, y} {}

    const std::string& TileId() const { return tileId; }
    const std::string& Id() const { return id; }
    int X() const { return data.x; }
    int Y() const { return data.y; }
    Kestrel::Engine::GameObject* Template() const { return iconTemplate.Get(); }
    // The icon template's content key, as the data file names it.
    const std::string& TemplateKey() const { return templateKey; }

    void ReadJson(const Kestrel::Json::Reader& reader);

private:
    std::string tileId;
    std::string id;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> iconTemplate;
    std::string templateKey;
    FoldoutData data;
};

// One stage's map ("MAP_<stage>"): the two textures of one size and the tables tying them to tiles.
// Textures are named by content key and loaded the first time they are asked for.
class MapData final : public App::BaseDataModel {
public:
    // "id", "logic", "visual", "icons", "logicTexture" and "visualTexture" (texture keys).
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    // The first entry with the tile id, or null.
    const LogicData* FindLogic(std::string_view tileId) const;
    bool HasVisual(std::string_view tileId) const;

    const std::shared_ptr<Kestrel::Engine::Texture2D>& LogicTexture();
    const std::shared_ptr<Kestrel::Engine::Texture2D>& VisualTexture();

    std::string id;
    std::vector<LogicData> logic;
    std::vector<VisualData> visual;
    std::vector<IconData> icons;
    std::shared_ptr<Kestrel::Engine::Texture2D> logicTexture;
    std::shared_ptr<Kestrel::Engine::Texture2D> visualTexture;
    std::string logicTextureKey;
    std::string visualTextureKey;
};

// How maps are drawn and how world positions become map pixels.
class MapSettings final : public App::BaseSettings {
public:
    // "mapSize" [w, h], "groundRatio", "borderWidth", "voidColor", "borderColor" ([r, g, b, a]),
    // "logicTexture", "visualTexture" (keys), "ground" (layer names), "raycastDistance".
    void ReadJson(const Kestrel::Json::Reader& reader) override;
    // The ground layers: the named ones when the file names any, else `ground`.
    int GroundMask() const;

    int mapSize[2] = {0, 0};
    float groundRatio = 1;
    int borderWidth = 0;
    Kestrel::Engine::Color voidColor = Kestrel::Engine::Color::Clear();
    Kestrel::Engine::Color borderColor = Kestrel::Engine::Color::Black();
    std::string logicTexture;
    std::string visualTexture;
    Kestrel::Engine::LayerMask ground;
    std::vector<std::string> groundLayers;
    float raycastDistance = 2;
};

// The current map's data; valid once data is set.
class MapDataContainer {
public:
    const std::shared_ptr<MapData>& Data() const { return data; }
    bool IsValid() const { return isValid; }
    void SetLocationId(std::shared_ptr<MapData> mapData) {
        data = std::move(mapData);
        isValid = data != nullptr;
    }

private:
    std::shared_ptr<MapData> data;
    bool isValid = false;
};

}  // namespace Cobbleton::Stages
