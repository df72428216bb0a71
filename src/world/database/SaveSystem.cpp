/*
 * Runs one save routine for several triggers: a pending teleport of a player unit, loss of
 * application focus, and two quest events. OnAwake builds the teleport filter and subscribes to
 * the events, OnUpdate polls the filter, and Dispose unsubscribes. Each trigger passes its reason
 * to Save, which runs the save steps and logs either the failure or the completed save.
 */
#include "world/database/SaveSystem.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Application.h"
#include "units/components/MovementAgentAspect.h"
#include "units/components/TeleportUnitRequest.h"
#include "world/ControlledByPlayer.h"

namespace Cobbleton::Ecs::Database {

SaveSystem::SaveSystem(std::shared_ptr<Kestrel::IDataStorage> dataStorage,
                       std::shared_ptr<Kestrel::Analytics::IAnalyticsService> analyticsService,
                       std::shared_ptr<Quest::IQuestService> questService,
                       std::shared_ptr<App::ILogger> logger,
                       std::shared_ptr<App::ISnapshotService> snapshotService)
    : dataStorage(std::move(dataStorage)),
      analyticsService(std::move(analyticsService)),
      questService(std::move(questService)),
      logger(std::move(logger)),
      snapshotService(std::move(snapshotService)) {
    // `this->` is needed: the parameters share the members' names and have been moved from, so
    // testing the bare names would find null pointers and reject valid services.
    if (!this->dataStorage || !this->analyticsService || !this->questService || !this->logger ||
        !this->snapshotService) {
        throw Kestrel::ArgumentNullException("SaveSystem: every service is needed");
    }
}

void SaveSystem::OnAwake() {
    teleportFilter = &World()
                          ->Filter()
                          .With<Units::ControlledByPlayer>()
                          .Extend<Units::MovementAgentAspect>()
                          .With<Units::TeleportUnitRequest>()
                          .Build();
    focusEvent_ = &Kestrel::Engine::Application::FocusChanged();
    focusSubscription_ = focusEvent_->Add([this](bool isFocused) { HandleFocusChange(isFocused); });
    questFinishedSubscription_ = questService->OnQuestFinished().Add([this] { HandleQuestFinish(); });
    saveRequestedSubscription_ = questService->OnSaveRequested().Add([this] { HandleQuestSaveRequest(); });
}

void SaveSystem::OnUpdate(float) {
    // One save covers the whole update, however many units match; a request still present at the
    // next update triggers another.
    if (!teleportFilter->IsEmpty()) {
        Save(TeleportReason);
    }
}

void SaveSystem::HandleFocusChange(bool isFocused) {
    if (!isFocused) {
        Save(FocusReason);
    }
}

void SaveSystem::HandleQuestFinish() {
    Save(QuestFinishReason);
}

void SaveSystem::HandleQuestSaveRequest() {
    Save(QuestSaveReason);
}

void SaveSystem::Save(std::string_view reason) {
    try {
        SaveAll();
    } catch (...) {
        Kestrel::Engine::Debug::LogError(
            fmt::format("Сохранение по причине «{}» не удалось: {}", reason,
                        Kestrel::Engine::DescribeException(std::current_exception())));
        // Leaving here keeps LogSave to saves whose steps all completed.
        return;
    }
    logger->LogSave(reason);
}

// The steps run in order and an exception skips the rest: if the storage write throws, neither the
// analytics commit nor the snapshot happens.
void SaveSystem::SaveAll() {
    dataStorage->SaveAll();
    analyticsService->OnStateCommit();
    snapshotService->Save();
}

void SaveSystem::Dispose() {
    // The handlers capture `this`, so they must be removed before the system goes away. The
    // pointer doubles as the subscribed mark, making Dispose harmless before OnAwake or when
    // called twice.
    if (focusEvent_ != nullptr) {
        focusEvent_->Remove(focusSubscription_);
        focusEvent_ = nullptr;
        questService->OnQuestFinished().Remove(questFinishedSubscription_);
        questService->OnSaveRequested().Remove(saveRequestedSubscription_);
    }
}

}  // namespace Cobbleton::Ecs::Database
