#pragma once

#include <memory>
#include <string_view>

#include "analytics/api/IAnalyticsService.h"
#include "app/interfaces/ILogger.h"
#include "app/interfaces/ISnapshotService.h"
#include "core/storage/IDataStorage.h"
#include "platform/base/Event.h"
#include "quests/IQuestService.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Ecs::Database {

// The one place that turns the cached chunks into a lasting save: on a player teleport request
// (late phase, bound ahead of the teleport systems), focus loss, a quest's save request and a
// quest's completion it writes every cached chunk, commits the analytics state, queues a snapshot
// upload and logs the reason.
//
// A failed save is logged with its reason and goes no further: it must not escape into the
// engine's focus callback or the quest event, whose other handlers still run.
class SaveSystem final : public Systems::SimpleLateUpdateSystem<> {
public:
    static constexpr std::string_view TeleportReason = "Телепорт";
    static constexpr std::string_view FocusReason = "Смена фокуса";
    static constexpr std::string_view QuestSaveReason = "Запрос сохранения из квеста";
    static constexpr std::string_view QuestFinishReason = "Выполнение квеста";

    SaveSystem(std::shared_ptr<Kestrel::IDataStorage> dataStorage,
               std::shared_ptr<Kestrel::Analytics::IAnalyticsService> analyticsService,
               std::shared_ptr<Quest::IQuestService> questService, std::shared_ptr<App::ILogger> logger,
               std::shared_ptr<App::ISnapshotService> snapshotService);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void HandleFocusChange(bool isFocused);
    void HandleQuestFinish();
    void HandleQuestSaveRequest();
    void Save(std::string_view reason);
    void SaveAll();

    std::shared_ptr<Kestrel::IDataStorage> dataStorage;
    std::shared_ptr<Kestrel::Analytics::IAnalyticsService> analyticsService;
    std::shared_ptr<Quest::IQuestService> questService;
    std::shared_ptr<App::ILogger> logger;
    std::shared_ptr<App::ISnapshotService> snapshotService;
    Kestrel::Ecs::Filter* teleportFilter = nullptr;

    Kestrel::Event<bool>* focusEvent_ = nullptr;
    Kestrel::EventSubscription focusSubscription_{};
    Kestrel::EventSubscription questFinishedSubscription_{};
    Kestrel::EventSubscription saveRequestedSubscription_{};
};

}  // namespace Cobbleton::Ecs::Database
