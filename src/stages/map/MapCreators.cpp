/*
 * Draws the stage map and finds the player's pixel on it. The logic texture marks the area of each
 * tile part by colour, and a visual texture of the same size holds the colours to show. Painting
 * matches logic pixels to opened parts and copies visual colours; placing the player casts a ray
 * to the ground part below and converts the spot inside it to a pixel. Both read the current map
 * from a container at each call, so a map must be set there first. The cutter, merger and colour
 * maker do not use that container.
 */
#include "stages/map/MapCreators.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/base/Exceptions.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/rendering/Texture.h"
#include "stages/tiles/TileView.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Stages {

using Kestrel::Engine::Color;
using Kestrel::Engine::Texture2D;

// Splits each flat index into column and row: with a width of 4, index 6 becomes (2, 1). The width
// is the divisor, so it must be above zero. Earlier contents of the output list are dropped.
void LogicTextureColorFinder::FindPixelIndices(const std::vector<Color>& pixels, int width, Color color,
                                               std::vector<std::pair<int, int>>& found) {
    found.clear();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (ColorsEqual(pixels[i], color)) {
            found.emplace_back(static_cast<int>(i % static_cast<std::size_t>(width)),
                               static_cast<int>(i / static_cast<std::size_t>(width)));
        }
    }
}

RuntimeMapCreator::RuntimeMapCreator(std::shared_ptr<MapSettings> settings, std::shared_ptr<MapDataContainer> container)
    : settings(std::move(settings)), container(std::move(container)) {}

// Collects the parts of the opened tiles, paints them into a buffer, and fills the texture only
// after every part was found. A throw at any step hands out no half-painted texture. The buffers
// and part lists are members, so calls on one instance must not overlap.
std::shared_ptr<Texture2D> RuntimeMapCreator::CreateTexture(const std::vector<std::string>& openedTiles) {
    const std::shared_ptr<MapData> data = container ? container->Data() : nullptr;
    if (!data) {
        throw Kestrel::InvalidOperationException("The map has no data to paint");
    }
    const std::shared_ptr<Texture2D> logic = data->LogicTexture();
    if (!logic) {
        throw Kestrel::InvalidOperationException(fmt::format("The map \"{}\" has no logic texture", data->Name()));
    }
    const int width = logic->Width();
    const int height = logic->Height();
    auto texture = std::make_shared<Texture2D>(width, height, logic->Format(), false);
    // Point filtering keeps the edges between flat colours hard when the map is drawn at another
    // size.
    texture->SetFilterMode(Kestrel::Engine::FilterMode::Point);

    const auto format = logic->Format();
    // Half and float formats can hold values that bytes would round, so only those two go through
    // the float colour buffers.
    const bool bytes = format != Kestrel::Engine::TextureFormat::RGBAHalf && format != Kestrel::Engine::TextureFormat::RGBAFloat;
    bool visualRead = false;
    openParts.clear();
    for (const std::string& tileId : openedTiles) {
        const LogicData* tile = data->FindLogic(tileId);
        if (tile == nullptr) {
            throw Kestrel::KeyNotFoundException(
                fmt::format("The map \"{}\" has no logic data for the tile \"{}\"", data->Name(), tileId));
        }
        // This comes after the logic lookup on purpose: a tile without visual data is left
        // unpainted, but an unknown tile id still throws.
        if (!data->HasVisual(tileId)) {
            continue;
        }
        // Read once, at the first tile that needs it. A map whose opened tiles have no visual data
        // can therefore be painted without a visual texture.
        if (!visualRead) {
            const std::shared_ptr<Texture2D> visual = data->VisualTexture();
            // Painting uses one index for both textures, which only works when their sizes are
            // equal.
            if (!visual || visual->Width() != width || visual->Height() != height) {
                throw Kestrel::InvalidOperationException(
                    fmt::format("The map \"{}\" needs a visual texture of the logic texture's size", data->Name()));
            }
            if (bytes) {
                visualPixels32 = visual->GetPixels32();
            } else {
                visualPixels = visual->GetPixels();
            }
            visualRead = true;
        }
        for (const LogicData::SubLogicData& part : tile->subLogicData) {
            // The entry points into the map data and into the caller's tile list, so it may be
            // used only during this call; the next call clears the list before filling it.
            openParts.push_back(OpenPart{&part, &tileId});
        }
    }
    if (bytes) {
        logicPixels32 = logic->GetPixels32();
        result32.resize(logicPixels32.size());
        Paint(logicPixels32, visualPixels32, result32, Kestrel::Engine::Color32::FromColor(settings->borderColor),
              Kestrel::Engine::Color32::FromColor(settings->voidColor));
    } else {
        logicPixels = logic->GetPixels();
        result.resize(logicPixels.size());
        Paint(logicPixels, visualPixels, result, settings->borderColor, settings->voidColor);
    }
    // Painting marks a part as seen at the first logic pixel of its colour. A part still unseen
    // covers no pixel at all, so the map's data and its logic texture disagree.
    for (const OpenPart& open : openParts) {
        if (!open.seen) {
            throw Kestrel::KeyNotFoundException(fmt::format(
                "The colour of the part \"{}\" of the tile \"{}\" is not in the logic texture of the map \"{}\"",
                open.part->Id(), *open.tileId, data->Name()));
        }
    }
    if (bytes) {
        texture->SetPixels32(result32);
    } else {
        texture->SetPixels(result);
    }
    texture->Apply();
    return texture;
}

