/*
 * Covers the map's movement alone, the limits accepted from templates, and the whole map window.
 * Input events pan and zoom a normalised position, where 0.5 is the middle and 0 and 1 are the
 * edges; the movement turns it into a rectangle offset and a scale. On opening, the window locks
 * the joystick, asks the map service double for the picture, takes an icon view from the pool for
 * each icon shown and centres on the player. Closing or disposing gives the views back and
 * releases the joystick.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/DoorKeeper.h"
#include "platform/di/Container.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "support/EngineHarness.h"
#include "support/TempFolder.h"
#include "ui/hud/OnScreenJoystick.h"
#include "ui/lockers/Lockers.h"
#include "ui/screens/ScreensRegistration.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "ui/screens/map/MapIconView.h"
#include "ui/screens/map/MapInput.h"
#include "ui/screens/map/MapMovement.h"
#include "ui/screens/map/MapWindow.h"
#include "ui/screens/ScreensDoubles.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Engine::GameObject;
using Kestrel::Engine::Image;
using Kestrel::Engine::RectTransform;
using Kestrel::Engine::Texture2D;
using Kestrel::Engine::Vector2;
using testing::ElementsAre;

// Pan and zoom events raised by hand.
class ManualMapInput final : public IMapInput {
public:
    Kestrel::EventSubscription AddOnMove(std::function<void(Vector2)> handler) override {
        return move.Add(std::move(handler));
    }
    void RemoveOnMove(Kestrel::EventSubscription s) override { move.Remove(s); }
    Kestrel::EventSubscription AddOnZoom(std::function<void(float)> handler) override {
        return zoom.Add(std::move(handler));
    }
    void RemoveOnZoom(Kestrel::EventSubscription s) override { zoom.Remove(s); }
    // Public so that a test can raise it directly; the movement's handlers run inside that Raise
    // call.
    Kestrel::Event<Vector2> move;
    Kestrel::Event<float> zoom;
};

// A 400 x 400 map rectangle with its movement, frames of 0.25 s.
struct MapMovementTest : testing::Test {
    MapMovementTest() {
        GameObject& object = GameObject::Create("Map");
        rect = &object.AddComponent<RectTransform>();
        rect->SetSizeDelta({400, 400});
        movement = &object.AddComponent<MapMovement>();
        movement->rectTransform = rect;
        movement->speed = 1;
        movement->zoomSpeed = 1;
        movement->scaleLimit = {0.5f, 3};
        // Called after the rectangle, speeds and limits are set; the frame that follows lets the
        // engine run the new component before a test raises input.
        movement->Construct(input);
        engine.RunFrame();
    }

    // The 0.25 s frame enters each pan and zoom result below, since input is multiplied by speed
    // and frame time.
    Kestrel::Testing::EngineHarness engine{{}, 0.25f};
    std::shared_ptr<ManualMapInput> input = std::make_shared<ManualMapInput>();
    RectTransform* rect = nullptr;
    MapMovement* movement = nullptr;
};

// Each side is divided by the longer one, so the longer side gives 1: for 200 x 100 that is 1 and
// 100/200 = 0.5. A square gives 1 for both.
TEST_F(MapMovementTest, RatioFollowsTheTexturesLongerSide) {
    struct Case {
        int width, height;
        Vector2 ratio;
    };
    for (const Case& row : {Case{200, 100, {1, 0.5f}}, Case{100, 200, {0.5f, 1}}, Case{64, 64, {1, 1}}}) {
        movement->CalculateRatio(Texture2D(row.width, row.height));
        EXPECT_FLOAT_EQ(movement->Ratio().x, row.ratio.x) << row.width << "x" << row.height;
        EXPECT_FLOAT_EQ(movement->Ratio().y, row.ratio.y) << row.width << "x" << row.height;
    }
}

TEST_F(MapMovementTest, PanningStopsAtTheEdgesAndZoomAtTheLimits) {
    // Starting from the middle: x = 0.5 + 0.4 * 0.25 = 0.6 and y = 0.5 - 0.8 * 0.25 = 0.3. The
    // rectangle's offset is the distance from the middle times its size, 400 * 0.1 = 40.
    input->move.Raise({0.4f, -0.8f});
    EXPECT_FLOAT_EQ(movement->MoveData().x, 0.6f);
    EXPECT_FLOAT_EQ(movement->MoveData().y, 0.3f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 400 * 0.1f);
    // Unclamped this would give 0.6 + 1.25 = 1.85 and 0.3 - 1.25 = -0.95; both stop at the edges,
    // 1 and 0.
    input->move.Raise({5, -5});
    EXPECT_FLOAT_EQ(movement->MoveData().x, 1);
    EXPECT_FLOAT_EQ(movement->MoveData().y, 0);

    std::vector<float> scales;
    movement->AddOnScaleChanged([&](float s) { scales.push_back(s); });
    input->zoom.Raise(2);
    input->zoom.Raise(40);
    input->zoom.Raise(-80);
    // Listeners get the clamped scale: 1 + 2 * 0.25 = 1.5, then 11.5 cut to 3, then 3 - 20 = -17
    // raised to 0.5.
    EXPECT_THAT(scales, ElementsAre(1.5f, 3, 0.5f));
    EXPECT_FLOAT_EQ(rect->GetTransform().LocalScale().x, 0.5f);
    // Zoomed out, the same finger movement pans twice as far.
    input->move.Raise({-1, 0});
    // The step is divided by the scale: -1 * 0.25 / 0.5 = -0.5, starting from the right edge at 1.
    EXPECT_FLOAT_EQ(movement->MoveData().x, 0.5f);
}

TEST_F(MapMovementTest, CentringOnTheMiddleGivesTheMiddle) {
    GameObject& target = GameObject::Create("Target", &rect->GetTransform());
    auto& targetRect = target.AddComponent<RectTransform>();
    targetRect.SetAnchoredPosition({0, 0});
    movement->CenterAt(targetRect);
    EXPECT_FLOAT_EQ(movement->MoveData().x, 0.5f);
    EXPECT_FLOAT_EQ(movement->MoveData().y, 0.5f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0);
    targetRect.SetAnchoredPosition({100, -1000});
    movement->CenterAt(targetRect);
    // The map moves against the target's offset: 0.5 - 100/400 = 0.25. For y, 0.5 + 1000/400 = 3
    // is cut to 1.
    EXPECT_FLOAT_EQ(movement->MoveData().x, 0.25f);
    EXPECT_FLOAT_EQ(movement->MoveData().y, 1) << "clamped";
}

void WriteTemplate(const Kestrel::Testing::TempFolder& pack, const std::string& text) {
    std::filesystem::create_directories(pack.Path() / "templates");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an engine reads it.
    std::ofstream(pack.Path() / "templates" / "Map.json") << text;
}

TEST(MapMovementFieldsTest, ATemplateWithUnsafeLimitsIsRefused) {
    RegisterScreenComponents();
    struct Case {
        const char* fields;
        const char* problem;
    };
    // The rows are a lower limit of zero, limits in the wrong order, a number too large for a
    // double, which already fails as JSON, and text in place of a number.
    for (const Case& row : {Case{R"("scaleLimit": [0, 3])", "scaleLimit"}, Case{R"("scaleLimit": [3, 1])", "scaleLimit"},
                            Case{R"("speed": 1e999)", "not valid JSON"}, Case{R"("zoomSpeed": "fast")", "zoomSpeed"}}) {
        // Each row gets its own folder and engine, so a template loaded for one row cannot answer
        // for the next.
        Kestrel::Testing::TempFolder pack;
        WriteTemplate(pack, std::string(R"({"root": {"name": "Map", "components": [{"type": "RectTransform"},
            {"type": "MapMovement", "fields": {)") + row.fields + "}}]}}");
        Kestrel::Testing::EngineHarness engine({pack.Path()});
        // Stays in place if nothing is thrown, so the check below fails and prints "(loaded)" next
        // to the row's fields.
        std::string message = "(loaded)";
        try {
            engine.runtime.GetTemplates().Load("Map");
        } catch (const std::exception& error) {
            message = error.what();
        }
        EXPECT_THAT(message, testing::HasSubstr(row.problem)) << row.fields;
    }
    Kestrel::Testing::TempFolder pack;
    // Equal limits are the boundary that is still accepted; they simply fix the scale at 1.
    WriteTemplate(pack, R"({"root": {"name": "Map", "components": [{"type": "RectTransform"},
        {"type": "MapMovement", "fields": {"speed": 2, "zoomSpeed": 0.5, "scaleLimit": [1, 1]}}]}})");
    Kestrel::Testing::EngineHarness engine({pack.Path()});
    EXPECT_NO_THROW(engine.runtime.GetTemplates().Load("Map"));
}

// The window over a 400 x 400 map rectangle, a 200 x 100 texture, two tiles with an icon each and
// the player; icon views from the installer's pool.
struct MapWindowTest : testing::Test {
    MapWindowTest() {
        RegisterScreenComponents();
        container->SetObjectModel(engine.runtime.GetObjectModel());
        GameObject& root = GameObject::Create("MapWindow");
        root.AddComponent<RectTransform>().SetSizeDelta({1920, 1080});
        root.AddComponent<Kestrel::Engine::Canvas>().SetEnabled(false);
        window = &root.AddComponent<MapWindow>();
        GameObject& mapObject = GameObject::Create("Map", &root.GetTransform());
        mapRect = &mapObject.AddComponent<RectTransform>();
        mapRect->SetSizeDelta({400, 400});
        window->map = &mapObject.AddComponent<Image>();
        movement = &mapObject.AddComponent<MapMovement>();
        movement->rectTransform = mapRect;
        // The movement sits on the same object as the map image, so panning and scaling also carry
        // the icons, which are children of that object.
        window->mapMovement = movement;
        GameObject& icons = GameObject::Create("Icons", &mapObject.GetTransform());
        icons.AddComponent<RectTransform>();
        window->iconPlaceholder = &icons.GetTransform();

        GameObject& viewPrototype = GameObject::Create("IconView");
        viewPrototype.AddComponent<RectTransform>();
        auto& view = viewPrototype.AddComponent<MapIconView>();
        // The prototypes are inactive; the views a test sees come from the pool.
        viewPrototype.SetActive(false);
        GameObject& visual = GameObject::Create("Dot");
        // The unequal sides let the tests tell width from height: at scale 2 they expect 20 and
        // 10.
        visual.AddComponent<RectTransform>().SetSizeDelta({40, 20});
        visual.SetActive(false);
        dot = &visual;
        auto& installer = root.AddComponent<MapWindowInstaller>();
        installer.mapIconView = &view;
        installer.InstallBindings(*container);
        pool = container->Resolve<MapIconView::Pool>();

        // Positions are pixels of the 200 x 100 texture. The player at (100, 50) is exactly in its
        // middle, which makes the expected centre 0.5 on both axes.
        map->data->icons = {Stages::IconData("Tile_1", "Teleport_East", dot, 150, 50),
                            Stages::IconData("Tile_2", "Teleport_Wood", dot, 20, 80)};
        map->player = Stages::IconData("", "Player", dot, 100, 50);
        // Only the first tile is open, so Teleport_Wood has no view until AddTile("Tile_2").
        map->opened = {"Tile_1"};
        window->Construct(map, pool, std::make_shared<Locker::JoystickLocker>(doorKeeper, joystick), analytics);
        engine.RunFrame();
    }
    // The container is torn down while the pool, the window's doubles and the engine still exist.
    ~MapWindowTest() override { container->Teardown(); }

    // Lists the ids in the window's own order, where the player comes after the tiles.
    std::vector<std::string> IconIds() const {
        std::vector<std::string> ids;
        for (const MapIconView* icon : window->Icons()) {
            ids.push_back(icon->Data().Id);
        }
        return ids;
    }
    void Open() {
        auto opening = window->OnOpen({});
        engine.RunFrames(2);
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Di::Container> container = Kestrel::Di::Container::Create();
    std::shared_ptr<Testing::FakeMapService> map = std::make_shared<Testing::FakeMapService>(200, 100);
    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    std::shared_ptr<Kestrel::DoorKeeper> doorKeeper = std::make_shared<Kestrel::DoorKeeper>();
    std::shared_ptr<OnScreenJoystick> joystick = std::make_shared<OnScreenJoystick>();
    std::shared_ptr<MapIconView::Pool> pool;
    MapWindow* window = nullptr;
    MapMovement* movement = nullptr;
    RectTransform* mapRect = nullptr;
    GameObject* dot = nullptr;
};

TEST_F(MapWindowTest, OpeningPaintsTheOpenTilesIconsAndCentresOnThePlayer) {
    Open();
    // The lock is taken by the opening; nothing else in the fixture touches the joystick.
    EXPECT_TRUE(joystick->IsLocked());
    ASSERT_NE(window->map->GetSprite(), nullptr);
    EXPECT_EQ(window->map->GetSprite()->GetRect().width, 200);
    EXPECT_THAT(IconIds(), ElementsAre("Teleport_East", "Player"));
    // The player in the middle of the texture: the map is centred.
    EXPECT_NEAR(movement->MoveData().x, 0.5f, 0.01f);
    EXPECT_NEAR(movement->MoveData().y, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(movement->Ratio().y, 0.5f);
    // A 200 x 100 texture halves y positions: (400/100)·50 − (400 − 4)/2 = 2, halved.
    const auto east = window->GetIconPosition(*map->texture, 150, 50);
    // The texture's width fits 400/200 = 2 units per pixel, so x = 300 - 199 = 101. The x ratio is
    // 1, so unlike y it is not scaled down afterwards.
    EXPECT_FLOAT_EQ(east.x, 2 * 150 - (400 - 2) / 2.0f);
    EXPECT_FLOAT_EQ(east.y, (4 * 50 - (400 - 4) / 2.0f) / 2);
    EXPECT_THAT(analytics->lines, ElementsAre("open MapWindow 1"));
}

TEST_F(MapWindowTest, IconsKeepTheirSizeOnScreenAndNewTilesShowAtOnce) {
    Open();
    // The range is narrowed first, so that the huge zoom ends at exactly 2 and the sizes below can
    // be halved by hand.
    movement->scaleLimit = {0.5f, 2};
    movement->HandleZoom(1000);
    EXPECT_FLOAT_EQ(movement->Scale(), 2);
    const MapIconView* player = window->Icons().back();
    // The view shrinks as the map grows: 40 / 2 = 20 inside a map drawn at scale 2 looks 40 wide
    // again.
    EXPECT_FLOAT_EQ(player->Visual()->GetComponent<RectTransform>()->SizeDelta().x, 20);
    const Vector2 before = movement->MoveData();
    map->AddTile("Tile_2");
    // The new tile's icon goes in front of the player, which stays last after the repaint.
    EXPECT_THAT(IconIds(), ElementsAre("Teleport_East", "Teleport_Wood", "Player"));
    EXPECT_FLOAT_EQ(window->Icons()[1]->Visual()->GetComponent<RectTransform>()->SizeDelta().y, 10)
        << "spawned at the current scale";
    EXPECT_FLOAT_EQ(movement->MoveData().x, before.x) << "a repaint does not re-centre";
    // Three active views for three icons: the repaint leaves no view of the earlier two behind.
    EXPECT_EQ(pool->NumActive(), 3);
}

TEST_F(MapWindowTest, TheCloseButtonReportsAndTheJoystickWaitsForTheClosingEnd) {
    Open();
    // Drops the opening's line, so that the exact comparison sees only what the button reports.
    analytics->lines.clear();
    window->CloseOnButtonClick();
    EXPECT_THAT(analytics->lines, ElementsAre("close MapWindow 2"));
    auto closing = window->OnClose({});
    engine.RunFrames(2);
    EXPECT_FALSE(joystick->IsLocked());
    EXPECT_EQ(pool->NumActive(), 0) << "icon views back in the pool";
    // Opening a tile repaints a window that listens; here the count of 0 shows that closing ended
    // the subscription.
    map->AddTile("Tile_2");
    EXPECT_EQ(pool->NumActive(), 0) << "no repaint once closed";
    window->Dispose();
    EXPECT_FALSE(joystick->IsLocked()) << "a second release changes nothing";
}

TEST_F(MapWindowTest, WithoutARuntimeMapTheWindowOpensUnpainted) {
    map->hasMap = false;
    // Scrolled before the opening, with the position noted afterwards, so that any centring done
    // by the opening would show as a difference.
    movement->HandleScroll({1000, 0});
    const Vector2 before = movement->MoveData();
    Open();
    EXPECT_EQ(map->paints, 0);
    EXPECT_EQ(window->map->GetSprite(), nullptr);
    EXPECT_TRUE(window->Icons().empty());
    EXPECT_FLOAT_EQ(movement->MoveData().x, before.x);
    // A map without a player icon is painted but not re-centred.
    map->hasMap = true;
    // An icon is still supplied, but not under the name "Player". It lies at the corner, so
    // centring on it would visibly move the map.
    map->player = Stages::IconData("", "Somebody", dot, 0, 0);
    window->RecalculateMovement();
    EXPECT_FLOAT_EQ(movement->MoveData().x, before.x);
}

TEST_F(MapWindowTest, DisposingAnOpenWindowGivesItsViewsBack) {
    Open();
    // One view for the open tile and one for the player.
    ASSERT_EQ(pool->NumActive(), 2);
    // Called without OnClose, so Dispose itself has to return the views and release the joystick.
    window->Dispose();
    EXPECT_EQ(pool->NumActive(), 0);
    EXPECT_FALSE(joystick->IsLocked());
}

}  // namespace
}  // namespace Cobbleton::Ui
