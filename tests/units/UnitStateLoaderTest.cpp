/*
 * Checks how UnitStateLoader turns a saved unit state into creation data when several loads of one
 * model overlap, fail or are cancelled. GatedAssetLoader holds asset requests open until a test
 * answers them by index, which lets the test look at the state between two steps. The first load
 * of a model builds a template entity in the world and records it in the runtime database; loads
 * that arrive meanwhile wait for it, and later ones reuse it. Tests alternate between answering a
 * request and calling Settle, which runs one frame, before they look at the tasks.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelsRepository.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "support/EngineHarness.h"
#include "units/Registration.h"
#include "units/UnitStateLoader.h"
#include "units/fsm/UnitFsmState.h"
#include "world/WorldTestSupport.h"
#include "world/database/MemoryRuntimeDatabase.h"

namespace Cobbleton::Units {
namespace {

using Kestrel::Ecs::Entity;

// Answers each template load when the test says so, by the order the loads were asked in.
class GatedAssetLoader final : public Kestrel::IAssetLoader {
public:
    // Runs parallel to pending: the same index names one request in both lists, so they are filled
    // and cleared together.
    std::vector<std::string> asked;
    std::vector<Kestrel::CompletionSource<std::any>> pending;
    // Has to be set before Answer is called; the fixture's constructor does so. An empty
    // std::function would throw when called.
    std::function<std::shared_ptr<Kestrel::Engine::GameObject>(const std::string&)> find;

    // The object is looked up when the answer is given, not when it was asked for. The std::any
    // holds a shared_ptr to GameObject, and only a cast to exactly that type gets it out. An index
    // that has not been asked yet throws from at().
    void Answer(std::size_t index) { pending.at(index).TrySetResult(std::any(find(asked.at(index)))); }
    void Fail(std::size_t index) {
        pending.at(index).TrySetException(
            std::make_exception_ptr(Kestrel::InvalidOperationException("no content")));
    }
    void Cancel(std::size_t index) { pending.at(index).TrySetCanceled(); }

protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType,
                                             Kestrel::CancellationToken) override {
        // The returned task stays open until Answer, Fail or Cancel is called with this request's
        // index. The token is ignored, so cancelling it does not end the request; a test uses
        // Cancel for that.
        asked.push_back(guid);
        return pending.emplace_back().Task();
    }
};

class TestUnitModel final : public UnitDataModel {
public:
    std::shared_ptr<UnitFsmState> state = std::make_shared<UnitFsmState>();
    std::vector<Kestrel::Engine::AssetReference> prefabs;

    std::shared_ptr<UnitFsmState> State() const override { return state; }
    std::vector<const Level*> Levels() const override { return {}; }
    std::vector<Kestrel::Engine::AssetReference> UnitPrefabs() const override { return prefabs; }
};

class TestCreationData final : public UnitCreationData {
public:
    using UnitCreationData::UnitCreationData;
};

// Supplies the type-specific last step of a load and counts how often it runs. It creates new data
// around the template entity it is handed, so loads can share a template without sharing their
// creation data.
class TestLoader final : public UnitStateLoader<TestCreationData, BaseUnitState> {
public:
    using UnitStateLoader::UnitStateLoader;
    int internalSteps = 0;

protected:
    Kestrel::Task<std::shared_ptr<TestCreationData>> LoadInternalAsync(Kestrel::Ecs::World&,
                                                                       const BaseUnitState& state,
                                                                       Entity templateEntity,
                                                                       Kestrel::CancellationToken) override {
        ++internalSteps;
        auto data = std::make_shared<TestCreationData>(templateEntity);
        data->id = state.id;
        return Kestrel::Task<std::shared_ptr<TestCreationData>>::FromResult(std::move(data));
    }
};

class UnitStateLoaderTest : public ::testing::Test {
protected:
    UnitStateLoaderTest() {
        // Registration comes before the templates are loaded, because their text names the
        // UnitProvider component type.
        RegisterComponents();
        world = Testing::MakeWorld();
        for (const char* name : {"Enemy/A", "Enemy/B"}) {
            harness.runtime.GetTemplates().LoadFromText(
                name, R"({"root": {"name": "V", "components": [{"type": "UnitProvider"}]}})", name);
        }
        // Hands out the template's own root rather than an instance of it. The sharing test relies
        // on this when it compares addresses with the template library.
        assets->find = [this](const std::string& key) {
            auto& root = harness.runtime.GetTemplates().Load(key).Root();
            return std::static_pointer_cast<Kestrel::Engine::GameObject>(root.shared_from_this());
        };
        // The name is the key that ties things together: state.model below must be the same string
        // for the loader to find this model, and the database entry is looked up by it too.
        model->SetName("UNIT_SLIME");
        model->prefabs = {{"Enemy/A"}, {"Enemy/B"}};
        models->AddModel(model);
        state.id = "slime-1";
        state.model = "UNIT_SLIME";
    }
    // Runs before the members are destroyed, so the world is disposed while the harness, the
    // database and the loader still exist.
    ~UnitStateLoaderTest() override { world->Dispose(); }

    Kestrel::Task<std::shared_ptr<TestCreationData>> Load(Kestrel::CancellationToken token = {}) {
        return loader.LoadAsync(*world, state, token);
    }
    void Settle() { harness.RunFrame(); }

    Kestrel::Testing::EngineHarness harness;
    std::shared_ptr<Kestrel::Ecs::World> world;
    std::shared_ptr<GatedAssetLoader> assets = std::make_shared<GatedAssetLoader>();
    std::shared_ptr<Ecs::Database::MemoryRuntimeDatabase> database =
        std::make_shared<Ecs::Database::MemoryRuntimeDatabase>();
    std::shared_ptr<App::ModelsRepository> models = std::make_shared<App::ModelsRepository>();
    std::shared_ptr<TestUnitModel> model = std::make_shared<TestUnitModel>();
    // Members are initialized in the order of their declaration, so assets, database and models
    // have to stay above the loader that is built from them.
    TestLoader loader{assets, database, models};
    BaseUnitState state;
};

// The first load does the asset work and the second waits for the same template, so two loads of a
// model with two prefabs make two requests and not four.
TEST_F(UnitStateLoaderTest, LoadsOfOneModelShareOneTemplateLoadedOnceInReferenceOrder) {
    auto first = Load();
    auto second = Load();
    Settle();
    ASSERT_EQ(assets->asked, std::vector<std::string>{"Enemy/A"});  // one after another
    assets->Answer(0);
    Settle();
    ASSERT_EQ(assets->asked, (std::vector<std::string>{"Enemy/A", "Enemy/B"}));
    // One of the two prefabs is still open, and the waiting load must not finish on a template
    // that is only half filled.
    EXPECT_FALSE(second.IsCompleted());
    assets->Answer(1);
    Settle();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    const Entity templateEntity = first.Result()->Template();
    EXPECT_EQ(second.Result()->Template(), templateEntity);
    EXPECT_EQ(first.Result()->id, "slime-1");
    const UnitTemplate& unitTemplate = world->GetStash<UnitTemplate>().Get(templateEntity);
    ASSERT_EQ(unitTemplate.unitPrefabVariants.size(), 2u);
    // A template root has no parent. The address checks that follow confirm that the variants are
    // the library's roots, in the order of the model's prefabs.
    EXPECT_EQ(unitTemplate.unitPrefabVariants[0]->GetGameObject().GetTransform().Parent(), nullptr);
    EXPECT_EQ(&unitTemplate.unitPrefabVariants[0]->GetGameObject(),
              &harness.runtime.GetTemplates().Load("Enemy/A").Root());
    EXPECT_EQ(&unitTemplate.unitPrefabVariants[1]->GetGameObject(),
              &harness.runtime.GetTemplates().Load("Enemy/B").Root());
    EXPECT_EQ(unitTemplate.state, model->state);

    // The template entity exists now: no asset is asked for again.
    auto third = Load();
    Settle();
    ASSERT_TRUE(third.IsCompletedSuccessfully());
    EXPECT_EQ(third.Result()->Template(), templateEntity);
    EXPECT_EQ(assets->asked.size(), 2u);
    // The type-specific step ran for all three loads, even though the template was built once.
    EXPECT_EQ(loader.internalSteps, 3);
}

// Both endings must leave nothing behind that blocks a later attempt: no database entry, no extra
// entity and no waiter that hangs.
TEST_F(UnitStateLoaderTest, AFailedOrCancelledFirstLoadFailsItsWaitersAndTheNextLoadRetries) {
    struct Case {
        const char* name;
        bool cancel;
    };
    for (const Case c : {Case{"failed", false}, Case{"cancelled", true}}) {
        SCOPED_TRACE(c.name);
        // The retry of the previous case left a finished template in the database; without this
        // the second case would find it and ask for nothing. Clearing both request lists lets the
        // indices start from 0 again.
        database->Clear(*world);
        assets->asked.clear();
        assets->pending.clear();
        // Taken after the clear and before the loads, so it is the count to return to once the
        // failed template entity is removed.
        const std::size_t entities = world->EntityCount();
        auto first = Load();
        auto waiting = Load();
        Settle();
        // Index 0 is the single request open at this point: the waiting load made none of its own,
        // and Enemy/B is not asked for until Enemy/A is answered.
        c.cancel ? assets->Cancel(0) : assets->Fail(0);
        Settle();
        ASSERT_TRUE(first.IsCompleted());
        ASSERT_TRUE(waiting.IsCompleted());
        EXPECT_FALSE(first.IsCompletedSuccessfully());
        EXPECT_FALSE(waiting.IsCompletedSuccessfully());
        EXPECT_EQ(first.IsCanceled(), c.cancel);
        EXPECT_FALSE(database->Has("UNIT_SLIME"));
        EXPECT_EQ(world->EntityCount(), entities);  // the half-built template entity is gone

        auto retry = Load();
        Settle();
        // The failed request keeps index 0, so the retry's requests are 1 for Enemy/A and 2 for
        // Enemy/B. The retry starts over from the first prefab.
        assets->Answer(1);
        Settle();
        assets->Answer(2);
        Settle();
        ASSERT_TRUE(retry.IsCompletedSuccessfully());
        EXPECT_EQ(world->GetStash<UnitTemplate>().Get(retry.Result()->Template()).unitPrefabVariants.size(),
                  2u);
    }
}

// The model is looked up before anything is requested or recorded, so a wrong name costs no asset
// load and leaves no entry.
TEST_F(UnitStateLoaderTest, AnUnknownModelFailsWithoutTouchingTheDatabase) {
    state.model = "UNIT_NOBODY";
    auto load = Load();
    Settle();
    ASSERT_TRUE(load.IsFaulted());
    // The failure is stored in the task, not thrown by LoadAsync; rethrowing it here lets the test
    // check its type.
    EXPECT_THROW(std::rethrow_exception(load.Exception()), Kestrel::KeyNotFoundException);
    EXPECT_FALSE(database->Has("UNIT_NOBODY"));
    EXPECT_TRUE(assets->asked.empty());
}

}  // namespace
}  // namespace Cobbleton::Units
