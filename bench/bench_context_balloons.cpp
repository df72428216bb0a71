// links: cobbleton_stages_hints cobbleton_stages cobbleton_app
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "items/components/InventoryModel.h"
#include "items/components/ToolStateComponent.h"
#include "items/containers/ResourceContainerComponents.h"
#include "items/tools/ToolComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "stages/components/ContextBalloonComponent.h"
#include "stages/hints/ContextHints.h"
#include "units/collision/CollisionComponents.h"
#include "units/interaction/InteractableComponent.h"
#include "units/interaction/PerformComponent.h"
#include "units/interaction/PerformSystems.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"
#include "world/common/oneframe/DestroyEntityFlag.h"
#include "world/conditions/ConditionComponents.h"
#include "world/conditions/HintData.h"
#include "world/handlers/HandlerComponents.h"

namespace {

using namespace Cobbleton;
using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::LocalizedString;

// Never met; its hint's entry is past the short-string buffer, as the pack's are.
class UnmetCondition final : public Ecs::Conditions::ICondition {
public:
    // Constant, so the number of unmet conditions is the same in every frame and the work per
    // frame does not drift.
    bool IsMet() const override { return false; }
    // Returns a reference to the member, which is valid only as long as this condition lives.
    const std::shared_ptr<const Ecs::Conditions::HintData>& HintData() const override { return hint; }
    void OnAdd(Kestrel::Ecs::World&, Entity) override {}
    void OnUpdate(Kestrel::Ecs::World&, Entity) override {}
    void OnRemove(Kestrel::Ecs::World&, Entity) override {}
    // The copy shares the hint: only the pointer is duplicated, not the HintData behind it.
    std::shared_ptr<ICondition> Clone() const override { return std::make_shared<UnmetCondition>(*this); }

    // Each condition built with make_shared gets a HintData of its own. The entry has 16
    // characters, one more than the 15 that libstdc++ keeps inside the string object, so copying
    // it there allocates.
    std::shared_ptr<const Ecs::Conditions::HintData> hint = std::make_shared<const Ecs::Conditions::HintData>(
        LocalizedString("UI_Hints", "hint_wood_needed"), false, nullptr);
};

constexpr int HintObjects = 5;
// Spread evenly over the hint objects, 1000 / 5 = 200 handlers each.
constexpr int Handlers = 1000;

// The idle player touching five hint objects (their 1,000 handlers each with an unmet hinted
// condition) and a locked tree that asks for the axe's next level; its balloon is up.
struct Block {
    // The order is settings, systems, entities, then one commit. The systems are awake before the
    // first entity exists, and none of them is updated until Frame is called.
    Block() {
        settings->upgradeToolHintDelay = 1.5f;
        settings->shouldUpgradeToolMessage = LocalizedString("UI_Hints", "hint_should_upgrade_tool");
        settings->toolLevelCaption = LocalizedString("UI_Hints", "hint_tool_level_caption");
        // The same order in which Frame updates them. The list holds plain pointers to members, so
        // nothing is owned or copied here.
        for (Ecs::Systems::SimpleInitializer* system : std::initializer_list<Ecs::Systems::SimpleInitializer*>{
                 &collision, &conditions, &upgradeCollision, &upgrade, &balloons}) {
            system->SetWorld(&world);
            system->OnAwake();
        }
        const Entity axeTemplate = world.CreateEntity();
        Items::ToolTemplate axe{"TOOL_AXE", Items::ToolPerformType::Chop, {}, LocalizedString()};
        // Three levels, so that the level after the tool's current one exists in the template. The
        // sprites are all cut from the one shared texture.
        for (int i = 0; i < 3; ++i) {
            axe.levels.push_back({nullptr, Kestrel::Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}), 1, 1, {}});
        }
        world.GetStash<Items::ToolTemplate>().Set(axeTemplate, axe);
        const Entity tool = world.CreateEntity();
        world.GetStash<Items::ToolComponent>().Set(tool, {Items::ToolPerformType::Chop});
        // The tool stands at 0 while the tree below asks for 1, which leaves the axe one level
        // short.
        world.GetStash<Items::ToolStateComponent>().Set(tool, {"TOOL_AXE", 0, axeTemplate});

