#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "stages/map/MapData.h"

namespace Kestrel::Engine {
class Texture2D;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Stages {

// The pixels of a texture in one colour, row by row from y = 0, each row by x from 0.
class LogicTextureColorFinder {
public:
    static void FindPixelIndices(const std::vector<Kestrel::Engine::Color>& pixels, int width,
                                 Kestrel::Engine::Color color, std::vector<std::pair<int, int>>& found);
};

// Paints the map of the opened tiles: the border, then each opened tile's parts in their visual colours
// over exactly the pixels their colours cover in the logic texture; the rest is void.
class RuntimeMapCreator {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<MapSettings>, std::shared_ptr<MapDataContainer>>;
    RuntimeMapCreator(std::shared_ptr<MapSettings> settings, std::shared_ptr<MapDataContainer> container);

    // A new texture; throws naming a tile without logic data, a part colour the logic texture lacks,
    // or missing map data or textures.
    std::shared_ptr<Kestrel::Engine::Texture2D> CreateTexture(const std::vector<std::string>& openedTiles);

private:
    std::shared_ptr<MapSettings> settings;
    std::shared_ptr<MapDataContainer> container;
    // Reused between builds.
    std::vector<Kestrel::Engine::Color> logicPixels;
    std::vector<Kestrel::Engine::Color> visualPixels;
    std::vector<Kestrel::Engine::Color> result;
    std::vector<std::pair<int, int>> found;
    // The open parts to paint, in tile and part order, and the first pixel of each colour.
    struct OpenPart {
        const LogicData::SubLogicData* part = nullptr;
        const std::string* tileId = nullptr;
        std::size_t first = 0;
        bool seen = false;
    };
    std::vector<OpenPart> openParts;
    std::vector<std::size_t> matched;
    // 8-bit maps are painted in their stored bytes, without a conversion each way.
    std::vector<Kestrel::Engine::Color32> logicPixels32;
    std::vector<Kestrel::Engine::Color32> visualPixels32;
    std::vector<Kestrel::Engine::Color32> result32;
    template <class Pixel>
    void Paint(const std::vector<Pixel>& logic, const std::vector<Pixel>& visual, std::vector<Pixel>& painted,
               Pixel border, Pixel empty);
};

// A world position to a map pixel, through the ground part under it.
class TexturePositionConverter {
public:
    TexturePositionConverter(const MapSettings& settings, const MapData& data) : settings(settings), data(data) {}

    // Throws ArgumentException ("тайл не найден") with no ground below, and KeyNotFoundException for a
    // part outside any tile, a tile without logic data or a part missing from its tile's logic.
    std::pair<int, int> Convert(Kestrel::Engine::Vector3 position) const;

    // One axis: v in a part of s pixels, centred, clamped into 0..s - 1.
    static float ConvertAxis(float value, float size);

private:
    const MapSettings& settings;
    const MapData& data;
};

// The player's icon: the "Player" icon at the player unit's pixel.
class PlayerIconDataCreator {
public:
    using Dependencies =
        Kestrel::Di::Inject<std::shared_ptr<MapSettings>, std::shared_ptr<MapDataContainer>,
                            std::shared_ptr<Ecs::ICobbleWorld>, Kestrel::Engine::Ref<Kestrel::Engine::GameObject>>;
    PlayerIconDataCreator(std::shared_ptr<MapSettings> settings, std::shared_ptr<MapDataContainer> container,
                          std::shared_ptr<Ecs::ICobbleWorld> world,
                          Kestrel::Engine::Ref<Kestrel::Engine::GameObject> playerIcon);

    // Throws InvalidOperationException without map data or a player unit.
    IconData Create() const;

private:
    std::shared_ptr<MapSettings> settings;
    std::shared_ptr<MapDataContainer> container;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> playerIcon;
};

// Map-authoring tools; the running game never calls them.
class TextureCutter {
public:
    explicit TextureCutter(const MapSettings& settings) : settings(settings) {}
    // The content (every pixel not void) with a one-pixel frame around it.
    std::shared_ptr<Kestrel::Engine::Texture2D> CreateTexture(const Kestrel::Engine::Texture2D& source) const;

private:
    const MapSettings& settings;
};

class TextureMerger {
public:
    // Copies every pixel of `second` that is not void into `first`; returns `first`.
    static Kestrel::Engine::Texture2D& Merge(const MapSettings& settings, Kestrel::Engine::Texture2D& first,
                                             const Kestrel::Engine::Texture2D& second);
};

class UniqueColorMaker {
public:
    explicit UniqueColorMaker(std::vector<Kestrel::Engine::Color32> forbidden = {})
        : forbidden(std::move(forbidden)) {}
    // An opaque colour not handed out before (the forbidden ones are kept but not consulted).
    Kestrel::Engine::Color32 GetUniqueColor();
    void Clear() {
        used.clear();
        forbidden.clear();
    }

private:
    std::vector<Kestrel::Engine::Color32> forbidden;
    std::vector<Kestrel::Engine::Color32> used;
};

}  // namespace Cobbleton::Stages
