/*
 * Drives the localization preloader against an engine whose string tables arrive only when the
 * test delivers them. The fixture installs the preloader from a settings object naming the main
 * and the local tables; a test then starts a preload, lets the provider deliver or fail tables,
 * runs frames and reads the task's status. The provider's list of requests shows which loads were
 * really started. The last test stands apart and checks which settings object the addressables
 * installer binds.
 */
#include <memory>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/addressables/AddressableInstaller.h"
#include "core/addressables/AddressablesTestSupport.h"
#include "core/localization/ILocalizationPreloader.h"
#include "core/localization/LocalizationInstaller.h"
#include "core/localization/LocalizationTestSupport.h"
#include "platform/async/OperationCanceledException.h"
#include "platform/di/Container.h"

namespace Kestrel {
namespace {

using AddressableAssets::Testing::FailureAs;
using ::testing::ElementsAre;

struct LocalizationPreloaderTest : ::testing::Test {
    LocalizationPreloaderTest() {
        // "Shop" is in both lists, so the recorded requests tell them apart: a main preload asks
        // for "UI_en" and "Shop_en", a local one for "Shop_en" alone.
        settings->localTables = {"Shop"};
        settings->mainTables = {"UI", "Shop"};
        container->Install<LocalizationInstaller>(settings);
        preloader = container->Resolve<ILocalizationPreloader>();
    }

    // Declared first, so the engine with its locale and provider exists before the container
    // resolves anything and is destroyed after the container and the preloader.
    LocalizationTesting::LocalizedEngine l10n;
    std::shared_ptr<LocalizationPreloadingSettings> settings =
        std::make_shared<LocalizationPreloadingSettings>();
    std::shared_ptr<Di::Container> container = Di::Container::Create();
    std::shared_ptr<ILocalizationPreloader> preloader;
};

TEST_F(LocalizationPreloaderTest, MainPreloadEndsOnceEveryMainTableOfTheSelectedLocaleHasLoaded) {
    auto task = preloader->PreloadMainLocalizationAsync({});
    EXPECT_THAT(l10n.provider->requested, ElementsAre("UI_en", "Shop_en"));
    l10n.provider->Arrive("UI");
    l10n.engine.RunFrames(3);
    EXPECT_EQ(task.Status(), TaskStatus::Pending) << "one table is still loading";

    l10n.provider->Arrive("Shop");
    // The task is read after one more frame, which gives the waiting preload a chance to see the
    // table that has just arrived.
    l10n.engine.RunFrame();
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(Engine::LocalizationSettings::Instance().StringDatabase().LoadedCount(), 2u);
    EXPECT_EQ(preloader, container->Resolve<ILocalizationPreloader>());
}

TEST_F(LocalizationPreloaderTest, LocalPreloadLoadsOnlyTheLocalTablesAndLoadedTablesEndAtOnce) {
    auto first = preloader->PreloadLocalLocalizationAsync({});
    EXPECT_THAT(l10n.provider->requested, ElementsAre("Shop_en"));
    l10n.provider->Arrive("Shop");
    l10n.engine.RunFrame();
    ASSERT_EQ(first.Status(), TaskStatus::Succeeded);

    auto again = preloader->PreloadLocalLocalizationAsync({});
    // No frame runs between the call and this check: with its table already loaded, the preload
    // must come back finished, and the request list must not grow.
    EXPECT_EQ(again.Status(), TaskStatus::Succeeded);
    EXPECT_THAT(l10n.provider->requested, ElementsAre("Shop_en"));
}

TEST_F(LocalizationPreloaderTest, ALoadFailureReachesTheCaller) {
    auto task = preloader->PreloadLocalLocalizationAsync({});
    l10n.provider->Fail("Shop", std::make_exception_ptr(std::runtime_error("no table")));
    l10n.engine.RunFrame();
    ASSERT_EQ(task.Status(), TaskStatus::Faulted);
    // Checked with an assertion because the next line dereferences the result.
    ASSERT_NE(FailureAs<std::runtime_error>(task), nullptr);
    EXPECT_STREQ(FailureAs<std::runtime_error>(task)->what(), "no table");
}

TEST_F(LocalizationPreloaderTest, CancellationEndsTheWaitWhileTablesLoad) {
    CancellationTokenSource source;
    auto task = preloader->PreloadMainLocalizationAsync(source.Token());
    l10n.engine.RunFrame();
    source.Cancel();
    EXPECT_EQ(task.Status(), TaskStatus::Canceled);

    CancellationTokenSource cancelled;
    cancelled.Cancel();
    // The first preload has already recorded its requests here; without clearing them the
    // emptiness check below would fail whatever the second call did.
    l10n.provider->requested.clear();
    auto late = preloader->PreloadLocalLocalizationAsync(cancelled.Token());
    EXPECT_EQ(late.Status(), TaskStatus::Canceled);
    EXPECT_TRUE(l10n.provider->requested.empty()) << "a cancelled token starts no load";
}

TEST(AddressableInstallerLocalizationTest, BindsTheRunningEnginesLocalizationSettings) {
    LocalizationTesting::LocalizedEngine l10n;
    auto container = Di::Container::Create();
    container->Install<AddressableAssets::AddressableInstaller>(
        std::make_shared<AddressableAssets::Settings::AddressableSettings>());
    const auto bound = container->Resolve<Engine::LocalizationSettings>();
    // Compares addresses, so a copy with equal contents would not pass.
    EXPECT_EQ(bound.get(), &l10n.engine.runtime.GetLocalization());
    EXPECT_EQ(bound, container->Resolve<Engine::LocalizationSettings>());
}

}  // namespace
}  // namespace Kestrel
