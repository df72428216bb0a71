/*
 * Checks the shipped content end to end and the errors for a faulty state graph. The first test
 * reads the pack's JSON into assets, stores them, links them, walks the player's states by index
 * and then builds a real unit from the templates to inspect its components. The second runs small
 * hand-written graphs through the same store and link steps and compares the error text. In both,
 * every asset has to be stored before the links are resolved, because states, actions and
 * decisions refer to one another by id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "world/decor/Registration.h"
#include "app/GameDataAssets.h"
#include "app/models/EditorDataSource.h"
#include "app/models/ModelsRepository.h"
#include "audio/AudioModuleInstaller.h"
#include "combat/Registration.h"
#include "combat/health/HealthComponent.h"
#include "core/assets/DataAssetRegistry.h"
#include "platform/di/Container.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/nav/engine/NavigationComponents.h"
#include "support/EngineHarness.h"
#include "units/Registration.h"
#include "units/Unit.h"
#include "units/UnitFactory.h"
#include "units/canvas/UnitCanvasView.h"
#include "units/animation/UnitAnimator.h"
#include "units/collision/CollisionComponents.h"
#include "units/fsm/UnitActions.h"
#include "units/fsm/UnitDecisions.h"
#include "units/fsm/UnitFsmState.h"
#include "units/player/PlayerComponents.h"
#include "units/player/PlayerRegistration.h"
#include "units/player/PlayerUnitData.h"
#include "units/player/PlayerUnitDataConverter.h"
#include "units/records/PlayerUnitState.h"
#include "world/WorldTestSupport.h"
#include "world/common/EffectsComponent.h"
#include "world/common/PhysicsComponent.h"
#include "world/common/TransformComponent.h"
#include "world/common/animations/AnimatorClipTimings.h"

namespace Cobbleton::Units {
namespace {

// The file's stem becomes the asset's id: "units/UNIT_PLAYER_NEW.json" is later found as
// "UNIT_PLAYER_NEW", and links use the same name. The path given last starts with "models/". A
// file that cannot be opened is not noticed here; the registry then gets an empty text.
std::shared_ptr<Kestrel::DataAsset> ReadModel(const Kestrel::DataAssetRegistry& registry,
                                              const std::string& file) {
    const std::filesystem::path path = std::filesystem::path(COBBLETON_ASSETS_DIR) / "models" / file;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return registry.Read(text.str(), path.stem().string(), "models/" + file);
}

// Stores an asset as start-up sorts the label: models, actions and decisions apart.
void Store(App::ModelsRepository& models, const std::shared_ptr<Kestrel::DataAsset>& asset) {
    if (auto action = std::dynamic_pointer_cast<UnitAction>(asset)) {
        models.AddUnitActions({action});
    } else if (auto decision = std::dynamic_pointer_cast<UnitDecision>(asset)) {
        models.AddUnitDecisions({decision});
    } else {
        // States come this way too, as do items and equipment. The cast yields null for an asset
        // that is no BaseDataModel.
        models.AddModel(std::dynamic_pointer_cast<App::BaseDataModel>(asset));
    }
}

// The pack's player data, read as start-up reads it, makes a whole player unit.
TEST(UnitContentTest, ThePacksPlayerDataMakesAUnit) {
    Combat::RegisterComponents();
    const auto registry = App::GameDataAssets();
    // The positions matter: index 0 is the player model, 1 its starting record, 2 the unit
    // settings, and the test reads them back by number further down. The graph's assets are only
    // appended, so these three stay in place.
    std::vector<std::shared_ptr<Kestrel::DataAsset>> assets = {
        ReadModel(*registry, "units/UNIT_PLAYER_NEW.json"),
        ReadModel(*registry, "units/UNIT_PLAYER_STATE.json"),
        ReadModel(*registry, "settings/UnitSettings.json")};
    App::ModelsRepository models;
    models.AddModel(std::dynamic_pointer_cast<App::BaseDataModel>(assets[0]));
    // The player's state graph: its states and the actions and decisions they name.
    std::vector<std::string> graph = {"units/STATE_PLAYER_IDLE.json", "units/STATE_PLAYER_ATTACK.json",
                                      "units/STATE_PLAYER_WORK.json", "units/STATE_PLAYER_INTERACT.json"};
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(COBBLETON_ASSETS_DIR) / "models/units/fsm")) {
        // The whole folder is taken, so a new action or decision file needs no change here, while
        // a new state has to be added to the list above. The directory gives its files in no fixed
        // order, which does no harm since nothing is linked until all are stored.
        graph.push_back("units/fsm/" + file.path().filename().string());
    }
    // The levels' price item and the worn helmet.
    graph.push_back("items/RES_GOLD.json");
    graph.push_back("equipment/EQUIP_HELMET.json");
    for (const std::string& file : graph) {
        assets.push_back(ReadModel(*registry, file));
        Store(models, assets.back());
    }
    // Linking waits for the whole set because the graph has cycles: idle leads to attack and
    // attack back to idle, so no reading order could have each target ready in time.
    models.ResolveLinks(assets);

    const auto player = models.GetModel<PlayerUnitDataModel>("UNIT_PLAYER_NEW");
    ASSERT_NE(player->State(), nullptr);
    EXPECT_EQ(player->State()->Id(), "STATE_PLAYER_IDLE");
    const auto& idle = *player->State();
    ASSERT_EQ(idle.enterActions.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<BlockAttackAction>(idle.enterActions[1].Get()), nullptr);
    // The transitions are checked by index, so their order in the file is part of the test: 0
    // waits for the boomerang, 1 holds a ranged weapon on the move, 2 goes to attack, 3 to work,
    // and 4 to a state whose first transition returns to idle. Inserting one shifts all the checks
    // after it.
    ASSERT_EQ(idle.transitions.size(), 5u);

    // Nothing is entered while a thrown boomerang is away.
    EXPECT_FALSE(idle.transitions[0].condition.truth);
    // With truth set to false the condition holds while the boomerang has not returned. The empty
    // next state means that idle is kept.
    EXPECT_NE(std::dynamic_pointer_cast<HasBoomerangReturnedDecision>(idle.transitions[0].condition.decision.Get()),
              nullptr);
    EXPECT_EQ(idle.transitions[0].nextState.Get(), nullptr);

    // A ranged weapon is not drawn on the move: moving breaks its swing (the attack is blocked), so the
    // attack state would sit blocked with its target in range and never allow the next one.
    const auto rangedOnTheMove = [](const UnitDecision* decision, bool withTarget) {
        // Only an AndUnitDecision can match; for any other kind, or for null, the cast gives null
        // and the answer is no.
        const auto* all = dynamic_cast<const AndUnitDecision*>(decision);
        if (all == nullptr) {
            return false;
        }
        bool ranged = false;
        bool moving = false;
        bool target = false;
        bool swinging = false;
        // Conditions are recognised by type together with their truth, in any order, and further
        // ones are ignored. A negated IsNotMovingDecision reads as moving. A negated
        // AttackInProgressDecision sets the flag named swinging, so that flag means that no swing
        // is running.
        for (const auto& condition : all->conditions) {
            const UnitDecision* inner = condition.decision.Get().get();
            ranged = ranged || (condition.truth && dynamic_cast<const HasRangeWeaponDecision*>(inner) != nullptr);
            moving = moving || (!condition.truth && dynamic_cast<const IsNotMovingDecision*>(inner) != nullptr);
            target = target || (condition.truth && dynamic_cast<const TargetInAttackRangeDecision*>(inner) != nullptr);
            swinging = swinging || (!condition.truth && dynamic_cast<const AttackInProgressDecision*>(inner) != nullptr);
        }
        // Idle asks for a target in range, the attack state for a swing that is no longer running;
        // the flag picks which of the two must be present besides the ranged weapon and the
        // movement.
        return ranged && moving && (withTarget ? target : swinging);
    };
    EXPECT_TRUE(idle.transitions[1].condition.truth);
    EXPECT_TRUE(rangedOnTheMove(idle.transitions[1].condition.decision.Get().get(), true));
    EXPECT_EQ(idle.transitions[1].nextState.Get(), nullptr) << "idle waits for the stop";

    // The attack: open while a swing runs or the target is in range, back to idle once it is not.
    EXPECT_EQ(idle.transitions[2].nextState.Id(), "STATE_PLAYER_ATTACK");
    EXPECT_NE(std::dynamic_pointer_cast<TargetInAttackRangeDecision>(idle.transitions[2].condition.decision.Get()),
              nullptr);
    const auto attack = idle.transitions[2].nextState.Get();
    ASSERT_EQ(attack->enterActions.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<AllowAttackAction>(attack->enterActions[0].Get()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ShowWeaponAction>(attack->enterActions[1].Get()), nullptr)
        << "a fight brings the worn weapon back in hand";
    ASSERT_EQ(attack->exitActions.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<BlockAttackAction>(attack->exitActions[0].Get()), nullptr);
    // By index again: 0 drops a broken ranged swing, 1 stays while a swing runs, 2 and 3 are told
    // apart by their truth, true staying in the attack and false going back to idle.
    ASSERT_EQ(attack->transitions.size(), 4u);
    EXPECT_TRUE(rangedOnTheMove(attack->transitions[0].condition.decision.Get().get(), false))
        << "a ranged swing broken by moving goes back to idle";
    // Compares addresses, not ids: the link back must lead to the very idle state the walk began
    // with, not to a second copy of it.
    EXPECT_EQ(attack->transitions[0].nextState.Get().get(), &idle);
    EXPECT_NE(std::dynamic_pointer_cast<AttackInProgressDecision>(attack->transitions[1].condition.decision.Get()),
              nullptr);
    EXPECT_EQ(attack->transitions[1].nextState.Get(), attack);
    EXPECT_TRUE(attack->transitions[2].condition.truth);
    EXPECT_EQ(attack->transitions[2].nextState.Get(), attack);
    EXPECT_FALSE(attack->transitions[3].condition.truth);
    EXPECT_EQ(attack->transitions[3].nextState.Get().get(), &idle);

    EXPECT_EQ(idle.transitions[3].nextState.Id(), "STATE_PLAYER_WORK");
    EXPECT_NE(std::dynamic_pointer_cast<HasPerformTargetDecision>(idle.transitions[3].condition.decision.Get()), nullptr);
    const auto work = idle.transitions[3].nextState.Get();
    ASSERT_EQ(work->enterActions.size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<AddPerformPreparationAction>(work->enterActions[0].Get()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<BlockGetIntoTurretAction>(work->enterActions[2].Get()), nullptr)
        << "no getting into a turret while working";
    // The counterpart of the third enter action: what entering the work state blocks, leaving it
    // must allow again, or the player would stay barred from turrets after the first job.
    EXPECT_NE(std::dynamic_pointer_cast<AllowGetIntoTurretAction>(work->exitActions[2].Get()), nullptr);
    ASSERT_EQ(work->transitions.size(), 1u);
    EXPECT_FALSE(work->transitions[0].condition.truth);
    // The fifth target is not checked by name, only that its first transition closes the circle to
    // the same idle object.
    EXPECT_EQ(idle.transitions[4].nextState.Get()->transitions[0].nextState.Get().get(), &idle);
    ASSERT_EQ(player->Levels().size(), 3u);
    EXPECT_GT(player->levels[0].idleHealthRegen, 0);
    // Level 0 is the level the starting record below gives the player, so it costs nothing; the
    // price of each later level is the number of gold items, 12 and then 40.
    EXPECT_EQ(player->levels[0].priceCount, 0);
    EXPECT_EQ(player->levels[1].priceItem.Id(), "RES_GOLD");
    EXPECT_EQ(player->levels[1].priceCount, 12);
    EXPECT_EQ(player->levels[2].priceCount, 40);
    for (const PlayerLevel& level : player->levels) {
        EXPECT_EQ(level.modifications.size(), 1u) << "the low-health defense of " << level.id;
    }
    ASSERT_EQ(player->UnitPrefabs().size(), 1u);

    // The starting record is a separate asset from the model and was never put in the repository.
    // The converter turns it into the saved form of a unit, which names its model and equipment by
    // id.
    const auto initial = std::dynamic_pointer_cast<PlayerUnitDataState>(assets[1]);
    ASSERT_NE(initial, nullptr);
    const auto unitState = PlayerUnitDataConverter().Convert(*initial);
    EXPECT_EQ(unitState->model, "UNIT_PLAYER_NEW");
    EXPECT_EQ(unitState->level, 0);
    ASSERT_EQ(unitState->equipment.size(), 1u);
    EXPECT_EQ(unitState->equipment[0].model, "EQUIP_HELMET");
    EXPECT_TRUE(unitState->equipment[0].worn) << "the helmet is worn from the first spawn";

    const auto settings = std::dynamic_pointer_cast<UnitSettings>(assets[2]);
    ASSERT_NE(settings, nullptr);
    // The harness gets the assets folder so that templates can be loaded by key. The repository
    // handed over below is wrapped in a shared_ptr with no owner, which will not delete the local
    // object; that works because models is declared before the harness and outlives it.
    Kestrel::Testing::EngineHarness harness(Kestrel::Engine::RuntimeOptions{COBBLETON_ASSETS_DIR});
    // The template names the pack's sound settings (its footsteps) by content key.
    harness.runtime.GetAssets().SetEditorData(std::make_shared<App::EditorDataSource>(
        COBBLETON_ASSETS_DIR, registry,
        std::shared_ptr<const App::ModelsRepository>(std::shared_ptr<void>(), &models)));
    // The component types are registered ahead of the template loads further down, as the unit and
    // canvas templates are built from components of several modules. A new kind of component on
    // the player's template needs its registration here as well.
    RegisterComponents();
    RegisterPlayerComponents();
    Kestrel::Nav::RegisterNavigationComponents();
    Audio::RegisterAudioComponents();
    // The player's skin carries the X-ray controller.
    Gameplay::RegisterDecorComponents();
    auto world = Testing::MakeWorld();
    auto container = Kestrel::Di::Container::Create();
    container->SetObjectModel(harness.runtime.GetObjectModel());
    auto& canvasRoot = harness.runtime.GetTemplates().Load(settings->unitCanvas.key).Root();
    // shared_from_this joins the ownership the component already has; a new shared_ptr around the
    // raw pointer would delete it a second time. The factory gets the same settings object, so the
    // canvas template has to be in place before Create is called.
    settings->unitCanvasTemplate = std::dynamic_pointer_cast<UnitCanvasView>(
        canvasRoot.GetComponent<UnitCanvasView>()->shared_from_this());
    auto& unitRoot = harness.runtime.GetTemplates().Load(player->UnitPrefabs()[0].key).Root();
    auto provider =
        std::dynamic_pointer_cast<UnitProvider>(unitRoot.GetComponent<UnitProvider>()->shared_from_this());

    auto templateEntity = world->CreateEntity();
    // The template entity carries the provider and the first state of the graph, and the creation
    // data refers to it, so it must be filled before the factory runs.
    world->GetStash<UnitTemplate>().Set(templateEntity, {{provider}, player->State()});
    UnitCreationData data(templateEntity);
    data.id = unitState->id;
    // The stats are taken from the first level by hand, in line with the level 0 of the converted
    // record.
    data.stats = player->levels[0].stats;
    UnitFactory factory(container->Resolve<Kestrel::Di::Instantiator>(), settings);
    auto unit =
        factory.Create(*world, data, {}, Kestrel::Engine::Quaternion::Identity(), world->CreateEntity());

    // From here on the numbers are those of the pack's files, so retuning the player's health,
    // radius or clip timings there means changing them here too.
    EXPECT_EQ(world->GetStash<Combat::HealthComponent>().Get(unit).maxHealth, 100);
    EXPECT_FLOAT_EQ(world->GetStash<Ecs::Common::PhysicsComponent>().Get(unit).radius, 0.35f);
    EXPECT_FLOAT_EQ(
        world->GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Get(unit).GetTiming("attack").pointer,
        0.45f);
    EXPECT_FLOAT_EQ(
        world->GetStash<Ecs::Common::Animations::AnimatorClipTimings>().Get(unit).GetTiming("chop").pointer, 0.5f);
    // The three parts of the navigation agent are checked one by one, since the agent component
    // could exist with some of its references unset.
    const auto& agent = world->GetStash<Ecs::Common::UnitAgent>().Get(unit);
    EXPECT_NE(agent.Seeker(), nullptr);
    EXPECT_NE(agent.Path(), nullptr);
    EXPECT_NE(agent.RVO(), nullptr);
    EXPECT_NE(world->GetStash<UnitAnimator>().Get(unit).Animator(), nullptr);
    EXPECT_EQ(world->GetStash<UnitCanvasComponent>().Get(unit).canvasPoint->GetGameObject().Name(),
              "CanvasPoint");

    // The player's own parts: its anchors and skin, an all-around box on the targets' layers and a wider one on the units', the
    // arrival effect and a controller with every parameter the unit animator sets.
    const PlayerUnit& playerUnit = world->GetStash<PlayerUnit>().Get(unit);
    EXPECT_NE(playerUnit.skin.Get(), nullptr);
    EXPECT_NE(playerUnit.backpack.Get(), nullptr);
    EXPECT_NE(playerUnit.hands.Get(), nullptr);
    // The count pins the anchors for worn items on the player's template; adding or dropping one
    // there shows up here.
    EXPECT_EQ(playerUnit.wearablePoints.points.size(), 3u);
    const auto& areas = world->GetStash<CollisionDetector>().Get(unit).CollisionAreas();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].detection, CollisionDetection::RestrictedBox);
    EXPECT_FLOAT_EQ(areas[0].angle, 180);
    EXPECT_EQ(areas[0].layerMask, Kestrel::Engine::LayerMask::GetMask(
                                      {"Pickup", "ResourcePickup", "EquipmentPickup", "Zone", "Teleport", "Interactable"}));
    // Two empty masks would also be equal, so the comparison above proves something only together
    // with this check that the mask has bits set.
    EXPECT_NE(areas[0].layerMask.value, 0);
    // The second area finds the units the player may target and that may target it.
    EXPECT_EQ(areas[1].detection, CollisionDetection::RestrictedBox);
    EXPECT_FLOAT_EQ(areas[1].radius, 9);
    EXPECT_FLOAT_EQ(areas[1].angle, 180);
    EXPECT_EQ(areas[1].layerMask, Kestrel::Engine::LayerMask::GetMask({"Unit"}));
    // GetEffect reports through its second argument whether the name was found. The flag starts as
    // false and the returned effect is not looked at.
    bool hasSpawn = false;
    world->GetStash<Ecs::Common::EffectsComponent>().Get(unit).GetEffect("spawn", hasSpawn);
    EXPECT_TRUE(hasSpawn);
    bool hasCast = false;
    world->GetStash<Ecs::Common::EffectsComponent>().Get(unit).GetEffect("perform_cast", hasCast);
    EXPECT_TRUE(hasCast);
    const Kestrel::Engine::Animator* animator = world->GetStash<UnitAnimator>().Get(unit).Animator();
    ASSERT_NE(animator, nullptr);
    // Pins the size of the controller's parameter list: one added or removed in the controller
    // fails here even if none of the hashes below is touched.
    EXPECT_EQ(animator->ParameterCount(), 31);
    for (const int hash : {UnitAnimator::AttackTrigger, UnitAnimator::PickupCarryItemTrigger, UnitAnimator::IsMovingBool,
                           UnitAnimator::InteractClipInt, UnitAnimator::VelocityForwardAnimationFloat,
                           UnitAnimator::SkillSpeedFloat, UnitAnimator::StopInteractTrigger}) {
        bool found = false;
        // Looks each hash up by scanning the parameters. The sample covers triggers, a bool, an
        // int and floats, and a failure prints the hash, not the name.
        for (const auto& parameter : animator->Parameters()) {
            found = found || parameter.nameHash == hash;
        }
        EXPECT_TRUE(found) << hash;
    }
    // A negative index would mean that the controller has no layer of that name.
    EXPECT_GE(animator->GetLayerIndex(UnitAnimator::CarryItemLayer), 0);
    EXPECT_FALSE(settings->contextBalloon.key.empty());
    // Both are closed by hand while the harness is still alive; as a local it goes only at the end
    // of the test, so the unit's engine objects still have their runtime during the clean-up.
    world->Dispose();
    container->Teardown();
}

// A broken graph fails the label, naming the file, the list and the index.
TEST(UnitContentTest, ABrokenGraphFailsTheLabelNamingTheAsset) {
    const auto registry = App::GameDataAssets();
    struct Case {
        const char* state;
        const char* expected;
    };
    // In the first case "ACT" at index 0 is good, so the index reported must be 1, not merely the
    // list. In the third the state itself is sound, and the error has to name LOOP.json, where the
    // decision lists itself as its own condition.
    const Case cases[] = {
        {R"({"type": "UnitFsmState", "enterActions": ["ACT", null]})",
         "models/units/BROKEN.json: list \"enterActions\" index 1: the action is empty"},
        {R"({"type": "UnitFsmState", "transitions": [{"condition": {"truth": true, "decision": null}}]})",
         "models/units/BROKEN.json: list \"transitions\" index 0: the decision is empty"},
        {R"({"type": "UnitFsmState", "transitions": [{"condition": {"decision": "LOOP"}}]})",
         "models/units/LOOP.json: list \"conditions\" index 0: the decision contains itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // LOOP contains itself in all three cases, so in the first two the state's own fault has
        // to be reported ahead of it. BROKEN stands first in the list given to ResolveLinks. The
        // ids and paths are passed by hand, as there are no files behind these texts.
        std::vector<std::shared_ptr<Kestrel::DataAsset>> assets = {
            registry->Read(c.state, "BROKEN", "models/units/BROKEN.json"),
            registry->Read(R"({"type": "AddIdleStateAction"})", "ACT", "models/units/ACT.json"),
            registry->Read(R"({"type": "AndUnitDecision", "conditions": [{"decision": "LOOP"}]})", "LOOP",
                           "models/units/LOOP.json")};
        App::ModelsRepository models;
        for (const auto& asset : assets) {
            Store(models, asset);
        }
        try {
            models.ResolveLinks(assets);
            // Reached only if linking did not throw; without this line a graph that is wrongly
            // accepted would pass the test in silence.
            ADD_FAILURE() << "the label loaded";
        } catch (const Kestrel::Exception& e) {
            // Searches for the expected text inside the message, so wording around it may change,
            // but the path, the list, the index and the reason must stand together as written.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Cobbleton::Units
