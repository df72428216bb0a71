/*
 * Checks how UI routing picks out and highlights a carriage, with carriages built as entities in a
 * real ECS world. The fixture links a carriage entity to a template entity, and that one to an
 * item id; routers are then made as engine objects standing for such a carriage. The tests hand
 * these targets, or plain names, to the matchers and look at the answer. The last test starts a
 * router and looks for the focus request it leaves on the carriage entity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "home/components/BaseCarriageComponent.h"
#include "home/components/CarriageFocusRequest.h"
#include "home/components/FactoryTemplate.h"
#include "home/ui/CarriageWindow.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/components/WorldObjectComponent.h"
#include "support/EngineHarness.h"
#include "ui/WindowFlags.h"
#include "ui/routing/Matchers.h"
#include "ui/routing/QuestRouteMatchers.h"
#include "ui/routing/Routers.h"
#include "world/CobbleWorld.h"

namespace Cobbleton::Ui {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;

// Gives the routers under test a manager to talk to without any routing going on: calls are
// accepted and dropped, and the page name stays empty. What a test sees thus comes from the
// matcher or the router itself.
class Manager final : public IRouterManager {
public:
    Kestrel::Task<void> RouteTo(std::optional<RouterData>, Kestrel::CancellationToken) override { co_return; }
    void Cancel() override {}
    void RemoveRouter(IRouter&) override {}
    void AddRouter(IRouter&) override {}
    void StackPage(IPage&) override {}
    void PopPage(IPage&) override {}
    void RenameTopPage(IPage&) override {}
    std::string CurrentPageName() const override { return {}; }
};

// A plain named target that stands for no entity.
class Named final : public IMatchTarget {
public:
    explicit Named(std::string name) : name(std::move(name)) {}
    std::string Name() const override { return name; }

private:
    std::string name;
};

class TestWindow final : public Home::CarriageWindow {};

struct CarriageRoutingTest : testing::Test {
    // Runs before the members are destroyed, so the ECS world is disposed while the engine and the
    // CobbleWorld around it still exist.
    ~CarriageRoutingTest() override { ecs->Dispose(); }

    Entity Item(const std::string& id) {
        const Entity entity = ecs->CreateEntity();
        ecs->GetStash<Items::ItemTemplate>().Set(entity, Items::ItemTemplate{id});
        return entity;
    }
    // A carriage slot of model `model` whose factory makes `resource` at its first level.
    Entity Factory(const std::string& model, const std::string& resource) {
        // The chain a resource search has to follow is carriage, then template entity, then item
        // entity, then the id in its ItemTemplate. The 1 is the item count, the 0 below it the
        // carriage's level.
        const Entity templateEntity = ecs->CreateEntity();
        ecs->GetStash<Home::FactoryTemplate>().Set(templateEntity, {{{Items::CountedEntityItem(Item(resource), 1)}}});
        const Entity carriage = ecs->CreateEntity();
        ecs->GetStash<Home::BaseCarriageComponent>().Set(carriage, {templateEntity, 0});
        ecs->GetStash<Stages::WorldObjectComponent>().Set(carriage, {model, model + "_1"});
        return carriage;
    }
    // The object is switched off before the component is added and on again after Construct, so
    // the router already holds its manager when it becomes active. Id and entity are set last; a
    // test must not expect them during activation.
    CarriageWindowRouter& Router(const std::string& name, Entity carriage) {
        GameObject& object = GameObject::Create(name);
        object.SetActive(false);
        auto& router = object.AddComponent<CarriageWindowRouter>();
        router.Construct(manager, nullptr, nullptr);
        object.SetActive(true);
        router.SetId(name);
        router.SetEntity(carriage);
        return router;
    }

    // Declaration order matters: the engine comes first and so is destroyed last, and the
    // CobbleWorld is built from the ECS world above it.
    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> ecs = std::make_shared<Kestrel::Ecs::World>("Home World");
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<Manager> manager = std::make_shared<Manager>();
};

TEST_F(CarriageRoutingTest, TheResourceMatcherFindsTheCarriageWhoseFactoryMakesIt) {
    const Entity sawmill = Factory("CARRIAGE_SAWMILL", "RES_PLANK");
    // This carriage has its component, but with default values, so the search for a resource stops
    // at the missing template and has to answer false.
    const Entity empty = ecs->CreateEntity();
    ecs->GetStash<Home::BaseCarriageComponent>().Set(empty, {});
    const GetResourceMatcher planks(world, "RES_PLANK");
    EXPECT_TRUE(planks.IsMatch(Router("CARRIAGE_SAWMILL", sawmill).AsRouter()));
    EXPECT_FALSE(GetResourceMatcher(world, "res_plank").IsMatch(Router("S2", sawmill).AsRouter()))
        << "the resource id's case counts";
    EXPECT_FALSE(planks.IsMatch(Named("CARRIAGE_SAWMILL"))) << "a target that stands for no entity";
    EXPECT_FALSE(planks.IsMatch(Router("EMPTY", empty).AsRouter())) << "a carriage without a factory template";
}

// Three things must hold together: the target is named "Upgrade", the window carries the opened
// flag, and its carriage has the wanted model. The checks supply them one after another, so each
// false answer has a single cause.
TEST_F(CarriageRoutingTest, TheUpgradeMatcherAnswersOnlyWhileTheWindowShowsTheCarriage) {
    const Entity sawmill = Factory("CARRIAGE_SAWMILL", "RES_PLANK");
    const Entity forge = Factory("CARRIAGE_FORGE", "RES_IRON");
    GameObject& object = GameObject::Create("CarriageWindow");
    auto& window = object.AddComponent<TestWindow>();
    window.SetCarriageEntity(forge);
    const Entity windowEntity = ecs->CreateEntity();
    ecs->GetStash<Home::CarriageWindowComponent>().Set(windowEntity, {&window});
    const UpgradeCarriageMatcher matcher(world, "carriage_sawmill");
    // The entity changes are committed before the matcher is asked. The later SetCarriageEntity
    // changes the window object and not the ECS, so it needs no commit.
    ecs->Commit();
    EXPECT_FALSE(matcher.IsMatch(Named("Upgrade"))) << "the window is not open";
    ecs->GetStash<Kestrel::Ui::WindowOpenedFlag>().Set(windowEntity, {});
    ecs->Commit();
    EXPECT_FALSE(matcher.IsMatch(Named("Upgrade"))) << "it shows another carriage";
    window.SetCarriageEntity(sawmill);
    EXPECT_TRUE(matcher.IsMatch(Named("upgrade"))) << "names and ids ignore case";
    EXPECT_FALSE(matcher.IsMatch(Named("Build")));
    EXPECT_TRUE(NameMatcher("upgrade").IsMatch(Named("Upgrade")));
}

TEST_F(CarriageRoutingTest, ACarriageRouterTurnsTheHomeViewToItsCarriageWhenItHighlights) {
    const Entity sawmill = Factory("CARRIAGE_SAWMILL", "RES_PLANK");
    auto& router = Router("CARRIAGE_SAWMILL", sawmill);
    // The task is kept but not awaited: the focus request must be there as soon as Process
    // returns, without a frame having run.
    auto process = router.Process({});
    EXPECT_TRUE(ecs->GetStash<Home::CarriageFocusRequest>().Has(sawmill));
    EXPECT_EQ(router.AsRouter().EntityHolder()->Entity(), sawmill);
}

}  // namespace
}  // namespace Cobbleton::Ui
