#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analytics/configs/GameRemoteConfigsService.h"
#include "app/backend/IBackendConfigDeliveryApi.h"
#include "app/converters/SaveStateConverters.h"
#include "core/lifecycle/CancellationTokenIds.h"
#include "platform/async/CompletionSource.h"
#include "platform/di/Container.h"
#include "platform/json/Json.h"
#include "support/FrameHarness.h"

namespace Cobbleton::Analytics {
namespace {

struct FakeConfigDelivery final : Kestrel::Backend::IBackendConfigDeliveryApi {
    Kestrel::Task<std::shared_ptr<Kestrel::Backend::BackendConfig>> FetchConfig(std::string version,
                                                                                Kestrel::CancellationToken) override {
        versions.push_back(version);
        return answer.Task();
    }
    std::vector<std::string> versions;
    Kestrel::CompletionSource<std::shared_ptr<Kestrel::Backend::BackendConfig>> answer;
};

TEST(GameRemoteConfigsTest, TheFacadeLoadsTheGameConfigsThroughTheWrappedService) {
    Kestrel::Testing::FrameHarness harness;
    App::AttachSaveStateConverters();
    Kestrel::CancellationTokenSource session;
    auto delivery = std::make_shared<FakeConfigDelivery>();
    auto container = Kestrel::Di::Container::Create();
    container->Bind<Kestrel::Backend::IBackendConfigDeliveryApi>().FromInstance(delivery).AsSingle();
    container->Bind<Kestrel::CancellationToken>()
        .WithId(Kestrel::CancellationTokenIds::Session)
        .FromInstance(session.Token());
    container->Install<GameRemoteConfigsInstaller>();
    auto facade = container->Resolve<Kestrel::Backend::IRemoteConfigsService<Config>>();
    EXPECT_EQ(facade, container->Resolve<GameRemoteConfigsService>());
    EXPECT_EQ(facade->RemoteConfigAggregator(), nullptr);

    auto load = facade->LoadConfigs("3", session.Token());
    EXPECT_TRUE(facade->IsLoading());
    auto answer = std::make_shared<Kestrel::Backend::BackendConfig>();
    answer->configHash = "h";
    answer->settings = {{"a", R"({"analyticsConfig":{"type":"analyticsConfig","sendPerformance":true}})"}};
    delivery->answer.TrySetResult(answer);
    harness.RunFrames(2);
    ASSERT_EQ(load.Status(), Kestrel::TaskStatus::Succeeded);
    EXPECT_EQ(delivery->versions, std::vector<std::string>{"3"});
    EXPECT_FALSE(facade->IsLoading());
    ASSERT_NE(facade->RemoteConfigAggregator(), nullptr);
    App::DetachSaveStateConverters();
}

TEST(GameRemoteConfigsTest, AnAnalyticsConfigWritesItsTypeFirst) {
    AnalyticsConfig config;
    config.sendPerformance = true;
    EXPECT_EQ(Kestrel::Json::Serialize(config), R"({"type":"analyticsConfig","sendPerformance":true})");
}

}  // namespace
}  // namespace Cobbleton::Analytics
