/*
 * Ties engine objects to entities: the component providers on one object share one entity, and
 * each puts its own component there when it wakes. The tests drive this through templates,
 * activation and destruction, and compare the world's stashes with a log written by a provider's
 * hooks. That log is reached through a static pointer which the fixture sets and clears. The
 * entity stays through deactivation and goes with its object, while an object whose entity is
 * already gone leaves other entities alone.
 */
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ecs/World.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/ComponentRegistry.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"

namespace Kestrel::Ecs {
namespace {

struct UniqueId {
    std::string id;
    static void DeclareFields(Engine::FieldList<UniqueId>& fields) { fields.Add("id", &UniqueId::id); }
};
// It holds no data; being present on an entity is its whole meaning.
struct IsActiveFlag {};
struct TransformLink {
    // Does not own the transform, which belongs to the engine object.
    Engine::Transform* transform = nullptr;
};

class UniqueIdProvider : public ComponentProvider<UniqueId> {};

// A flag provider that, on initialisation, notes whether the other provider's component is there
// already and links the object's transform into its entity.
class FlagProvider : public ComponentProvider<IsActiveFlag> {
public:
    // The engine creates the providers, so a test cannot hand them a log; they share this pointer,
    // and null means that nothing is noted.
    static inline std::vector<std::string>* log = nullptr;

private:
    void Initialize() override {
        // Read during initialisation, so the answer depends on the providers' order: a
        // UniqueIdProvider placed earlier on the object has already set its component.
        const bool hasId = GetWorld()->GetStash<UniqueId>().Has(GetEntity());
        GetWorld()->GetStash<TransformLink>().Set(GetEntity(), TransformLink{&GetTransform()});
        if (log != nullptr) {
            log->push_back(Name() + ".Initialize" + (hasId ? " with id" : " without id"));
        }
    }
    void Deinitialize() override {
        if (log != nullptr) {
            log->push_back(Name() + ".Deinitialize");
        }
    }
};

struct EntityProviderTest : ::testing::Test {
    // Built before the engine and destroyed after it, so providers that go down with the engine
    // still have their world.
    World world{"test"};
    std::vector<std::string> log;
    Kestrel::Testing::EngineHarness engine;

    EntityProviderTest() {
        Engine::ComponentRegistry::Global().Register<UniqueIdProvider>("UniqueIdProvider");
        Engine::ComponentRegistry::Global().Register<FlagProvider>("FlagProvider");
        FlagProvider::log = &log;
    }
    // Runs before the members are destroyed, so objects that die with the engine do not write to a
    // log that is going away.
    ~EntityProviderTest() override { FlagProvider::log = nullptr; }
};

// The id provider comes before the flag provider; the log entry "with id" depends on that order.
constexpr const char* Gate = R"({"root": {"name": "Gate", "components": [
    {"type": "UniqueIdProvider", "fields": {"id": "gate-1"}}, {"type": "FlagProvider"}]}})";

TEST_F(EntityProviderTest, ProvidersOfOneObjectShareAnEntityReadyWhenInstantiateReturns) {
    auto& prototype = engine.runtime.GetTemplates().LoadFromText("Gate", Gate, "templates/Gate.json").Root();
    EXPECT_EQ(world.EntityCount(), 0u);  // a template has no entity
    EXPECT_EQ(prototype.GetComponent<UniqueIdProvider>()->GetData().id, "gate-1");

    auto& gate = Engine::Instantiate(prototype);
    const auto* id = gate.GetComponent<UniqueIdProvider>();
    const auto* flag = gate.GetComponent<FlagProvider>();
    // No frame has run since Instantiate, so the entity must already be there when the call
    // returns.
    ASSERT_TRUE(id->IsInitialized());
    const Entity entity = id->GetEntity();
    EXPECT_EQ(flag->GetEntity(), entity);
    EXPECT_EQ(world.EntityCount(), 1u);
    EXPECT_EQ(world.GetStash<UniqueId>().Get(entity).id, "gate-1");
    EXPECT_TRUE(world.GetStash<IsActiveFlag>().Has(entity));
    EXPECT_EQ(world.GetStash<TransformLink>().Get(entity).transform, &gate.GetTransform());
    // One entry, under the clone's name: the template's own provider was not initialised.
    EXPECT_THAT(log, ::testing::ElementsAre("Gate(Clone).Initialize with id"));
}

TEST_F(EntityProviderTest, DeactivationKeepsTheEntityAndDestructionDisposesIt) {
    auto& object = Engine::GameObject::Create("Tile");
    object.SetActive(false);
    auto& id = object.AddComponent<UniqueIdProvider>();
    // Set before there is an entity; the value has to be carried into the stash when the object
    // first becomes active.
    id.GetData().id = "tile-3";
    object.AddComponent<FlagProvider>();
    EXPECT_FALSE(id.IsInitialized());  // never active yet
    object.SetActive(true);
    ASSERT_TRUE(id.IsInitialized());
    const Entity entity = id.GetEntity();

    object.SetActive(false);
    engine.RunFrame();
    EXPECT_TRUE(entity.IsAlive());
    EXPECT_EQ(world.GetStash<UniqueId>().Get(entity).id, "tile-3");

    // One provider going takes only its component away.
    Engine::Object::Destroy(object.GetComponent<FlagProvider>());
    // Destroy takes effect in the course of the frame, so the results are checked after it.
    engine.RunFrame();
    EXPECT_TRUE(entity.IsAlive());
    EXPECT_FALSE(world.GetStash<IsActiveFlag>().Has(entity));

    // A provider added later joins the same entity at its Awake.
    object.SetActive(true);
    object.AddComponent<FlagProvider>();
    EXPECT_TRUE(world.GetStash<IsActiveFlag>().Has(entity));

    Engine::Object::Destroy(&object);
    engine.RunFrame();
    EXPECT_FALSE(entity.IsAlive());
    EXPECT_EQ(world.EntityCount(), 0u);
    // Two pairs: the first ends when the component alone is destroyed, the second with the whole
    // object. Switching the object off and on adds no entry.
    EXPECT_THAT(log, ::testing::ElementsAre("Tile.Initialize with id", "Tile.Deinitialize",
                                            "Tile.Initialize with id", "Tile.Deinitialize"));
}

TEST_F(EntityProviderTest, AnEntityDisposedByTheWorldIsLeftAlone) {
    auto& object = Engine::GameObject::Create("Pickup");
    auto& id = object.AddComponent<UniqueIdProvider>();
    const Entity entity = id.GetEntity();
    world.DisposeEntity(entity);
    // If it does take the freed slot, an old handle compared by slot alone would dispose this new
    // entity together with the object.
    const Entity other = world.CreateEntity();  // may reuse the slot
    Engine::Object::DestroyImmediate(&object);
    EXPECT_TRUE(other.IsAlive());
    EXPECT_EQ(world.EntityCount(), 1u);
}

// Stands outside the fixture because the fixture makes a world.
TEST(EntityProviderWithoutWorldTest, AnObjectGetsNoEntityAndTheProblemIsLogged) {
    ASSERT_EQ(World::Default(), nullptr);
    Kestrel::Testing::EngineHarness engine;
    Engine::Testing::LogCapture capture;
    auto& id = Engine::GameObject::Create("Lost").AddComponent<UniqueIdProvider>();
    EXPECT_FALSE(id.IsInitialized());
    EXPECT_TRUE(id.GetEntity().IsNull());
    EXPECT_THAT(capture.Lines(), ::testing::ElementsAre("Error: [ECS] No world to give \"Lost\" its entity"));
}

}  // namespace
}  // namespace Kestrel::Ecs
