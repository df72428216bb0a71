/*
 * Tests how the initializer fills a ModelsRepository from a fake content system, with assets made
 * in memory and no files. Add puts an asset under the models label, Initialize starts the load,
 * and Finish runs frames until it ends. The tests cover sorting by kind, refusal of duplicates,
 * and what is left behind after a failure, a cancellation or a retry. The fixture shares its
 * repository and settings with the initializer, so a test can inspect or change them between
 * loads.
 */
#include <gtest/gtest.h>

#include "app/models/AddressableModelsRepositoryInitializer.h"
#include "app/models/ModelsRepository.h"
#include "core/addressables/AddressableClient.h"
#include "platform/addressables/ContentExceptions.h"
#include "platform/addressables/FakeContentSystem.h"
#include "platform/json/Reader.h"
#include "support/FrameHarness.h"

namespace Cobbleton::App {
namespace {

using namespace Kestrel;
using Content::ContentFailure;
using Content::ContentOperationKind;
using Content::FakeBehaviour;

struct StageModel : BaseDataModel {};
struct ItemModel : BaseDataModel {};
struct ScreenSettings : BaseSettings {};
// Derives from another settings class to show that a lookup by the base class does not find it.
struct TintedScreenSettings : ScreenSettings {};
// The bodies are empty because the tests only collect and count actions and never run them.
struct Jump : Units::UnitAction {
    void Init(Ecs::World&) override {}
    void Act(Ecs::World&, Ecs::Entity) override {}
};
struct IsHungry : Units::UnitDecision {
    void Init(Ecs::World&) override {}
    bool Decide(Ecs::World&, Ecs::Entity, float) override { return true; }
};
// Neither a model, a setting, an action nor a decision: the load has to pass over it without
// failing.
struct Palette : DataAsset {};

// The name matters for models, because it becomes the id they are found by.
template <class T>
std::shared_ptr<T> Named(const std::string& name) {
    auto asset = std::make_shared<T>();
    asset->SetName(name);
    return asset;
}

class ModelsRepositoryTest : public testing::Test {
protected:
    ModelsRepositoryTest() { content.SetFailedOperationHandler(nullptr); }

    // Stores the asset as a DataAsset whatever its real class, so sorting by kind is left to the
    // code under test.
    void Add(const std::string& key, std::shared_ptr<DataAsset> asset) {
        content.AddAsset<DataAsset>(key, std::move(asset), "Data", "models", {"models"});
    }
    Task<> Initialize(CancellationToken token = {}) { return initializer.InitializeAsync(std::move(token)); }
    bool Finish(const Task<>& task) {
        for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
            harness.RunFrame();
        }
        return task.IsCompleted();
    }