namespace {

// These overloads let one Paint template serve both float and 8-bit pixels.
Color AsColor(Color pixel) { return pixel; }
Color AsColor(Kestrel::Engine::Color32 pixel) { return pixel.ToColor(); }
// Exact, unlike ColorsEqual: it only detects a repeat of the previous pixel, whose result can then
// be reused without any tolerance adding up along a run.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool Same(Kestrel::Engine::Color32 a, Kestrel::Engine::Color32 b) { return a == b; }

}  // namespace

// The border and void first, then one pass over the logic pixels for every open part at once; a map
// is runs of one colour, so a pixel equal to the one before it matches what that one matched.
template <class Pixel>
void RuntimeMapCreator::Paint(const std::vector<Pixel>& logic, const std::vector<Pixel>& visual,
                              std::vector<Pixel>& painted, Pixel border, Pixel empty) {
    // Matching is done on float colours for both pixel types; the border argument is the same
    // setting in the type that gets written.
    const Color borderColour = settings->borderColor;
    for (std::size_t i = 0; i < logic.size(); ++i) {
        painted[i] = i > 0 && Same(logic[i], logic[i - 1]) ? painted[i - 1]
                     : ColorsEqual(AsColor(logic[i]), borderColour) ? border
                                                                    : empty;
    }
    matched.clear();
    // Open parts exist only if the visual pixels were read during this build. Without any, the
    // pass is skipped, because the visual buffer may be empty or left from an earlier map.
    for (std::size_t i = 0; !openParts.empty() && i < logic.size(); ++i) {
        if (i == 0 || !Same(logic[i], logic[i - 1])) {
            matched.clear();
            const Color pixel = AsColor(logic[i]);
            for (std::size_t p = 0; p < openParts.size(); ++p) {
                if (ColorsEqual(pixel, openParts[p].part->Color())) {
                    matched.push_back(p);
                }
            }
        }
        // For logic pixels A A B A and parts coloured A and B, the match list is rebuilt at
        // indices 0, 2 and 3. The first pixel of A is 0, so index 3 also gets the visual colour at
        // 0, although it starts a new run.
        for (const std::size_t p : matched) {
            OpenPart& open = openParts[p];
            if (!open.seen) {
                open.seen = true;
                open.first = i;
            }
            // Parts listed later paint over earlier ones, each in the visual colour of its first pixel.
            painted[i] = visual[open.first];
        }
    }
}


