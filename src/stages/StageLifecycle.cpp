#include "stages/StageLifecycle.h"

#include <utility>

#include "audio/IAmbienceController.h"
#include "audio/IMusicPlayer.h"
#include "platform/async/FrameWaits.h"
#include "platform/ecs/World.h"
#include "quests/IQuestService.h"
#include "stages/StageDataModel.h"
#include "world/ICobbleWorld.h"
#include "world/WorldReadyFlag.h"
#include "world/common/destroy/DestroyOnDisposeFlag.h"

namespace Cobbleton::Stages {

namespace {

void OnEnter(const StageLifecycle::Services& services, const std::shared_ptr<StageDataModel>& model) {
    services.questService->Initialize(model->questState.Get(), model->Id());
    if (model->musicReference.RuntimeKeyIsValid()) {
        services.musicPlayer->LoadAndPlay(model->musicReference, nullptr, services.stageToken).Forget();
    }
    services.ambienceController->Enable();
}

void OnExit(const StageLifecycle::Services& services) {
    services.questService->Dispose();
    services.musicPlayer->Unload();
    services.ambienceController->Disable();
}

Kestrel::Task<> Run(std::shared_ptr<StageLifecycle::Services> services) {
    auto& ecs = services->world->Get();
    // The lasting flag, not the one-frame marker: a stage made ready inside the late update loses its
    // marker at that frame's cleanup, before this wait looks again.
    // (With the entity's own disposal flag: a filter of its own, so that the world's readiness
    // filter, built when first asked, sees the flag at once.)
    auto& ready = ecs.Filter().With<Ecs::WorldReadyFlag>().With<Ecs::Common::Destroy::DestroyOnDisposeFlag>().Build();
    const auto readyModel = [&ecs, &ready]() -> std::shared_ptr<StageDataModel> {
        for (const auto entity : ready) {
            if (auto model = ecs.GetStash<Ecs::WorldReadyFlag>().Get(entity).model) {
                return model;
            }
            if (const auto* frame = ecs.GetStash<Ecs::WorldReadyFrame>().TryGet(entity); frame && frame->model) {
                return frame->model;
            }
        }
        return nullptr;
    };
    while (!readyModel()) {
        const bool canceled =
            co_await Kestrel::NextFrame(Kestrel::FramePoint::PreLateUpdate, services->stageToken)
                .SuppressCancellation();
        if (canceled) {
            co_return;
        }
    }
    const auto model = readyModel();
    OnEnter(*services, model);
    const Kestrel::CancellationToken token = services->stageToken;
    // A named predicate: g++ 12 miscompiles a co_await that also makes a capturing lambda.
    const auto stageEnded = [token] { return token.IsCancellationRequested(); };
    co_await Kestrel::WaitUntil(stageEnded);
    OnExit(*services);
}

}  // namespace

StageLifecycle::StageLifecycle(std::shared_ptr<Quest::IQuestService> questService,
                               std::shared_ptr<Audio::IMusicPlayer> musicPlayer,
                               std::shared_ptr<Audio::IAmbienceController> ambienceController,
                               std::shared_ptr<Ecs::ICobbleWorld> world,
                               Kestrel::CancellationToken stageToken)
    : services(std::make_shared<Services>(Services{std::move(questService), std::move(musicPlayer),
                                                   std::move(ambienceController), std::move(world),
                                                   std::move(stageToken)})) {}

void StageLifecycle::Initialize() {
    Run(services).Forget();
}

}  // namespace Cobbleton::Stages