    Testing::FrameHarness harness{0.125f};
    // Declaration order counts here: the reference below is bound to this object, and the
    // initializer at the end takes the settings, the repository and the fake, so all of them must
    // exist before it.
    std::shared_ptr<Content::FakeContentSystem> fake =
        std::make_shared<Content::FakeContentSystem>(harness.loop);
    Content::FakeContentSystem& content = *fake;
    std::shared_ptr<AddressableAssets::Settings::AddressableSettings> settings =
        std::make_shared<AddressableAssets::Settings::AddressableSettings>();
    std::shared_ptr<ModelsRepository> repository = std::make_shared<ModelsRepository>();
    AddressableModelsRepositoryInitializer initializer{
        std::make_shared<AddressableAssets::Client::AddressableClient>(
            settings, std::make_shared<AddressableAssets::Client::AddressableExceptionInterpreter>()),
        repository, fake, "models"};
};

TEST_F(ModelsRepositoryTest, EveryAssetOfTheLabelIsSortedByKind) {
    const auto decision = Named<IsHungry>("IsHungry");
    Add("LOC_HOME", Named<StageModel>("LOC_HOME"));
    Add("Axe", Named<ItemModel>("Axe"));
    Add("Screen", Named<TintedScreenSettings>("Screen"));
    Add("Jump", Named<Jump>("Jump"));
    Add("IsHungry", decision);
    // The same object under a second key, so the load delivers it twice.
    Add("IsHungryAgain", decision);
    Add("Palette", Named<Palette>("Palette"));
    content.AddAsset("Readme", std::make_shared<Content::TextAsset>(), "Text", "models", {"models"});
    // Has the right class but the wrong label, so it must not reach the repository.
    content.AddAsset<DataAsset>("Elsewhere", Named<ItemModel>("Elsewhere"), "Data", "models", {"other"});

    auto initialize = Initialize();
    ASSERT_TRUE(Finish(initialize));
    ASSERT_TRUE(initialize.IsCompletedSuccessfully());
    // Nine assets were added, but only LOC_HOME and Axe are models under the label.
    EXPECT_EQ(repository->ModelCount(), 2u);
    EXPECT_TRUE(repository->HasModel("loc_home"));
    EXPECT_FALSE(repository->HasModel("Elsewhere"));
    // The lookup ignores letter case, while the id keeps the spelling of the asset's name.
    EXPECT_EQ(repository->GetModel<ItemModel>("AXE")->Id(), "Axe");
    EXPECT_EQ(repository->GetModel("axe"), repository->GetModel<ItemModel>("Axe"));
    // An id that exists with another class and an id that does not exist are told apart by the
    // exception type.
    EXPECT_THROW(repository->GetModel<StageModel>("Axe"), InvalidCastException);
    EXPECT_THROW(repository->GetModel<ItemModel>("Sword"), KeyNotFoundException);
    // Settings are kept by their exact class.
    EXPECT_TRUE(repository->HasSettings<TintedScreenSettings>());
    EXPECT_FALSE(repository->HasSettings<ScreenSettings>());
    EXPECT_THROW(repository->GetSettings<ScreenSettings>(), KeyNotFoundException);
    EXPECT_EQ(repository->GetSettings<TintedScreenSettings>()->Name(), "Screen");
    ASSERT_EQ(repository->GetAllUnitActions().size(), 1u);
    // Decisions are not checked for duplicates.
    ASSERT_EQ(repository->GetAllUnitDecisions().size(), 2u);
    EXPECT_EQ(repository->GetAllUnitDecisions()[1], decision);
}

TEST_F(ModelsRepositoryTest, DuplicatesFailAndStopWhereTheyAre) {
    Add("LOC_1", Named<StageModel>("LOC_1"));
    Add("Axe", Named<ItemModel>("Axe"));
    // Differs from the first asset only in letter case, which is enough to be a duplicate. It
    // stands third of five, so there are assets on both sides of the failure.
    Add("loc_1", Named<StageModel>("loc_1"));
    Add("Late", Named<ItemModel>("Late"));
    Add("Screen", Named<ScreenSettings>("Screen"));
    auto initialize = Initialize();
    ASSERT_TRUE(Finish(initialize));
    try {
        std::rethrow_exception(initialize.Exception());
    } catch (const Kestrel::Exception& failure) {
        // The message names the refused newcomer, loc_1, and not the LOC_1 already held.
        EXPECT_STREQ(failure.what(), "В репозитории уже есть объект loc_1");
    }
    // Nothing is rolled back: LOC_1 and Axe, added before the duplicate, stay, while Late and
    // Screen after it are never added.
    EXPECT_EQ(repository->GetModel("loc_1")->Name(), "LOC_1");
    EXPECT_TRUE(repository->HasModel("Axe"));
    EXPECT_FALSE(repository->HasModel("Late"));
    EXPECT_FALSE(repository->HasSettings<ScreenSettings>());

    ModelsRepository settingsOnly;
    settingsOnly.AddSetting(Named<ScreenSettings>("A"));
    // Accepted although it derives from ScreenSettings, since only a second object of exactly the
    // same class is a duplicate.
    settingsOnly.AddSetting(Named<TintedScreenSettings>("B"));
    try {
        settingsOnly.AddSetting(Named<ScreenSettings>("C"));
        ADD_FAILURE() << "a second ScreenSettings was taken";
    } catch (const Kestrel::Exception& failure) {
        EXPECT_STREQ(failure.what(), "В репозитории уже есть настройки с типом ScreenSettings");
    }
    EXPECT_EQ(settingsOnly.GetSettings<ScreenSettings>()->Name(), "A");
    EXPECT_EQ(settingsOnly.ModelCount(), 0u);
    EXPECT_TRUE(settingsOnly.GetAllUnitActions().empty());
}

TEST_F(ModelsRepositoryTest, AFailedLoadAddsNothingAndLeavesNoHandles) {
    Add("LOC_1", Named<StageModel>("LOC_1"));
    // loadCalls is the number of asset loads expected. When finding the locations fails it is 0,
    // as loading is never reached; when the load itself fails it is 1, so there is no second
    // attempt.
    struct Case {
        const char* name;
        ContentOperationKind failing;
        ContentFailure failure;
        std::size_t loadCalls;
    };
    const Case cases[] = {
        {"locations", ContentOperationKind::LoadResourceLocations, ContentFailure::Provider, 0},
        {"assets", ContentOperationKind::LoadAssets, ContentFailure::Provider, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter runs on through the whole test, so each case compares against its value at
        // the start.
        const std::size_t before = content.CallCount(ContentOperationKind::LoadAssets);
        content.QueueBehaviour(c.failing, FakeBehaviour{.failure = c.failure});
        auto initialize = Initialize();
        ASSERT_TRUE(Finish(initialize));
        EXPECT_TRUE(initialize.IsFaulted());
        EXPECT_TRUE(initialize.Exception());
        EXPECT_EQ(content.CallCount(ContentOperationKind::LoadAssets) - before, c.loadCalls);
        EXPECT_EQ(repository->ModelCount(), 0u);
        // Operations have to be released on the failing path too, or their handles would still be
        // counted here.
        EXPECT_EQ(content.LiveOperationCount(), 0u);
    }

    // A cancellation ends it at once, and nothing is added.
    content.SetBehaviour(ContentOperationKind::LoadAssets, FakeBehaviour{.delayFrames = 4});
    CancellationTokenSource source;
    auto canceled = Initialize(source.Token());
    harness.RunFrames(2);
    source.Cancel();
    ASSERT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(repository->ModelCount(), 0u);
    EXPECT_EQ(content.LiveOperationCount(), 0u);

    // A network-like failure is retried.
    settings->retryCount = 2;
    // Clears the 4-frame delay, which would otherwise stay in force for the loads below.
    content.SetBehaviour(ContentOperationKind::LoadAssets, {});
    // Queued for one load only, so the first attempt fails and the next succeeds. That makes the 2
    // calls expected below, within the limit set by retryCount.
    content.QueueBehaviour(ContentOperationKind::LoadAssets,
                           FakeBehaviour{.failure = ContentFailure::RemoteProvider});
    const std::size_t before = content.CallCount(ContentOperationKind::LoadAssets);
    auto retried = Initialize();
    // Any wait between the attempts has to fit into the 100 frames that Finish allows.
    ASSERT_TRUE(Finish(retried));
    ASSERT_TRUE(retried.IsCompletedSuccessfully());
    EXPECT_EQ(content.CallCount(ContentOperationKind::LoadAssets) - before, 2u);
    // This is the repository from the earlier failed loads. Had one of them added LOC_1, this load
    // would have failed on a duplicate.
    EXPECT_TRUE(repository->HasModel("LOC_1"));
}

}  // namespace
}  // namespace Cobbleton::App
