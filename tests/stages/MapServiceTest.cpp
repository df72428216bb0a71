/*
 * Checks the tile map from colour data to finished texture, and the place of the player's icon on
 * it. The fixture builds a small logic texture, whose colours tell which part a pixel belongs to,
 * and a visual texture with the colours to show. SetMap hands both to the service, AddTile opens
 * tiles, and UpdateRuntimeTexture paints the result that the tests compare pixel by pixel. The
 * icon tests add a tile with a ground collider under the player; other tests run the colour,
 * position, cutting and merging helpers on their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/rendering/Texture.h"
#include "stages/map/IMapService.h"
#include "stages/map/MapCreators.h"
#include "stages/tiles/TileView.h"
#include "support/EngineHarness.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Stages {
namespace {

using Kestrel::Engine::Color;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Texture2D;
using ::testing::HasSubstr;

const Color Void{0, 0, 0, 0};
const Color Border{1, 1, 1, 1};
const Color PartA1{1, 0, 0, 1};
const Color PartA2{0, 1, 0, 1};
const Color PartB{0, 0, 1, 1};
const Color VisualA1{0.2f, 0.2f, 0.2f, 1};
const Color VisualA2{0.4f, 0.4f, 0.4f, 1};
const Color VisualB{0.6f, 0.6f, 0.6f, 1};

class PlayerWorld final : public Ecs::ICobbleWorld {
public:
    void PushSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    void PopSystems() override {}
    void RemoveSystems(const std::shared_ptr<Ecs::Systems::WorldSystemGroup>&) override {}
    Kestrel::Ecs::World& Get() override { return world; }
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> GetPlayerTransform() override { return player; }
    bool IsWorldReady() override { return true; }
    void Dispose() override {}

    Kestrel::Ecs::World world;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> player;
};

// A 6 by 3 map: a border row at y = 2; tile A's two parts (x 0-1 and 2-3 of rows 0-1) and tile B's
// part (x 4-5); the visual texture paints each part in its own grey, and something else elsewhere.
class MapServiceTest : public testing::Test {
protected:
    MapServiceTest() {
        settings->voidColor = Void;
        settings->borderColor = Border;
        settings->borderWidth = 1;
        settings->groundRatio = 1;
        auto logic = std::make_shared<Texture2D>(6, 3, Kestrel::Engine::TextureFormat::RGBAFloat, false);
        auto visual = std::make_shared<Texture2D>(6, 3, Kestrel::Engine::TextureFormat::RGBAFloat, false);
        for (int x = 0; x < 6; ++x) {
            const Color part = x < 2 ? PartA1 : x < 4 ? PartA2 : PartB;
            const Color look = x < 2 ? VisualA1 : x < 4 ? VisualA2 : VisualB;
            logic->SetPixel(x, 0, part);
            logic->SetPixel(x, 1, part);
            logic->SetPixel(x, 2, Border);
            visual->SetPixel(x, 0, look);
            visual->SetPixel(x, 1, look);
            visual->SetPixel(x, 2, Color{0.9f, 0.9f, 0.9f, 1});
        }
        data->logicTexture = logic;
        data->visualTexture = visual;
        // The rectangles are x, y, width and height: {2, 0, 2, 2} covers x 2-3 and y 0-1, the same
        // pixels the loop painted PartA2.
        data->logic = {LogicData{"A", {{"A_ground1", PartA1, {0, 0, 2, 2}}, {"A_ground2", PartA2, {2, 0, 2, 2}}}},
                       LogicData{"B", {{"B_ground", PartB, {4, 0, 2, 2}}}}};
        data->visual = {VisualData{"A", {}}, VisualData{"B", {}}};
        service.SetMap(data);
        // Subscribed after SetMap, so raised counts nothing from the set-up.
        service.AddOnTilesUpdated([this] { ++raised; });
    }

    // The runtime texture's rows, bottom first.
    std::vector<Color> Pixels() const { return service.RuntimeTexture()->GetPixels(); }
    // Both arguments must hold six colours; the border makes the third row, so the result is 18
    // pixels in the order GetPixels returns them.
    static std::vector<Color> Rows(std::vector<Color> bottom, std::vector<Color> middle) {
        std::vector<Color> all = std::move(bottom);
        all.insert(all.end(), middle.begin(), middle.end());
        all.insert(all.end(), 6, Border);
        return all;
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<MapSettings> settings = std::make_shared<MapSettings>();
    std::shared_ptr<MapData> data = std::make_shared<MapData>();
    std::shared_ptr<MapDataContainer> container = std::make_shared<MapDataContainer>();
    std::shared_ptr<PlayerWorld> world = std::make_shared<PlayerWorld>();
    // The creators share these settings and this container, so a test can still change the
    // settings or the map data after construction. The service must stay below the members it is
    // built from.
    MapService service{std::make_shared<PlayerIconDataCreator>(settings, container, world,
                                                               Kestrel::Engine::Ref<GameObject>()),
                       std::make_shared<RuntimeMapCreator>(settings, container), container};
    int raised = 0;
};

TEST_F(MapServiceTest, WithoutOpenTilesOnlyTheBorderIsPainted) {
    EXPECT_TRUE(service.HasRuntimeMap());
    EXPECT_EQ(service.RuntimeTexture(), nullptr);
    service.UpdateRuntimeTexture();
    const std::vector<Color> none(6, Void);
    EXPECT_EQ(Pixels(), Rows(none, none));
    EXPECT_EQ(service.RuntimeTexture()->GetFilterMode(), Kestrel::Engine::FilterMode::Point);
    EXPECT_EQ(service.RuntimeTexture()->MipmapCount(), 1);
}

TEST_F(MapServiceTest, OpenTilesArePaintedInTheirVisualColoursOverExactlyTheirParts) {
    service.AddTile("B");
    service.UpdateRuntimeTexture();
    const std::vector<Color> onlyB{Void, Void, Void, Void, VisualB, VisualB};
    EXPECT_EQ(Pixels(), Rows(onlyB, onlyB));

    service.AddTile("A");
    service.AddTile("A");
    EXPECT_EQ(raised, 3) << "every report raises";
    EXPECT_EQ(service.OpenedTilesId(), (std::vector<std::string>{"B", "A"})) << "each tile once, in order";
    service.UpdateRuntimeTexture();
    const std::vector<Color> all{VisualA1, VisualA1, VisualA2, VisualA2, VisualB, VisualB};
    EXPECT_EQ(Pixels(), Rows(all, all));
}

TEST_F(MapServiceTest, ATileWithoutVisualDataStaysVoid) {
    // B keeps its logic data, so its part is found and the build succeeds; with no visual entry
    // its pixels stay void and no error is raised.
    data->visual = {VisualData{"A", {}}};
    service.AddTile("B");
    service.UpdateRuntimeTexture();
    const std::vector<Color> none(6, Void);
    EXPECT_EQ(Pixels(), Rows(none, none));
}

TEST_F(MapServiceTest, SetMapClearsTheOpenTilesAndNoDataLeavesNoMap) {
    service.AddTile("A");
    service.SetMap(data);
    EXPECT_TRUE(service.OpenedTilesId().empty());
    service.AddTile("A");
    EXPECT_EQ(service.OpenedTilesId(), std::vector<std::string>{"A"}) << "a new map forgets the old tiles";
    service.SetMap(nullptr);
    EXPECT_FALSE(service.HasRuntimeMap());
    EXPECT_TRUE(service.OpenedTilesId().empty());
}

// The cases run in order on one service. C has no logic entry at all, while B's entry is given a
// grey that no logic pixel has. SetMap comes before each build, yet neither it nor the failed
// build may replace the earlier texture.
TEST_F(MapServiceTest, AFailedBuildNamesWhatIsMissingAndKeepsTheTextureBuiltBefore) {
    service.UpdateRuntimeTexture();
    const auto before = service.RuntimeTexture();
    struct Case {
        const char* tile;
        const char* message;
        bool removeColour;
    };
    for (const Case c : {Case{"C", "no logic data for the tile \"C\"", false},
                         Case{"B", "part \"B_ground\" of the tile \"B\" is not in the logic texture", true}}) {
        SCOPED_TRACE(c.tile);
        if (c.removeColour) {
            data->logic[1].subLogicData[0].color = Color{0.5f, 0.5f, 0.5f, 1};
        }
        service.SetMap(data);
        service.AddTile(c.tile);
        try {
            service.UpdateRuntimeTexture();
            ADD_FAILURE() << "the build went through";
        } catch (const Kestrel::Exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
        EXPECT_EQ(service.RuntimeTexture(), before);
    }
}

// 0.9e-5 squared is 8.1e-11, under the limit; 1.1e-5 squared is 1.21e-10, over it. The last case
// is one step of an 8-bit channel, so neighbouring byte colours stay distinct.
TEST(MapColourTest, ColoursAreEqualBelowTheEnginesThreshold) {
    struct Case {
        float difference;
        bool equal;
    };
    // The squared difference against 1e-10 (up to float rounding).
    for (const Case c : {Case{0, true}, Case{0.9e-5f, true}, Case{1.1e-5f, false}, Case{1.0f / 255, false}}) {
        EXPECT_EQ(ColorsEqual(Color{0.5f, 0.5f, 0.5f, 1}, Color{0.5f + c.difference, 0.5f, 0.5f, 1}), c.equal)
            << c.difference;
    }
}

TEST(MapPositionTest, AnAxisIsCentredOnThePartAndClampedIntoIt) {
    struct Case {
        float value, size, expected;
    };
    for (const Case c : {Case{-5, 10, 0}, Case{-7, 10, 0}, Case{5, 10, 9}, Case{6, 10, 9}, Case{0, 10, 5},
                         Case{-2.5f, 10, 2.5f}, Case{3, 0, 0}}) {
        EXPECT_FLOAT_EQ(TexturePositionConverter::ConvertAxis(c.value, c.size), c.expected)
            << c.value << " in " << c.size;
    }
}

// Tile "A" of 10 by 10 world units with its part "A_ground2" (a 10 by 10 pixel part at (20, 30)).
class PlayerIconTest : public MapServiceTest {
protected:
    // The collider box is 10 by 1 by 10 with its centre half a unit below the part, so its top is
    // at height 0 and it spans x 95 to 105 and z -5 to 5. It lies on layer 8, the one groundLayers
    // names.
    PlayerIconTest() {
        engine.runtime.GetTagsAndLayers().SetLayerName(8, "Ground");
        settings->groundLayers = {"Ground"};
        // This rectangle no longer fits the 6 by 3 logic texture, which does not matter here
        // because the icon tests build no runtime texture.
        data->logic[0].subLogicData[1].data = {20, 30, 10, 10};
        auto& view = tile.AddComponent<TileView>();
        view.id = "A";
        part.GetTransform().SetPosition({100, 0, 0});
        collider.SetLayer(8);
        collider.AddComponent<Kestrel::Engine::BoxCollider>().SetSize({10, 1, 10});
        collider.GetTransform().SetLocalPosition({0, -0.5f, 0});
        world->player = Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&player.GetTransform());
    }

    // Gives the error text, or "none" when nothing was thrown, so a missing exception shows up as
    // a failed text match.
    std::string Failure() {
        try {
            service.GetPlayerIconData();
        } catch (const Kestrel::Exception& error) {
            return error.what();
        }
        return "none";
    }

    // Part and collider take the transform of the object declared above them, so this order must
    // stay.
    GameObject& tile = GameObject::Create("A");
    GameObject& part = GameObject::Create("A_ground2", &tile.GetTransform());
    GameObject& collider = GameObject::Create("Collider", &part.GetTransform());
    GameObject& player = GameObject::Create("Player");
};

TEST_F(PlayerIconTest, ThePlayersPixelLiesInThePartUnderThePlayerOffsetByTheBorder) {
    struct Case {
        float x, z;
        int pixelX, pixelY;
    };
    // The part's centre is its pixel (5, 5); its edges clamp into 0..9.
    for (const Case c : {Case{100, 0, 26, 36}, Case{98, 3, 24, 39}, Case{104.9f, -4.9f, 30, 31}}) {
        player.GetTransform().SetPosition({c.x, 0, c.z});
        const IconData icon = service.GetPlayerIconData();
        EXPECT_EQ(icon.Id(), "Player");
        EXPECT_EQ(icon.TileId(), "");
        EXPECT_EQ(icon.X(), c.pixelX) << c.x << ", " << c.z;
        EXPECT_EQ(icon.Y(), c.pixelY) << c.x << ", " << c.z;
    }
}

// The steps build on each other: the player is put back after the first two, but removed data
// stays removed. With A's data already gone, the last check also shows that the search for the
// tile comes before the search for its data.
TEST_F(PlayerIconTest, EveryFailingStepNamesWhatIsMissing) {
    player.GetTransform().SetPosition({100, 0, 0});
    world->player = {};
    EXPECT_THAT(Failure(), HasSubstr("No player unit"));
    world->player = Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&player.GetTransform());

    player.GetTransform().SetPosition({200, 0, 0});
    EXPECT_THAT(Failure(), HasSubstr("тайл не найден"));
    player.GetTransform().SetPosition({100, 0, 0});

    data->logic[0].subLogicData.pop_back();
    EXPECT_THAT(Failure(), HasSubstr("has no part \"A_ground2\""));
    data->logic.erase(data->logic.begin());
    EXPECT_THAT(Failure(), HasSubstr("no logic data for the tile \"A\""));

    part.GetTransform().SetParent(nullptr, true);
    EXPECT_THAT(Failure(), HasSubstr("\"A_ground2\" is in no tile"));
}

TEST(MapToolsTest, TheCutterFramesTheContentAndTheMergerCopiesWhatIsNotVoid) {
    Kestrel::Testing::EngineHarness engine;
    MapSettings settings;
    settings.voidColor = Void;
    Texture2D source(5, 4, Kestrel::Engine::TextureFormat::RGBAFloat, false);
    source.SetPixel(1, 1, PartA1);
    source.SetPixel(2, 2, PartB);
    // The content spans (1, 1) to (2, 2); a frame of one void pixel on every side makes the 2 by 2
    // box 4 by 4. The box's corner lands at (1, 1), here the same place as in the source.
    const auto cut = TextureCutter(settings).CreateTexture(source);
    ASSERT_EQ(cut->Width(), 4);
    ASSERT_EQ(cut->Height(), 4);
    EXPECT_EQ(cut->Format(), Kestrel::Engine::TextureFormat::RGBA32);
    EXPECT_EQ(cut->GetPixel(1, 1), PartA1);
    EXPECT_EQ(cut->GetPixel(2, 2), PartB);
    EXPECT_EQ(cut->GetPixel(2, 1), Void);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cut->GetPixel(i, 0), Void);
        EXPECT_EQ(cut->GetPixel(0, i), Void);
        EXPECT_EQ(cut->GetPixel(i, 3), Void);
        EXPECT_EQ(cut->GetPixel(3, i), Void);
    }
    EXPECT_THROW(TextureCutter(settings).CreateTexture(Texture2D(2, 2)), Kestrel::ArgumentException);

    Texture2D first(2, 1, Kestrel::Engine::TextureFormat::RGBAFloat, false);
    first.SetPixels({PartA1, PartA2});
    Texture2D second(2, 1, Kestrel::Engine::TextureFormat::RGBAFloat, false);
    second.SetPixels({Void, PartB});
    // Merges into the first texture itself and returns it: the void pixel leaves PartA1, and PartB
    // replaces PartA2.
    EXPECT_EQ(&TextureMerger::Merge(settings, first, second), &first);
    EXPECT_EQ(first.GetPixels(), (std::vector<Color>{PartA1, PartB}));
}

TEST(MapToolsTest, UniqueColoursAreOpaqueAndNeverHandedOutTwiceUntilCleared) {
    Kestrel::Testing::EngineHarness engine;
    Kestrel::Engine::Random::InitState(7);
    UniqueColorMaker maker;
    std::vector<Kestrel::Engine::Color32> seen;
    for (int i = 0; i < 500; ++i) {
        const auto colour = maker.GetUniqueColor();
        EXPECT_EQ(colour.a, 255);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), colour), 0);
        seen.push_back(colour);
    }
    // The same seed repeats the same draws, so after Clear the first colour comes up again;
    // without Clear it would be refused as already used.
    Kestrel::Engine::Random::InitState(7);
    maker.Clear();
    EXPECT_EQ(maker.GetUniqueColor(), seen.front()) << "a cleared maker may hand out a colour again";
}

}  // namespace
}  // namespace Cobbleton::Stages