// The value counts from the part's centre, so half the size is added to count from its edge. With
// size 10, 0 gives 5, -5 gives 0, and both 5 and 20 give 9, because the result is capped at the
// part's last pixel.
float TexturePositionConverter::ConvertAxis(float value, float size) {
    const float t = size == 0 ? 0 : std::clamp((value + size / 2) / size, 0.0f, 1.0f);
    // A part without width stays at its own pixel.
    return std::max(0.0f, std::min(t * size, size - 1));
}

// The ray finds a collider, whose parent object's name is the part id; the TileView on or above
// that parent gives the tile id. The two ids select the part's rectangle in the logic data, and
// the position inside the part becomes an offset in that rectangle.
std::pair<int, int> TexturePositionConverter::Convert(Kestrel::Engine::Vector3 position) const {
    Kestrel::Engine::RaycastHit hit;
    // Starting one unit higher lets a position exactly on the ground, or slightly below it, still
    // hit the surface. The ray's length counts from that raised start.
    if (!Kestrel::Engine::Physics::Raycast(position + Kestrel::Engine::Vector3{0, 1, 0},
                                           Kestrel::Engine::Vector3{0, -1, 0}, hit, settings.raycastDistance,
                                           settings.GroundMask())) {
        throw Kestrel::ArgumentException(
            fmt::format("тайл не найден: no ground under ({}, {}, {})", position.x, position.y, position.z));
    }
    Kestrel::Engine::Transform* collider = hit.GetTransform();
    Kestrel::Engine::Transform* part = collider != nullptr ? collider->Parent() : nullptr;
    if (part == nullptr) {
        throw Kestrel::KeyNotFoundException("The ground collider under the player has no part above it");
    }
    const std::string& partId = part->GetGameObject().Name();
    const TileView* tile = part->GetGameObject().GetComponentInParent<TileView>(true);
    if (tile == nullptr) {
        throw Kestrel::KeyNotFoundException(fmt::format("The ground part \"{}\" is in no tile", partId));
    }
    const LogicData* logic = data.FindLogic(tile->Id());
    if (logic == nullptr) {
        throw Kestrel::KeyNotFoundException(
            fmt::format("The map \"{}\" has no logic data for the tile \"{}\"", data.Name(), tile->Id()));
    }
    const LogicData::SubLogicData* sub = nullptr;
    for (const auto& candidate : logic->subLogicData) {
        if (candidate.Id() == partId) {
            sub = &candidate;
            break;
        }
    }
    if (sub == nullptr) {
        throw Kestrel::KeyNotFoundException(
            fmt::format("The tile \"{}\" of the map \"{}\" has no part \"{}\"", tile->Id(), data.Name(), partId));
    }
    // The point is taken relative to the part, then turned by the part's rotation so that a
    // rotated part does not rotate the offset on the map. The ratio then scales world units to
    // pixels.
    Kestrel::Engine::Vector3 local = part->InverseTransformPoint(position);
    local = part->Rotation() * local;
    local = local * settings.groundRatio;
    const float x = ConvertAxis(local.x, static_cast<float>(sub->Width()));
    const float z = ConvertAxis(local.z, static_cast<float>(sub->Height()));
    // World z becomes the map's y. With ratio 2, an offset of 1.5 is 3 pixels; in a part 10 wide
    // that is pixel 8, and with the part at x 20 and a border of 1 the result is 29. The cast
    // drops any fraction.
    return {static_cast<int>(x + static_cast<float>(sub->X() + settings.borderWidth)),
            static_cast<int>(z + static_cast<float>(sub->Y() + settings.borderWidth))};
}

