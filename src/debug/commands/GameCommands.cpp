#include "debug/commands/GameCommands.h"

#include <stdexcept>

#include <fmt/format.h>

#include "app/interfaces/ISnapshotService.h"
#include "app/models/IModelsRepository.h"
#include "audio/feedback/FeedbackActionType.h"
#include "combat/turrets/TurretComponents.h"
#include "fx/haptic/HapticFeedback.h"
#include "items/components/InventoryModel.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/math/Random.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "stages/entries/StageRequests.h"
#include "world/ControlledByPlayer.h"
#include "world/ICobbleWorld.h"

namespace Cobbleton::Cheats {

using Kestrel::Console::ConsoleMethod;
using Kestrel::Console::MakeMethod;
using Kestrel::Engine::Debug;

namespace {

std::string HapticDescription() {
    std::string text = "Вызывает хаптик с типом:";
    for (std::size_t i = 0; i < Audio::FeedbackActionTypeCount; ++i) {
        text += fmt::format("\n{}\t:\t{}", i, Audio::FeedbackActionTypeName(static_cast<Audio::FeedbackActionType>(i)));
    }
    return text;
}

}  // namespace

// --- Throw.Errors

CrashReportingCommand::CrashReportingCommand()
    : DebugCommand("Throw.Errors", "Искусственный вызов ошибок для теста крэш репорта", "ThrowErrors"),
      seed(Kestrel::Engine::Random::Range(0, 10000)) {}

void CrashReportingCommand::ThrowErrors() {
    Debug::Log(fmt::format("In-game test log {}", seed));
    Debug::LogWarning(fmt::format("In-game test log warning {}", seed));
    Debug::LogError(fmt::format("In-game test log error {}", seed));
    Debug::LogException(std::runtime_error(fmt::format("In-game test log exception {}", seed)));
    throw std::runtime_error(fmt::format("This is a test exception! {}", seed));
}

ConsoleMethod CrashReportingCommand::Method() {
    return MakeMethod(methodName, *this, &CrashReportingCommand::ThrowErrors);
}

// --- Game.LoadLocation

LoadStageCommand::LoadStageCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<App::IModelsRepository> models)
    : DebugCommand("Game.LoadLocation", "Перейти на локацию", "LoadLocation"),
      world(std::move(world)),
      models(std::move(models)) {}

void LoadStageCommand::LoadLocation(std::string stageId) {
    if (!Has(models, "models repository") || !Has(world, "world")) {
        return;
    }
    if (!models->HasModel(stageId)) {
        Debug::LogWarning("Не найдена локация " + stageId);
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    const Kestrel::Ecs::Entity player =
        ecs.Filter().With<Units::ControlledByPlayer>().Without<Combat::TurretComponent>().Build().FirstOrDefault();
    if (player.IsNull()) {
        Debug::LogWarning("Неподходящие условия для смены локации");
        return;
    }
    ecs.GetStash<Stages::StageTransitionRequest>().Set(
        player, Stages::StageTransitionRequest{Stages::StageEntry(std::move(stageId), Stages::EntryPoint::Default), nullptr});
}

ConsoleMethod LoadStageCommand::Method() { return MakeMethod(methodName, *this, &LoadStageCommand::LoadLocation); }

// --- Game.RemoveResource

RemoveResourceCommand::RemoveResourceCommand(std::shared_ptr<Items::InventoryModel> inventory)
    : DebugCommand("Game.RemoveResource", "Удаляет ресурс игрока", "RemoveResource"), inventory(std::move(inventory)) {}

void RemoveResourceCommand::RemoveResource(std::string id, int count) {
    if (!Has(inventory, "inventory")) {
        return;
    }
    inventory->RemoveItem(id, count, Items::SpendResourceType::Command, std::string(), false);
}

ConsoleMethod RemoveResourceCommand::Method() {
    return MakeMethod(methodName, *this, &RemoveResourceCommand::RemoveResource);
}

// --- Server.Load / Server.Save

LoadStateFromServerCommand::LoadStateFromServerCommand(std::shared_ptr<App::ISnapshotService> snapshots)
    : DebugCommand("Server.Load", "Загружает стейт игры с сервера с перезагрузкой сессии", "Load"),
      snapshots(std::move(snapshots)) {}
void LoadStateFromServerCommand::Load() {
    if (Has(snapshots, "snapshot service")) {
        snapshots->Load();
    }
}
ConsoleMethod LoadStateFromServerCommand::Method() {
    return MakeMethod(methodName, *this, &LoadStateFromServerCommand::Load);
}

SaveStateToServerCommand::SaveStateToServerCommand(std::shared_ptr<App::ISnapshotService> snapshots)
    : DebugCommand("Server.Save", "Сохраняет стейт игры на сервере", "Save"), snapshots(std::move(snapshots)) {}
void SaveStateToServerCommand::Save() {
    if (Has(snapshots, "snapshot service")) {
        snapshots->Save();
    }
}
ConsoleMethod SaveStateToServerCommand::Method() { return MakeMethod(methodName, *this, &SaveStateToServerCommand::Save); }

// --- Game.Haptic

HapticCommand::HapticCommand(std::shared_ptr<Fx::HapticSettings> settings)
    : DebugCommand("Game.Haptic", HapticDescription(), "PlayHaptic"), settings(std::move(settings)) {}

void HapticCommand::PlayHaptic(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Audio::FeedbackActionTypeCount) {
        Debug::LogError(fmt::format("Тип хаптики для {} не определен", index));
        return;
    }
    const auto type = static_cast<Audio::FeedbackActionType>(index);
    const std::string_view name = Audio::FeedbackActionTypeName(type);
    Kestrel::Feedback::FeedbackPlayer* feedback = settings ? settings->GetFeedback(type) : nullptr;
    if (feedback == nullptr) {
        Debug::LogError(fmt::format("Не установлен хаптик для типа {}", name));
        return;
    }
    Debug::Log(fmt::format("Haptic feedback {}", name));
    feedback->PlayFeedbacks();
}

ConsoleMethod HapticCommand::Method() { return MakeMethod(methodName, *this, &HapticCommand::PlayHaptic); }

}  // namespace Cobbleton::Cheats