        player = Placed(world.CreateEntity(), "Player");
        world.GetStash<Units::ControlledByPlayer>().Set(player, {});
        world.GetStash<Units::CollisionUpdateFrame>().Set(player, Units::CollisionUpdateFrame::Create());
        world.GetStash<Units::InIdleStateFlag>().Set(player, {});
        Units::PerformComponent perform;
        // Registered under Chop, the same type the tree's InteractableComponent names, so the tree
        // and this tool are matched by type.
        perform.AddTool(Items::ToolPerformType::Chop, tool);
        world.GetStash<Units::PerformComponent>().Set(player, perform);

        GameObject& view = GameObject::Create("Balloon");
        // Kept inactive while the components are added and the four references filled, and
        // activated only afterwards, so the balloon is never active half wired.
        view.SetActive(false);
        auto& balloon = view.AddComponent<Stages::ContextBalloon>();
        auto* text = &GameObject::Create("Text", &view.GetTransform()).AddComponent<Kestrel::Engine::Text>();
        balloon.text = text;
        // The localizer sits on the same object as the text it belongs to, while the icon and the
        // caption get child objects of their own.
        balloon.localizedMessage = &text->GetGameObject().AddComponent<Kestrel::Engine::LocalizeStringEvent>();
        balloon.icon = &GameObject::Create("Icon", &view.GetTransform()).AddComponent<Kestrel::Engine::Image>();
        balloon.caption = &GameObject::Create("Caption", &view.GetTransform())
                               .AddComponent<Kestrel::Engine::LocalizeStringEvent>();
        view.SetActive(true);
        world.GetStash<Stages::ContextBalloonComponent>().Set(
            player, {Kestrel::Engine::Ref<Stages::ContextBalloon>(&balloon), false});

