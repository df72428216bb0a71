/*
 * Checks which entity a HintFactory picks as a hint target, given show-me targets, a quest
 * condition or both. The fixture's helpers put entities into one ECS world, and world objects into
 * a registry as well, and the factory under test is built on that same pair. Tests then take one
 * of two paths: Await runs engine frames until a Create task ends, while Targets asks directly for
 * the list behind a condition. Both commit the world first, so entities placed just before are
 * there for the query. The player stands at the origin, so an object's x is its distance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildings/components/BuildingComponents.h"
#include "buildings/construction/ConstructionModel.h"
#include "items/carry/CarryItemComponents.h"
#include "platform/base/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "quests/conditions/QuestConditionData.h"
#include "quests/hints/service/HintFactory.h"
#include "stages/components/WorldObjectComponent.h"
#include "stages/teleports/TeleportComponents.h"
#include "stages/tiles/ITiledStageModel.h"
#include "stages/tiles/Tile.h"
#include "stages/tiles/TileModel.h"
#include "stages/worldobjects/WorldObjectRegistry.h"
#include "support/EngineHarness.h"
#include "world/CobbleWorld.h"
#include "world/ControlledByPlayer.h"
#include "world/common/TransformComponent.h"
#include "world/common/activation/ActivationTags.h"

namespace Cobbleton::Quest {
namespace {

using Kestrel::Ecs::Entity;
using Kestrel::Engine::GameObject;
using Kestrel::Engine::Vector3;

class Named final : public App::IObjectIdProvider {
public:
    explicit Named(std::string id) : id(std::move(id)) {}
    const std::string& Id() const override { return id; }

private:
    std::string id;
};

Conditions::ModelRef M(const std::string& id) { return std::make_shared<Named>(id); }

// Carries nothing but a name, which is what a ModelLink in a show-me target is matched by here;
// ReadJson stays empty because no test loads it from JSON.
class NamedModel final : public App::BaseDataModel {
public:
    explicit NamedModel(const std::string& name) { SetName(name); }
    void ReadJson(const Kestrel::Json::Reader&) override {}
};

// Gives TileModel the stage it is constructed with. It answers false to both queries and keeps no
// record of the tiles added or removed.
class FreeStage final : public Stages::ITiledStageModel {
public:
    bool IsTileLockedByPrice(const std::string&) const override { return false; }
    bool IsConstraintsSatisfied(const std::string&) const override { return false; }
    void AddTile(Stages::TileModel&) override {}
    void RemoveTile(Stages::TileModel&) override {}
};

// Fills the model link and leaves useUniqueId alone, so several objects may match and distance has
// to choose between them.
ShowMeTarget ByModel(const std::string& model) {
    ShowMeTarget target;
    target.model = App::ModelLink<App::BaseDataModel>(std::make_shared<NamedModel>(model));
    return target;
}

// The flag must be set along with the id: it makes the target name one object instead of a model.
ShowMeTarget ByUniqueId(const std::string& id) {
    ShowMeTarget target;
    target.useUniqueId = true;
    target.id.id = id;
    return target;
}

struct HintFactoryTest : testing::Test {
    HintFactoryTest() {
        // The origin turns x into plain distance: an object placed at x = 50 is 50 away.
        player = Place("Player", {0, 0, 0});
        ecs->GetStash<Units::ControlledByPlayer>().Set(player, {});
        ecs->Commit();
    }
    ~HintFactoryTest() override { ecs->Dispose(); }

    // Makes a GameObject and an entity that points at its transform. Nothing is committed here, so
    // a caller has to go through Await or Targets, or commit by hand, before it expects the entity
    // to be found.
    Entity Place(const std::string& name, Vector3 position, bool active = true) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        const Entity entity = ecs->CreateEntity();
        ecs->GetStash<Ecs::Common::TransformComponent>().Set(entity, {&object.GetTransform()});
        if (active) {
            ecs->GetStash<Ecs::Common::Activation::IsActive>().Set(entity, {});
        }
        return entity;
    }
    // A world object of `model` at x, registered under its model and unique id.
    Entity Object(const std::string& model, const std::string& uniqueId, float x, bool active = true) {
        // The unique id doubles as the GameObject's name. The model and id then go both into the
        // entity's component and into the registry, and the two have to agree.
        const Entity entity = Place(uniqueId, {x, 0, 0}, active);
        ecs->GetStash<Stages::WorldObjectComponent>().Set(entity, {model, uniqueId});
        registry->Add(model, uniqueId, entity);
        return entity;
    }
    // The tile model starts out not built; only SetEnabled makes it count as built. The id is
    // shared by the GameObject, the construction model and the tile model.
    Entity TileAt(const std::string& id, float x, bool built) {
        const Entity entity = Place(id, {x, 0, 0});
        auto model = std::make_shared<Stages::TileModel>(
            std::make_shared<FreeStage>(), std::make_shared<Buildings::ConstructionModel>(nullptr, id), id);
        if (built) {
            model->SetEnabled();
        }
        tileModels.push_back(model);
        ecs->GetStash<Stages::Tile>().Set(entity, Stages::Tile{{}, model, {}});
        return entity;
    }
    // Runs at most three frames, stopping as soon as the task ends. A factory call that needs more
    // frames than that will not be finished when Result is read, so raise the limit if the lookup
    // grows longer.
    template <class T>
    T Await(Kestrel::Task<T> task) {
        ecs->Commit();
        for (int i = 0; i < 3 && !task.IsCompleted(); ++i) {
            engine.RunFrame();
        }
        return task.Result();
    }
    std::vector<Entity> Targets(const Conditions::IConditionData& data, bool includeInactive = true) {
        ecs->Commit();
        return factory.GetConditionTargetEntities(data, includeInactive);
    }

    Kestrel::Testing::EngineHarness engine;
    std::shared_ptr<Kestrel::Ecs::World> ecs = std::make_shared<Kestrel::Ecs::World>("Test World");
    std::shared_ptr<Ecs::CobbleWorld> world = std::make_shared<Ecs::CobbleWorld>(ecs);
    std::shared_ptr<Stages::WorldObjectRegistry> registry = std::make_shared<Stages::WorldObjectRegistry>();
    // Has to stay below world and registry: members are initialised in declaration order, and the
    // factory is built from both.
    HintFactory factory{world, registry};
    std::vector<std::shared_ptr<Stages::TileModel>> tileModels;
    Entity player;
};

// List order is the first criterion and distance only the second. A at 50 beats B at 5 because it
// is listed first, yet among objects of model A the one at 20 beats the one at 50.
TEST_F(HintFactoryTest, ShowMeTargetsArePrioritiesAndDistanceDecidesWithinOne) {
    const Entity a = Object("A", "A_1", 50);
    const Entity b = Object("B", "B_1", 5);
    EXPECT_EQ(Await(factory.Create({ByModel("A"), ByModel("B")}, {})).entity, a) << "A at 50 before B at 5";
    EXPECT_EQ(Await(factory.Create({ByModel("GONE"), ByModel("B")}, {})).entity, b)
        << "a target without objects yields to the next";
    const Entity nearA = Object("A", "A_2", 20);
    EXPECT_EQ(Await(factory.Create({ByModel("A")}, {})).entity, nearA);
    EXPECT_EQ(Await(factory.Create({ByUniqueId("B_1")}, {})).entity, b) << "a unique id names one object";

    // Await is not used here, because the test needs the faulted task itself to look at the stored
    // exception. This overload fails when nothing is found, unlike the condition overload, which
    // answers nullopt.
    Kestrel::Task<WorldTarget> none = factory.Create({ByModel("GONE")}, {});
    ecs->Commit();
    engine.RunFrame();
    ASSERT_TRUE(none.IsFaulted());
    try {
        std::rethrow_exception(none.Exception());
    } catch (const Kestrel::ArgumentNullException& error) {
        EXPECT_NE(std::string(error.what()).find("Не удалось найти цель для шоу ми"), std::string::npos);
    }
}

TEST_F(HintFactoryTest, AnActiveTargetFarAwayWinsOverAnInactiveOneNearby) {
    // Built in a lambda so that the condition can be const and shared by all the calls below.
    const Conditions::FindObjectConditionData find = [] {
        Conditions::FindObjectConditionData data;
        data.model = M("STONE");
        return data;
    }();
    const Entity far = Object("STONE", "S_far", 40);
    const Entity near = Object("STONE", "S_near", 3, false);
    EXPECT_EQ(Await(factory.Create(find, nullptr, {})), std::optional<WorldTarget>(WorldTarget{far}));
    // Without the tag both stones are inactive, so distance decides again and 3 beats 40.
    ecs->GetStash<Ecs::Common::Activation::IsActive>().Remove(far);
    EXPECT_EQ(Await(factory.Create(find, nullptr, {})), std::optional<WorldTarget>(WorldTarget{near}))
        << "with no active entity the nearest inactive one";
    ecs->DisposeEntity(far);
    ecs->DisposeEntity(near);
    EXPECT_EQ(Await(factory.Create(find, nullptr, {})), std::nullopt) << "nothing listed gives none";

    // The show-me list goes in as a pointer, with nullptr in the calls above meaning there is
    // none. The tree is found at 100 away, as no distance limit applies.
    const std::vector<ShowMeTarget> showMe{ByModel("TREE")};
    const Entity tree = Object("TREE", "T_1", 100);
    EXPECT_EQ(Await(factory.Create(find, &showMe, {})), std::optional<WorldTarget>(WorldTarget{tree}))
        << "show-me targets come before the condition's";
}

TEST_F(HintFactoryTest, TileConditionsPointAtTilesByWhetherTheyAreBuilt) {
    const Entity built = TileAt("Tile_2", 10, true);
    const Entity closed = TileAt("Tile_5", 20, false);
    Conditions::GetToTileConditionData getTo;
    getTo.tileId.id = "Tile_2";
    Conditions::BuildTileConditionData build;
    // Both ids are listed, so only the built state can explain why Tile_2 is missing from the
    // result.
    build.tileIds = {App::ObjectId{"Tile_2"}, App::ObjectId{"Tile_5"}};
    EXPECT_EQ(Targets(getTo), std::vector<Entity>{built}) << "get-to-tile points at a built tile";
    EXPECT_EQ(Targets(build), std::vector<Entity>{closed}) << "build-tile leaves the built one out";

    // A decoy: the object at x = 1 is registered under the tile's own id and is nearer than the
    // tile at 20. Had the registry been asked, the decoy would have come back.
    registry->Add("Tile_5", "Tile_5", Object("X", "X_1", 1));
    EXPECT_EQ(Await(factory.Create({ByUniqueId("Tile_5")}, {})).entity, closed)
        << "a \"Tile_\" unique id resolves to the tile, not to the registry";
}

TEST_F(HintFactoryTest, ConditionKindsListWhatServesThem) {
    // Both boxes share the item id and the position, so isInHands is the one thing that can
    // separate them in the results.
    auto carry = [&](const std::string& id, bool inHands) {
        const Entity entity = Place(id, {1, 0, 0});
        Items::CarryItemComponent item;
        item.id = "BOX";
        item.isInHands = inHands;
        ecs->GetStash<Items::CarryItemComponent>().Set(entity, std::move(item));
        return entity;
    };
    const Entity lying = carry("lying", false);
    const Entity held = carry("held", true);
    Conditions::CarryItemPutConditionData put;
    put.carryItem = M("BOX");
    Conditions::CarryItemPickConditionData pick;
    pick.carryItem = M("BOX");
    EXPECT_EQ(Targets(put), std::vector<Entity>{lying}) << "carry-put leaves out the item in hands";
    EXPECT_EQ(Targets(pick), (std::vector<Entity>{lying, held}));

    auto teleport = [&](const std::string& destination) {
        const Entity entity = Place("teleport", {2, 0, 0});
        Stages::TeleportComponent component;
        component.destination.id = destination;
        ecs->GetStash<Stages::TeleportComponent>().Set(entity, std::move(component));
        return entity;
    };
    const Entity toHome = teleport("LOC_HOME");
    const Entity toTwo = teleport("LOC_2");
    // Left without a location on purpose, which the factory treats as matching any destination.
    Conditions::TeleportToLocationConditionData anywhere;
    Conditions::TeleportToLocationConditionData home;
    home.location = M("LOC_HOME");
    EXPECT_EQ(Targets(anywhere), (std::vector<Entity>{toHome, toTwo})) << "no location lists every teleport";
    EXPECT_EQ(Targets(home), std::vector<Entity>{toHome});

    // Created without Place, so it has no TransformComponent. Its choice id does match the
    // condition, which leaves the absent transform as the reason for the empty list.
    const Entity withoutTransform = ecs->CreateEntity();
    ecs->GetStash<Buildings::ChoiceObjectComponent>().Set(withoutTransform, {"CHOICE"});
    Conditions::ChoiceDoneConditionData choice;
    choice.model = M("CHOICE");
    EXPECT_TRUE(Targets(choice).empty()) << "only entities with a transform are listed";
    EXPECT_TRUE(Targets(Conditions::TrueConditionData{}).empty());

    Conditions::ExchangeCompleteConditionData exchange;
    // The cast forces in a value that the factory has to refuse with an exception instead of
    // returning an empty list.
    exchange.conditionType = static_cast<Conditions::ExchangeQuestType>(7);
    EXPECT_THROW(Targets(exchange), Kestrel::ArgumentOutOfRangeException);
    // A try block replaces EXPECT_THROW because the message is compared too. ADD_FAILURE catches
    // the case where nothing is thrown, which would otherwise pass silently.
    try {
        Targets(Conditions::BuildCarriageData{});
        ADD_FAILURE() << "a carriage kind has no world targets";
    } catch (const Kestrel::NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "BuildCarriageData is not implemented.");
    }
}

TEST_F(HintFactoryTest, AWaitForThePlayerEndsCancelledWithItsToken) {
    // The fixture always creates a player, so it has to be removed before Create is called; the
    // commit below makes the removal take effect before the first frame.
    ecs->DisposeEntity(player);
    Kestrel::CancellationTokenSource source;
    Kestrel::Task<WorldTarget> waiting = factory.Create({ByModel("A")}, source.Token());
    ecs->Commit();
    engine.RunFrames(3);
    EXPECT_FALSE(waiting.IsCompleted()) << "it waits for a player";
    source.Cancel();
    // The waiting task gets one frame to notice the cancellation before its state is checked.
    engine.RunFrame();
    EXPECT_TRUE(waiting.IsCanceled());
}

}  // namespace
}  // namespace Cobbleton::Quest
