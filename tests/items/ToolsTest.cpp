/*
 * Follows tools from template and level through creation, upgrade, pickup and loading to their
 * display in the HUD. ToolWorld supplies templates and a factory, and two fixtures build on it by
 * pushing the systems for pickup or HUD. A test sets a request or frame component on an entity,
 * steps the world by hand and reads the outcome from the component stashes. Where no cleanup
 * system is pushed, the helpers remove one-frame components themselves, since a component left
 * behind would be handled again in the next step. Tool levels are indexes from 0 throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "items/ItemsTestSupport.h"
#include "items/components/ItemLoaders.h"
#include "items/components/WearableComponent.h"
#include "items/components/WearableConfig.h"
#include "items/loaders/ItemTemplateLoader.h"
#include "items/tools/ToolAspect.h"
#include "items/tools/ToolHUDView.h"
#include "items/tools/ToolLoaderDelegate.h"
#include "items/tools/ToolSystems.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "quests/QuestEventHandler.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "units/interaction/PerformComponent.h"
#include "units/wearables/UpdateWearableRequest.h"
#include "world/ControlledByPlayer.h"
#include "world/common/destroy/DestroyOnDisposeSystem.h"
#include "world/common/oneframe/DestroyEntityCleanupSystem.h"
#include "world/database/IsDirtyFlag.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Items {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::Color;

// Keeps the text of each published event, so tests can count the events and search them for an id
// or a level.
class RecordingQuestEvents final : public Quest::QuestEventHandler {
public:
    std::vector<std::string> fired;

protected:
    void Publish(const Quest::QuestEvent& event) override { fired.push_back(event.ToString()); }
};

// Flattens each report into id, source type as a number and origin, joined by slashes, with a dash
// where there is no origin. A whole list of reports can then be compared at once.
class ToolAnalytics final : public Testing::QuietAnalyticEventsSender {
public:
    void SendToolAdd(std::string id, ItemSourceType type, std::optional<std::string> origin) override {
        added.push_back(id + "/" + std::to_string(static_cast<int>(type)) + "/" + origin.value_or("-"));
    }
    std::vector<std::string> added;
};

struct ToolWorld {
    // A tool template whose levels have the given multipliers (performSpeed = 10 x multiplier).
    Entity Template(const std::string& id, ToolPerformType type, std::vector<float> multipliers) {
        const Entity entity = items.Template(id, false);
        ToolTemplate tool{id, type, {}, {}};
        for (float multiplier : multipliers) {
            // Each level gets a skin object of its own, so comparing skin pointers shows which
            // level's skin a tool wears.
            auto& skin = Kestrel::Engine::GameObject::Create(id + "_skin").AddComponent<WearableConfig>();
            tool.levels.push_back(ToolLevelTemplate{std::static_pointer_cast<WearableConfig>(skin.shared_from_this()),
                                                    nullptr, 10 * multiplier, multiplier, {}});
        }
        items.world->GetStash<ToolTemplate>().Set(entity, std::move(tool));
        // The "weapon" key set here is the one expected later as the holder key of the created
        // tool.
        items.world->GetStash<WearableTemplate>().Set(entity, WearableTemplate{Units::WearableSlot::Weapon, "weapon", nullptr});
        return entity;
    }
    // Creates the tool through the factory, taking its id from the template entity, so the
    // template has to be made first. The level is an index: 1 means the second entry.
    Entity Tool(Entity templateEntity, int level) {
        ToolCreationData data;
        data.template_ = templateEntity;
        data.id = items.world->GetStash<ItemTemplate>().Get(templateEntity).id;
        data.level = level;
        return factory.Create(*items.world, data);
    }

    // The engine comes first because the tween manager is built on its loop.
    Kestrel::Testing::EngineHarness engine;
    Kestrel::Tween::TweenManager tweens{engine.frames.loop};
    Testing::ItemWorld items;
    ToolFactory factory;
};

TEST(ToolTest, EveryKindOfWorkHasItsClipKeyAndAnyOtherValueThrowsNamingType) {
    const std::vector<std::pair<ToolPerformType, std::string>> keys = {
        {ToolPerformType::None, "none"}, {ToolPerformType::Gather, "gather"}, {ToolPerformType::Mine, "mine"},
        {ToolPerformType::Chop, "chop"}, {ToolPerformType::Dig, "dig"}};
    for (const auto& [type, key] : keys) {
        EXPECT_EQ(ToClipKey(type), key);
    }
    // The cast makes a value that belongs to none of the five kinds. A try block is used because
    // the message is checked too: it has to name the bad argument.
    try {
        (void)ToClipKey(static_cast<ToolPerformType>(5));
        ADD_FAILURE() << "5 has a clip key";
    } catch (const Kestrel::ArgumentOutOfRangeException& error) {
        EXPECT_NE(std::string(error.what()).find("type"), std::string::npos);
    }
}

TEST(ToolTest, TheFactoryTakesTheLevelsValuesAndSkin) {
    ToolWorld tools;
    const Entity axe = tools.Template("TOOL_AXE", ToolPerformType::Chop, {1, 1.5f});
    // Index 1 is the last of two levels, so the tool gets multiplier 1.5 and speed 10 x 1.5 = 15,
    // and counts as being at the top level.
    const Entity tool = tools.Tool(axe, 1);
    const ToolAspect aspect(*tools.items.world, tool);
    ASSERT_TRUE(aspect.IsValid());
    EXPECT_EQ(aspect.Id(), "TOOL_AXE");
    EXPECT_EQ(aspect.PerformType(), ToolPerformType::Chop);
    EXPECT_FLOAT_EQ(aspect.Tool().multiplier, 1.5f);
    EXPECT_FLOAT_EQ(aspect.Tool().performSpeed, 15);
    EXPECT_TRUE(aspect.IsMaxLevel());
    const auto& wearable = tools.items.world->GetStash<WearableComponent>().Get(tool);
    // The skin is the same object that the level holds, not merely an equal one.
    EXPECT_EQ(wearable.skin, aspect.Level().skin);
    EXPECT_EQ(wearable.holderKey, "weapon");
}

// Starts at index 1 of three levels, so the first upgrade has room and the second has none.
TEST(ToolTest, AnUpgradeRaisesOneLevelUntilTheLastWhichChangesAndFiresNothing) {
    ToolWorld tools;
    auto events = std::make_shared<RecordingQuestEvents>();
    tools.items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                                        .Update(std::make_shared<ToolUpgradeSystem>(events))
                                        .Build());
    auto& world = *tools.items.world;
    const Entity axe = tools.Template("TOOL_AXE", ToolPerformType::Chop, {1, 1.5f, 2});
    const Entity tool = tools.Tool(axe, 1);
    const Entity player = world.CreateEntity();
    // Runs one upgrade in one update. The wearable request and the dirty flag are cleared
    // beforehand, so whatever is there afterwards comes from this run; the upgrade frame is
    // removed afterwards so that it acts once.
    const auto upgrade = [&] {
        world.GetStash<ToolUpgradeFrame>().Set(player, ToolUpgradeFrame{tool, nullptr});
        world.GetStash<Units::UpdateWearableRequest>().Remove(player);
        world.GetStash<Ecs::Database::IsDirtyFlag>().Remove(player);
        world.Update(0.02f);
        world.GetStash<ToolUpgradeFrame>().Remove(player);
    };
    upgrade();
    const ToolAspect aspect(world, tool);
    EXPECT_EQ(aspect.LevelIndex(), 2);
    // Index 2 has multiplier 2, hence speed 10 x 2 = 20. Both values and the skin have to move
    // along with the index.
    EXPECT_FLOAT_EQ(aspect.Tool().multiplier, 2);
    EXPECT_FLOAT_EQ(aspect.Tool().performSpeed, 20);
    EXPECT_EQ(world.GetStash<WearableComponent>().Get(tool).skin, aspect.GetLevel(2).skin);
    // The request lands on the player that carried the upgrade frame and points at the tool.
    EXPECT_EQ(world.GetStash<Units::UpdateWearableRequest>().Get(player).item, tool);
    EXPECT_TRUE(world.GetStash<Ecs::Database::IsDirtyFlag>().Has(player));
    ASSERT_EQ(events->fired.size(), 1u);
    EXPECT_NE(events->fired[0].find("TOOL_AXE"), std::string::npos);
    // The event gives the level counted from 1, so index 2 appears as 3.
    EXPECT_NE(events->fired[0].find("3"), std::string::npos);

    // The tool is at the last index now. Since the helper cleared the marks, their absence proves
    // that this run set none, and the event count stays at the one from before.
    upgrade();
    EXPECT_EQ(aspect.LevelIndex(), 2);
    EXPECT_FALSE(world.GetStash<Units::UpdateWearableRequest>().Has(player));
    EXPECT_FALSE(world.GetStash<Ecs::Database::IsDirtyFlag>().Has(player));
    EXPECT_EQ(events->fired.size(), 1u);
    tools.items.cobble->PopSystems();
}

// Adds the pickup systems and a collector to the tool world. The base is built before and
// destroyed after this part, so the factory and the world are there for the systems during their
// whole stay.
struct ToolPickupRun : ToolWorld {
    ToolPickupRun() {
        // The factory is a member of the base, so its shared pointer gets a deleter that does
        // nothing; a normal one would try to free a member. The pickup system is added ahead of
        // the perform one, and a single update has to both create the tool and hand it to the
        // collector.
        items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Initializer(std::make_shared<Ecs::Common::Destroy::DestroyOnDisposeSystem>())
                                      .Update(std::make_shared<ToolPickupSystem>(
                                          std::shared_ptr<ToolFactory>(&factory, [](ToolFactory*) {}), analytics))
                                      .Update(std::make_shared<UnitPerformPickupSystem>())
                                      .Build());
        collector = items.world->CreateEntity();
        // Picked-up tools are listed in this component by kind of work, so the collector needs it
        // before the first store.
        items.world->GetStash<Units::PerformComponent>().Set(collector, {});
    }
    ~ToolPickupRun() { items.cobble->PopSystems(); }

    // Stores one item for the collector and runs a full update with it. Afterwards just the
    // StoreItem is removed; the entity itself is returned alive, so callers can still read the
    // StoreToolItem that the pickup left on it.
    Entity Store(Entity templateEntity) {
        const Entity store = items.world->CreateEntity();
        items.world->GetStash<StoreItem>().Set(
            store, StoreItem{{templateEntity, 1}, collector, ItemSourceType::LocationItem, "LIT_AXE"});
        items.world->Update(0.02f);
        // Stored once: the entity lives one frame.
        items.world->GetStash<StoreItem>().Remove(store);
        items.world->Commit();
        return store;
    }
    // Looks the component up on each call, so tests don't hold a reference across updates that may
    // change the stash.
    Units::PerformComponent& Perform() { return items.world->GetStash<Units::PerformComponent>().Get(collector); }
    // Nothing in this fixture cleans up display requests, so this is the total made so far rather
    // than the number from the last store.
    std::size_t Displays() { return items.world->GetStash<DisplayToolRequest>().Count(); }

    std::shared_ptr<ToolAnalytics> analytics = std::make_shared<ToolAnalytics>();
    Entity collector;
};

// Stores an axe, a pick and some wood. Both tools are reported and listed under their kind, the
// first alone asks to be shown, and the wood leaves no trace as a tool.
TEST(ToolPickupTest, OnlyTheFirstToolOfACollectorIsShownAndEachIsReportedAndHeldByItsKind) {
    ToolPickupRun run;
    const Entity axe = run.Template("TOOL_AXE", ToolPerformType::Chop, {1, 1.5f});
    const Entity pick = run.Template("TOOL_PICK", ToolPerformType::Mine, {1});
    const Entity wood = run.items.Template("RES_WOOD");
    const Entity first = run.Store(axe);
    const Entity tool = run.items.world->GetStash<StoreToolItem>().Get(first).tool;
    EXPECT_EQ(run.Perform().availableTools.at(ToolPerformType::Chop), tool);
    EXPECT_EQ(run.Displays(), 1u);
    // One request exists at this point, so the first match of the filter is the one for the axe.
    EXPECT_EQ(run.items.world->GetStash<DisplayToolRequest>().Get(
                  *run.items.world->Filter().With<DisplayToolRequest>().Build().begin()).tool,
              tool);
    EXPECT_TRUE(run.items.world->GetStash<Ecs::Database::IsDirtyFlag>().Has(run.collector));
    EXPECT_EQ(ToolAspect(*run.items.world, tool).LevelIndex(), 0);

    run.Store(pick);
    // Still 1: the axe's request has not been removed, so the pick added none.
    EXPECT_EQ(run.Displays(), 1u);
    EXPECT_EQ(run.Perform().availableTools.size(), 2u);
    // Wood is made without a tool template, so its store gets no tool and the analytics list below
    // stays at two entries.
    const Entity resource = run.Store(wood);
    EXPECT_FALSE(run.items.world->GetStash<StoreToolItem>().Has(resource));
    // The 4 is the numeric value of LocationItem, the source type that Store passes.
    EXPECT_EQ(run.analytics->added, (std::vector<std::string>{"TOOL_AXE/4/LIT_AXE", "TOOL_PICK/4/LIT_AXE"}));
}

// Picks up the same kind twice. The second tool is still created, but the collector keeps the
// first and a warning names the template.
TEST(ToolPickupTest, ASecondToolOfAKindHeldLeavesTheHeldOneAndGoesWithItsStore) {
    ToolPickupRun run;
    Kestrel::Testing::LogCapture log;
    const Entity axe = run.Template("TOOL_AXE", ToolPerformType::Chop, {1, 1.5f});
    const Entity first = run.Store(axe);
    const Entity held = run.items.world->GetStash<StoreToolItem>().Get(first).tool;
    // Puts the first tool in the collector's hand, so the test can see that a second pickup
    // doesn't swap it.
    run.Perform().tool = held;
    const Entity second = run.Store(axe);
    const Entity extra = run.items.world->GetStash<StoreToolItem>().Get(second).tool;
    EXPECT_NE(extra, held);
    EXPECT_EQ(run.Perform().availableTools.at(ToolPerformType::Chop), held);
    EXPECT_EQ(run.Perform().tool, held);
    EXPECT_TRUE(log.Contains(Kestrel::Engine::LogType::Warning, "TOOL_AXE"));
    // The surplus tool belongs to the store that brought it: disposing the store disposes the tool
    // too, while the held one lives on.
    run.items.world->DisposeEntity(second);
    EXPECT_FALSE(run.items.world->IsAlive(extra));
    EXPECT_TRUE(run.items.world->IsAlive(held));
}

TEST(ToolLoadingTest, SavedToolsLoadInOrderWithTheirModelIdsAndAnUnknownModelFails) {
    ToolWorld tools;
    auto models = std::make_shared<App::ModelsRepository>();
    // A model with two levels whose asset keys all differ, so the order of loading can be read
    // from the keys.
    auto axe = std::make_shared<ToolDataModel>();
    axe->SetName("TOOL_AXE");
    axe->levels = {ToolLevel{{"Items/TOOL_AXE_1"}, {"Icons/TOOL_AXE_1"}, 1, 1, {}},
                   ToolLevel{{"Items/TOOL_AXE_2"}, {"Icons/TOOL_AXE_2"}, 1.25f, 1.5f, {}}};
    axe->performType = ToolPerformType::Chop;
    models->AddModel(axe);
    // Keeps the keys it was asked for, which are compared further down.
    auto assets = std::make_shared<Testing::NullAssetLoader>();
    auto loader = std::make_shared<ItemTemplateLoader>(
        tools.items.cobble, std::make_shared<Ecs::Database::MemoryRuntimeDatabase>(), assets,
        ItemTemplateLoader::Delegates{std::make_shared<ToolLoaderDelegate>(assets)});
    ToolStateLoader stateLoader(Kestrel::Di::InjectionConstructor{}, models, loader);

    // The saved id differs from the model name on purpose: the loaded data must carry TOOL_AXE,
    // not the old id, while level 1 and the worn flag pass through unchanged.
    auto loading = stateLoader.LoadAsync({ToolState{"an-old-id", "TOOL_AXE", 1, true}}, {});
    // The load is finished by this frame, so the result is read after it.
    tools.items.Frame();
    const std::vector<ToolCreationData> loaded = loading.Result();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].id, "TOOL_AXE");
    EXPECT_EQ(loaded[0].level, 1);
    EXPECT_TRUE(loaded[0].worn);
    const ToolTemplate& made = tools.items.world->GetStash<ToolTemplate>().Get(loaded[0].template_);
    EXPECT_EQ(made.type, ToolPerformType::Chop);
    ASSERT_EQ(made.levels.size(), 2u);
    EXPECT_FLOAT_EQ(made.levels[1].multiplier, 1.5f);
    // Each level's skin, then its icon, one after the other.
    const std::vector<std::string> levelKeys(assets->asked.end() - 4, assets->asked.end());
    EXPECT_EQ(levelKeys, (std::vector<std::string>{"Items/TOOL_AXE_1", "Icons/TOOL_AXE_1", "Items/TOOL_AXE_2",
                                                   "Icons/TOOL_AXE_2"}));

    // An unknown model doesn't throw from the LoadAsync call; the failure comes out when the
    // result is read.
    auto unknown = stateLoader.LoadAsync({ToolState{"x", "TOOL_NOPE", 0, false}}, {});
    tools.items.Frame();
    EXPECT_THROW(unknown.Result(), std::exception);
    // With nothing to load, the result is ready without running a frame.
    auto none = stateLoader.LoadAsync({}, {});
    EXPECT_TRUE(none.Result().empty());
}

// --- the HUD widget

TEST(ToolHUDColorTest, TheHighestEntryAtOrBelowTheLevelWins) {
    // Level 2 is listed twice to settle ties: the earlier entry, red, wins over green. Level 1
    // falls back to the entry for 0, and level 7 takes the one for 2, the highest not above it.
    const std::vector<ToolHUDLevelColor> colors = {{0, Color::White()}, {2, Color::Red()}, {2, Color::Green()}};
    const std::vector<std::pair<int, Color>> cases = {
        {0, Color::White()}, {1, Color::White()}, {2, Color::Red()}, {7, Color::Red()}};
    for (const auto& [level, color] : cases) {
        EXPECT_EQ(ToolHUDViewComponent::ColorOf(colors, level), color) << level;
    }
    // The sole entry starts at level 1, so nothing is at or below 0 and there is no default colour
    // to fall back on. The message is compared whole, including the level that was asked for.
    try {
        (void)ToolHUDViewComponent::ColorOf({{1, Color::Red()}}, 0);
        ADD_FAILURE() << "no colour for level 0";
    } catch (const Kestrel::ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Не найден уровень для 0");
    }
}

// Builds the HUD widget from engine objects and an axe template with two levels. The HUD system
// runs in the late step and the entity cleanup after it, so tests drive those two steps.
struct HudRun : ToolWorld {
    HudRun() {
        auto& object = Kestrel::Engine::GameObject::Create("ToolHUD");
        view.root = &object.AddComponent<Kestrel::Engine::RectTransform>();
        view.canvasGroup = &object.AddComponent<Kestrel::Engine::CanvasGroup>();
        view.icon = &Kestrel::Engine::GameObject::Create("Icon", &object.GetTransform())
                         .AddComponent<Kestrel::Engine::Image>();
        view.text = &Kestrel::Engine::GameObject::Create("Level", &object.GetTransform())
                         .AddComponent<Kestrel::Engine::Text>();
        // White for index 0 and green for index 1, so the text colour tells which level is on
        // display.
        view.colors = {{0, Color::White()}, {1, Color::Green()}};
        widget = items.world->CreateEntity();
        items.world->GetStash<ToolHUDViewComponent>().Set(widget, view);
        system = std::make_shared<ToolHUDViewSystem>();
        items.cobble->PushSystems(Testing::GroupBuilder(Ecs::SystemGroupIds::Stage)
                                      .Late(system)
                                      .Cleanup(std::make_shared<Ecs::Common::OneFrame::DestroyEntityCleanupSystem>())
                                      .Build());
        items.Frame();
        axeTemplate = Template("TOOL_AXE", ToolPerformType::Chop, {1, 1.5f});
        // Template leaves the icons null. Each level gets a sprite of its own here, or comparing
        // icons could not tell the levels apart.
        auto& levels = items.world->GetStash<ToolTemplate>().Get(axeTemplate).levels;
        levels[0].icon = std::make_shared<Kestrel::Engine::Sprite>();
        levels[1].icon = std::make_shared<Kestrel::Engine::Sprite>();
    }
    // Runs before the base is destroyed, so the systems are popped while the world still exists.
    ~HudRun() { items.cobble->PopSystems(); }

    // Sends one display request through the late step and then the cleanup. The order matters: the
    // HUD has to see the request before cleanup destroys its entity, so the entity returned is
    // expected to be dead.
    Entity Request(Entity tool) {
        const Entity request = items.world->CreateEntity();
        items.world->GetStash<DisplayToolRequest>().Set(request, DisplayToolRequest{tool});
        items.world->LateUpdate(0.02f);
        items.world->CleanupUpdate(0.02f);
        return request;
    }
    // Gives the component that the system works on. Tests read the cached tool and the tween here,
    // not from the view member that was used to fill it.
    ToolHUDViewComponent& View() { return items.world->GetStash<ToolHUDViewComponent>().Get(widget); }

    ToolHUDViewComponent view;
    Entity widget;
    Entity axeTemplate;
    std::shared_ptr<ToolHUDViewSystem> system;
};

// Goes through the three cases in turn: no tool shown yet, a different tool, and the same tool
// again.
TEST(ToolHUDTest, TheFirstToolPopsInAnotherSwitchesFromAlphaZeroAndTheSameOneOnlyRefreshes) {
    HudRun run;
    auto& world = *run.items.world;
    const Entity axe = run.Tool(run.axeTemplate, 0);
    const Entity better = run.Tool(run.axeTemplate, 1);
    const Entity first = run.Request(axe);
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_EQ(run.View().cachedEntity, axe);
    EXPECT_TRUE(run.View().tween.IsActive());
    EXPECT_EQ(run.View().icon->GetSprite(), ToolAspect(world, axe).Level().icon);
    EXPECT_EQ(run.View().text->GetColor(), Color::White());

    // Set by hand to a value that no animation start would give, so that the drop to 0 below can
    // be seen.
    run.View().canvasGroup->SetAlpha(0.7f);
    run.Request(better);
    EXPECT_EQ(run.View().cachedEntity, better);
    EXPECT_FLOAT_EQ(run.View().canvasGroup->Alpha(), 0);
    EXPECT_EQ(run.View().text->GetColor(), Color::Green());
    EXPECT_EQ(run.View().icon->GetSprite(), ToolAspect(world, better).Level().icon);

    // Kept for comparison: an equal handle after the next request means that no new tween replaced
    // this one.
    const Kestrel::Tween::Handle playing = run.View().tween;
    run.View().canvasGroup->SetAlpha(0.7f);
    // Changes the level of the tool already on display, so the refresh has something to show:
    // green for index 1 must turn to white for index 0.
    ToolAspect(world, better).State().level = 0;
    run.Request(better);
    EXPECT_TRUE(run.View().tween == playing) << "the same tool plays nothing";
    EXPECT_FLOAT_EQ(run.View().canvasGroup->Alpha(), 0.7f);
    EXPECT_EQ(run.View().text->GetColor(), Color::White()) << "but refreshes";
}

TEST(ToolHUDTest, ThePlayerStartingWorkShowsItsToolAndAGoneToolsRequestIsStillRemoved) {
    HudRun run;
    auto& world = *run.items.world;
    const Entity gone = run.Tool(run.axeTemplate, 0);
    // The tool is gone before it is requested. The HUD must pass over it without caching it, yet
    // the request entity still has to go, or it would come back in each later step.
    world.DisposeEntity(gone);
    const Entity request = run.Request(gone);
    EXPECT_FALSE(world.IsAlive(request));
    EXPECT_TRUE(run.View().cachedEntity.IsNull());

    const Entity axe = run.Tool(run.axeTemplate, 1);
    const Entity player = world.CreateEntity();
    // No display request is made here. The player mark, the perform component naming the axe and
    // the start frame together make the HUD show the tool.
    world.GetStash<Units::ControlledByPlayer>().Set(player, {});
    world.GetStash<Units::PerformComponent>().Set(player, Units::PerformComponent{axe, 0, {}, {}});
    world.GetStash<Units::StartPerformFrame>().Set(player, {});
    // The late step alone is enough, as there is no request entity to clean up.
    world.LateUpdate(0.02f);
    EXPECT_EQ(run.View().cachedEntity, axe);

    // Disposing the system hides the widget, even though the axe was put on display just before.
    run.system->Dispose();
    EXPECT_FLOAT_EQ(run.View().canvasGroup->Alpha(), 0);
}

}  // namespace
}  // namespace Cobbleton::Items