        // This reference is used down to the end of the constructor. No line below sets another
        // CollisionUpdateFrame while it is held.
        auto& frame = world.GetStash<Units::CollisionUpdateFrame>().Get(player);
        std::vector<Entity> objects;
        for (int i = 0; i < HintObjects; ++i) {
            GameObject& target = GameObject::Create("Target");
            auto& provider = target.AddComponent<Units::CollisionTargetProvider>();
            const Entity object = Placed(world.CreateEntity(), "HintObject");
            // What the player touches is the provider's entity, not the hint object. This
            // reference is the link between the two, so both the component and the collision entry
            // must come from the same provider.
            world.GetStash<Stages::ConditionHintObject>().Set(
                object, {Kestrel::Engine::Ref<Kestrel::Ecs::EntityProvider>(&provider)});
            frame.activeCollision->push_back(provider.GetEntity());
            objects.push_back(object);
        }
        for (int i = 0; i < Handlers; ++i) {
            const Entity handler = world.CreateEntity();
            // The remainder deals the handlers out in turn: handlers 0, 5 and 10 go to object 0,
            // and handler 7 goes to object 2.
            world.GetStash<Ecs::Handlers::HandlerComponent>().Set(
                handler, Ecs::Handlers::HandlerComponent{"handler", objects[static_cast<std::size_t>(i % HintObjects)]});
            world.GetStash<Ecs::Common::Activation::IsActive>().Set(handler, {});
            // A separate condition for each handler, so no two handlers share condition state.
            world.GetStash<Ecs::Conditions::ConditionComponent>().Set(
                handler, Ecs::Conditions::ConditionComponent{{std::make_shared<UnmetCondition>()}});
        }
        const Entity tree = Placed(world.CreateEntity(), "Tree");
        Items::ResourceContainerComponent container;
        container.isLocked = true;
        world.GetStash<Items::ResourceContainerComponent>().Set(tree, container);
        world.GetStash<Units::InteractableComponent>().Set(tree, {true, Items::ToolPerformType::Chop, 1});
        // The sixth entry in the list, after the five targets.
        frame.activeCollision->push_back(tree);
        // A single commit covers all the entities and components set above, before the first frame
        // runs.
        world.Commit();
    }
    // Runs while the systems are still alive, since members are destroyed only after this body.
    ~Block() { world.Dispose(); }

    // Gives the entity a game object of its own with a transform, and returns the same entity so
    // that the call can wrap CreateEntity.
    Entity Placed(Entity entity, const std::string& name) {
        GameObject& object = GameObject::Create(name);
        world.GetStash<Ecs::Common::TransformComponent>().Set(
            entity, {Kestrel::Engine::Ref<Kestrel::Engine::Transform>(&object.GetTransform())});
        return entity;
    }

    // The update and late phases of the block, then the frame's cleanup of its requests.
    void Frame() {
        // A commit follows each system, so that what one adds or removes is settled before the
        // next looks at it. The balloon system comes last because it shows what the hint systems
        // asked for.
        collision.OnUpdate(Step);
        world.Commit();
        conditions.OnUpdate(Step);
        world.Commit();
        upgradeCollision.OnUpdate(Step);
        world.Commit();
        upgrade.OnUpdate(Step);
        world.Commit();
        balloons.OnUpdate(Step);
        world.Commit();
        // Must come after the balloon update: clearing the requests earlier would leave that
        // system nothing to show.
        world.GetStash<Stages::ShowContextHintFrame>().RemoveAll();
        // Entities carrying DestroyEntityFlag last for one call of Frame. Without this they would
        // pile up, and each measured frame would be slower than the one before.
        for (const Entity entity : *oneFrame) {
            world.DisposeEntity(entity);
        }
        world.Commit();
    }

    static constexpr float Step = 1.0f / 60.0f;
    // The clock, the loop and the runtime are each built from the one before, so their declaration
    // order matters. Frame does not advance this clock; it passes time to the systems as Step.
    std::shared_ptr<Kestrel::Engine::ManualClock> clock = std::make_shared<Kestrel::Engine::ManualClock>();
    Kestrel::Engine::FrameLoop loop{clock};
    Kestrel::Engine::Runtime runtime{loop};
    Kestrel::Ecs::World world;
    // Needs the world, so it must stay declared below it.
    Kestrel::Ecs::Filter* oneFrame = &world.Filter().With<Ecs::Common::OneFrame::DestroyEntityFlag>().Build();
    // Handed to both upgrade systems at construction and filled in the constructor body, before
    // OnAwake is called on them.
    std::shared_ptr<Units::PerformSystemSettings> settings = std::make_shared<Units::PerformSystemSettings>();
    Stages::ConditionHintCollisionSystem collision;
    // The inventory starts empty.
    Stages::ConditionHintSystem conditions{std::make_shared<Items::InventoryModel>()};
    Stages::UpgradeToolHintCollisionSystem upgradeCollision{settings};
    Stages::UpgradeToolHintSystem upgrade{settings};
    Stages::ContextBalloonSystem balloons;
    std::shared_ptr<Kestrel::Engine::Texture2D> texture = std::make_shared<Kestrel::Engine::Texture2D>(4, 4);
    Entity player;
};

// The player idle among 1,000 handlers touching 5 hint objects, the balloon up, past the tool hint's delay.
void BM_ContextBalloonBlockIdleAmongAThousandHandlers(benchmark::State& state) {
    Block block;
    // 120 frames of 1/60 s make 2 s, more than the 1.5 s delay, which takes 90 frames. Raising the
    // delay or shortening Step means raising this count too.
    for (int i = 0; i < 120; ++i) {
        block.Frame();  // past the delay, pools and stashes warm
    }
    // Without the balloon the loop would time a different and cheaper path, so the run reports an
    // error instead of a misleading figure.
    if (!block.world.GetStash<Stages::ContextBalloonComponent>().Get(block.player).isShown) {
        state.SkipWithError("the balloon is not up");
        return;
    }
    const std::size_t before = BenchSupport::Allocations();
    for (auto _ : state) {
        block.Frame();
    }
    // The average over the measured frames alone, since the warm-up came before the first reading.
    state.counters["allocations_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ContextBalloonBlockIdleAmongAThousandHandlers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
