/*
 * Checks how a player's skin is put back while its template loads asynchronously. A request naming
 * the skin waits until the player has a preview; an update then starts the load and creates an
 * entity with IsLoadingFlag, and an entity is flagged for destruction once the load ends, well or
 * badly. The fake loader leaves its task open until the test completes it, and Commit is called
 * before filters are counted.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "platform/async/CompletionSource.h"
#include "platform/base/Exceptions.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/objects/GameObject.h"
#include "stages/components/IsLoadingFlag.h"
#include "stages/exploration/SkinRestoreSystem.h"
#include "support/EngineHarness.h"
#include "units/player/PlayerSkin.h"
#include "world/WorldTestSupport.h"
#include "world/common/oneframe/DestroyEntityFlag.h"

namespace Cobbleton::Testing {
namespace {

using Kestrel::Engine::GameObject;

// Hands out the skin template when the test says so (or fails it).
class PendingAssets final : public Kestrel::IAssetLoader {
public:
    std::string asked;
    Kestrel::CompletionSource<std::any> source;

protected:
    Kestrel::Task<std::any> LoadContentAsync(std::string guid, Kestrel::AssetType, Kestrel::CancellationToken) override {
        // Recording the guid before returning lets a test check what was asked while the load is
        // still pending. One completion source serves every call, so a loader suits a single load.
        asked = guid;
        return source.Task();
    }
};

TEST(SkinRestoreTest, TheSkinWaitsForThePreviewAndTheStageLoadsUntilItIsOn) {
    Kestrel::Engine::Testing::LogCapture console;
    Kestrel::Testing::EngineHarness engine;
    auto ecs = MakeWorld();
    auto assets = std::make_shared<PendingAssets>();
    Stages::SkinRestoreSystem system(assets, {});
    system.SetWorld(ecs.get());
    system.OnAwake();

    auto& wearerObject = GameObject::Create("Player");
    auto& worn = wearerObject.AddComponent<Units::PlayerSkin>();
    const auto player = ecs->CreateEntity();
    ecs->GetStash<Units::RestoreSkinRequest>().Set(player, {"Skins/Chief"});
    ecs->GetStash<Units::SkinWearerComponent>().Set(player, {Kestrel::Engine::Ref<Units::PlayerSkin>(&worn)});
    // The reference is there but its preview is empty, the state in which the request must stay.
    ecs->GetStash<Units::PlayerPreviewReference>().Set(player, {});
    ecs->Commit();
    const auto loading = [&] { return ecs->Filter().With<Stages::IsLoadingFlag>().Build().Count(); };

    system.OnUpdate(0.02f);
    ecs->Commit();
    EXPECT_TRUE(ecs->GetStash<Units::RestoreSkinRequest>().Has(player)) << "no preview yet";
    EXPECT_EQ(loading(), 0u);

    ecs->GetStash<Units::PlayerPreviewReference>().Get(player).preview = ecs->CreateEntity();
    system.OnUpdate(0.02f);
    ecs->Commit();
    EXPECT_FALSE(ecs->GetStash<Units::RestoreSkinRequest>().Has(player));
    EXPECT_EQ(loading(), 1u);
    EXPECT_EQ(assets->asked, "Skins/Chief");

    auto& skinTemplate = GameObject::Create("Chief");
    skinTemplate.AddComponent<Units::PlayerSkin>();
    // std::any gives its value back under the exact stored type alone, so the base pointer is
    // first cast to a shared_ptr of GameObject. No update follows: completing the task must itself
    // be enough to put the skin on.
    assets->source.TrySetResult(std::any(std::dynamic_pointer_cast<GameObject>(skinTemplate.shared_from_this())));
    ecs->Commit();
    EXPECT_EQ(worn.CurrentSkinGuid(), "Skins/Chief");
    EXPECT_EQ(ecs->Filter().With<Ecs::Common::OneFrame::DestroyEntityFlag>().Build().Count(), 1u)
        << "the loading entity goes";
    ecs->Dispose();
}

TEST(SkinRestoreTest, AFailedRestoreLogsTheSkinAndStillEndsTheLoading) {
    Kestrel::Engine::Testing::LogCapture console;
    Kestrel::Testing::EngineHarness engine;
    auto ecs = MakeWorld();
    auto assets = std::make_shared<PendingAssets>();
    Stages::SkinRestoreSystem system(assets, {});
    system.SetWorld(ecs.get());
    system.OnAwake();
    const auto player = ecs->CreateEntity();
    ecs->GetStash<Units::RestoreSkinRequest>().Set(player, {"Skins/Gone"});
    // A preview entity is present from the start, so the first update starts the load at once.
    ecs->GetStash<Units::PlayerPreviewReference>().Set(player, {{}, ecs->CreateEntity()});
    ecs->Commit();
    system.OnUpdate(0.02f);
    ecs->Commit();
    assets->source.TrySetException(std::make_exception_ptr(Kestrel::InvalidOperationException("missing")));
    ecs->Commit();
    EXPECT_EQ(ecs->Filter().With<Ecs::Common::OneFrame::DestroyEntityFlag>().Build().Count(), 1u);
    // Counts the lines that name the skin, so reporting the same failure twice would fail too.
    int lines = 0;
    for (const auto& line : console.Lines()) {
        lines += line.find("Skins/Gone") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    ecs->Dispose();
}

}  // namespace
}  // namespace Cobbleton::Testing