PlayerIconDataCreator::PlayerIconDataCreator(std::shared_ptr<MapSettings> settings,
                                             std::shared_ptr<MapDataContainer> container,
                                             std::shared_ptr<Ecs::ICobbleWorld> world,
                                             Kestrel::Engine::Ref<Kestrel::Engine::GameObject> playerIcon)
    : settings(std::move(settings)), container(std::move(container)), world(std::move(world)), playerIcon(playerIcon) {}

IconData PlayerIconDataCreator::Create() const {
    const std::shared_ptr<MapData> data = container ? container->Data() : nullptr;
    if (!data) {
        throw Kestrel::InvalidOperationException("The map has no data to place the player on");
    }
    // A missing world and a missing player transform both end as null here and give the same
    // exception.
    Kestrel::Engine::Transform* player = world ? world->GetPlayerTransform().Get() : nullptr;
    if (player == nullptr) {
        throw Kestrel::InvalidOperationException("No player unit to place on the map");
    }
    // The converter stores only references, so it is built for this one call, while the local
    // pointer keeps the map data alive.
    const auto [x, y] = TexturePositionConverter(*settings, *data).Convert(player->Position());
    return IconData(std::string(), std::string(MapConstants::Player), playerIcon, x, y);
}

std::shared_ptr<Texture2D> TextureCutter::CreateTexture(const Texture2D& source) const {
    // The bounds start inverted, so the first pixel that is not void sets all four. If the right
    // bound is still negative after the scan, no such pixel exists.
    int left = source.Width();
    int bottom = source.Height();
    int right = -1;
    int top = -1;
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            if (!ColorsEqual(source.GetPixel(x, y), settings.voidColor)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
        }
    }
    if (right < 0) {
        throw Kestrel::ArgumentException(fmt::format("The texture \"{}\" has nothing but void", source.Name()));
    }
    // Both bounds are inclusive, which adds one, and the frame adds two: content from x = 4 to 6
    // is 3 pixels wide and gives a texture of width 5. The copy below is shifted by one to leave
    // the frame free.
    auto texture = std::make_shared<Texture2D>(right - left + 3, top - bottom + 3,
                                               Kestrel::Engine::TextureFormat::RGBA32, false);
    // The frame stays void: the source is read only inside its content box.
    for (int y = 0; y < texture->Height(); ++y) {
        for (int x = 0; x < texture->Width(); ++x) {
            texture->SetPixel(x, y, settings.voidColor);
        }
    }
    for (int y = 0; y <= top - bottom; ++y) {
        for (int x = 0; x <= right - left; ++x) {
            texture->SetPixel(x + 1, y + 1, source.GetPixel(left + x, bottom + y));
        }
    }
    texture->Apply();
    return texture;
}

// The first texture's size drives the loop and the second is read at the same coordinates, so the
// second must cover at least that area.
Texture2D& TextureMerger::Merge(const MapSettings& settings, Texture2D& first, const Texture2D& second) {
    for (int y = 0; y < first.Height(); ++y) {
        for (int x = 0; x < first.Width(); ++x) {
            const Color pixel = second.GetPixel(x, y);
            if (!ColorsEqual(pixel, settings.voidColor)) {
                first.SetPixel(x, y, pixel);
            }
        }
    }
    return first;
}

// Draws random colours until one is not in the list of those handed out, then records it. Clearing
// the list makes earlier colours available again.
Kestrel::Engine::Color32 UniqueColorMaker::GetUniqueColor() {
    for (;;) {
        const Kestrel::Engine::Color32 colour(static_cast<std::uint8_t>(Kestrel::Engine::Random::Range(0, 256)),
                                              static_cast<std::uint8_t>(Kestrel::Engine::Random::Range(0, 256)),
                                              static_cast<std::uint8_t>(Kestrel::Engine::Random::Range(0, 256)), 255);
        if (std::find(used.begin(), used.end(), colour) == used.end()) {
            used.push_back(colour);
            return colour;
        }
    }
}

}  // namespace Cobbleton::Stages
