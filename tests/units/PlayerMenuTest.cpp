/*
 * Checks that an open player menu is refreshed once in a frame in which something it shows has
 * changed, and not otherwise. A case places its trigger marks in a new world, runs one frame of
 * the menu system and reads how often the window was asked to update. The cases share the engine
 * harness, while the world and the menu are made anew, so the count starts at 0 and no mark
 * carries over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "items/equipment/EquipmentComponent.h"
#include "platform/engine/objects/GameObject.h"
#include "support/EngineHarness.h"
#include "ui/WindowFlags.h"
#include "units/equipment/UnitEquipmentComponent.h"
#include "units/leveling/PlayerLeveling.h"
#include "units/player/PlayerMenu.h"
#include "units/player/PlayerPreview.h"
#include "world/WorldTestSupport.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;

class CountingMenu final : public Ui::PlayerMenuWindowBase {
public:
    void UpdateWindow() override { ++updates; }
    void Initialize() override {}
    int updates = 0;
};

// Three triggers in one frame still give 1, so the system must not update the window once per
// trigger. The closed menu gets the same three and must stay at 0.
TEST(PlayerMenuWindowSystemTest, AnOpenMenuIsRefreshedOnceAFrameWhateverTriggeredIt) {
    struct Case {
        const char* name;
        bool previewChanged, stored, levelUp, open;
        int updates;
    };
    const Case cases[] = {
        {"nothing happened", false, false, false, true, 0},
        {"the preview's equipment changed", true, false, false, true, 1},
        {"an equipment item was stored", false, true, false, true, 1},
        {"a level-up", false, false, true, true, 1},
        {"all three at once", true, true, true, true, 1},
        {"a closed menu", true, true, true, false, 0},
    };
    Kestrel::Testing::EngineHarness harness;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = Testing::MakeWorld();
        auto group = world->CreateSystemsGroup();
        group->AddSystem(std::make_shared<PlayerMenuWindowSystem>());
        world->AddSystemsGroup(0, group);
        auto& menu = Kestrel::Engine::GameObject::Create("PlayerMenu").AddComponent<CountingMenu>();
        const Entity window = world->CreateEntity();
        world->GetStash<PlayerMenuWindowComponent>().Set(window, {}).Window = &menu;
        if (c.open) {
            world->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(window, {});
        } else {
            world->GetStash<Kestrel::Ui::WindowClosedFlag>().Set(window, {});
        }
        // A player's own equipment change is no trigger: only the preview's.
        const Entity player = world->CreateEntity();
        // Present in all cases, the quiet one included, where a refresh caused by it would break
        // the expected 0.
        world->GetStash<UnitEquipmentChangedFrame>().Set(player, {});
        if (c.previewChanged) {
            const Entity preview = world->CreateEntity();
            world->GetStash<PlayerPreview>().Set(preview, {});
            world->GetStash<UnitEquipmentChangedFrame>().Set(preview, {});
        }
        if (c.stored) {
            world->GetStash<Items::StoreEquipmentItem>().Set(world->CreateEntity(), {});
        }
        if (c.levelUp) {
            world->GetStash<PlayerLevelUpFrame>().Set(world->CreateEntity(), {});
        }
        Testing::RunFrame(*world);
        EXPECT_EQ(menu.updates, c.updates);
        world->Dispose();
    }
}

}  // namespace
}  // namespace Cobbleton::Units
