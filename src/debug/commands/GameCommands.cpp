/*
 * Implements console commands that act on the running game: locations, inventory, server
 * snapshots, haptics, equipment, inhabitants, comics, the frame-rate display and offline mode. A
 * lookup in FindMethod reaches the private Method override, which binds the public handler to its
 * command object. Most handlers first test their services with Has, which logs the missing one and
 * ends the command. Some then call a service directly, others set a request component on an entity
 * of the world, and two start a coroutine and return without waiting for its outcome.
 */
#include "debug/commands/GameCommands.h"

#include <stdexcept>

#include <fmt/format.h>

#include "app/backend/BackendApiSettings.h"
#include "app/interfaces/ISnapshotService.h"
#include "app/models/IModelsRepository.h"
#include "audio/feedback/FeedbackActionType.h"
#include "combat/turrets/TurretComponents.h"
#include "content/comics/ShowComicsActionData.h"
#include "fx/haptic/HapticFeedback.h"
#include "home/components/AddInhabitantHomeRequest.h"
#include "items/components/ItemDataModels.h"
#include "items/loaders/ItemTemplateRequestSystem.h"
#include "platform/async/Task.h"
#include "items/equipment/EquipmentComponent.h"
#include "items/components/InventoryModel.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "platform/feedback/FrameRateCounter.h"
#include "stages/entries/StageRequests.h"
#include "world/ControlledByPlayer.h"
#include "world/ICobbleWorld.h"
#include "world/actions/ActionsFactory.h"
#include "world/extensions/EntityExtensions.h"

namespace Cobbleton::Cheats {

using Kestrel::Console::ConsoleMethod;
using Kestrel::Console::MakeMethod;
using Kestrel::Engine::Debug;

namespace {

// Builds the help text while the command is constructed. The number printed for each type is the
// one PlayHaptic accepts, so the first line after the heading reads 0, a colon and the name of
// type 0.
std::string HapticDescription() {
    std::string text = "Вызывает хаптик с типом:";
    // Relies on the enum values running without gaps from 0 to FeedbackActionTypeCount - 1.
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

// The seed is drawn once, in the constructor, so the five messages of a run carry the same number
// and can be matched in a report; with seed 42 they all end in 42. Running the same object again
// repeats the number.
void CrashReportingCommand::ThrowErrors() {
    Debug::Log(fmt::format("In-game test log {}", seed));
    Debug::LogWarning(fmt::format("In-game test log warning {}", seed));
    Debug::LogError(fmt::format("In-game test log error {}", seed));
    // This one is only handed to the logger. The real throw has to stay last, since no statement
    // after it would run.
    Debug::LogException(std::runtime_error(fmt::format("In-game test log exception {}", seed)));
    throw std::runtime_error(fmt::format("This is a test exception! {}", seed));
}

// Reached from FindMethod once the requested name equals methodName; any other name yields an
// empty ConsoleMethod without coming here. The other Method overrides follow the same pattern.
ConsoleMethod CrashReportingCommand::Method() {
    return MakeMethod(methodName, *this, &CrashReportingCommand::ThrowErrors);
}

// --- Game.LoadLocation

LoadLocationCommand::LoadLocationCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<App::IModelsRepository> models)
    : DebugCommand("Game.LoadLocation", "Перейти на локацию", "LoadLocation"),
      world(std::move(world)),
      models(std::move(models)) {}

// Does not change the location itself: it leaves a transition request on the player's entity. Each
// failed check returns before anything in the world is written.
void LoadLocationCommand::LoadLocation(std::string stageId) {
    // The || stops at the first missing service, so with both absent only the models repository is
    // reported.
    if (!Has(models, "models repository") || !Has(world, "world")) {
        return;
    }
    if (!models->HasModel(stageId)) {
        Debug::LogWarning("Не найдена локация " + stageId);
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    // Without the turret exclusion, a turret that also carries ControlledByPlayer could be picked
    // as the entity to move.
    const Kestrel::Ecs::Entity player =
        ecs.Filter().With<Units::ControlledByPlayer>().Without<Combat::TurretComponent>().Build().FirstOrDefault();
    if (player.IsNull()) {
        Debug::LogWarning("Неподходящие условия для смены локации");
        return;
    }
    // The request sits on the player's own entity, unlike the equipment and inhabitant requests,
    // which get a new one. The id is moved out here, so it must not be read afterwards.
    ecs.GetStash<Stages::StageTransitionRequest>().Set(
        player, Stages::StageTransitionRequest{Stages::StageEntry(std::move(stageId), Stages::EntryPoint::Default), nullptr});
}

ConsoleMethod LoadLocationCommand::Method() { return MakeMethod(methodName, *this, &LoadLocationCommand::LoadLocation); }

// --- Game.RemoveResource

RemoveResourceCommand::RemoveResourceCommand(std::shared_ptr<Items::InventoryModel> inventory)
    : DebugCommand("Game.RemoveResource", "Удаляет ресурс игрока", "RemoveResource"), inventory(std::move(inventory)) {}

// This command holds no models repository, so the id and count go to the inventory as typed and
// their meaning is settled there.
void RemoveResourceCommand::RemoveResource(std::string id, int count) {
    if (!Has(inventory, "inventory")) {
        return;
    }
    // The Command type marks the spending as coming from the console, the counterpart of the
    // source type used in AddAsync.
    inventory->RemoveItem(id, count, Items::SpendResourceType::Command, std::string(), false);
}

ConsoleMethod RemoveResourceCommand::Method() {
    return MakeMethod(methodName, *this, &RemoveResourceCommand::RemoveResource);
}

// --- Server.Load / Server.Save

LoadStateFromServerCommand::LoadStateFromServerCommand(std::shared_ptr<App::ISnapshotService> snapshots)
    : DebugCommand("Server.Load", "Загружает стейт игры с сервера с перезагрузкой сессии", "Load"),
      snapshots(std::move(snapshots)) {}
// Without the service the only effect is the error "Server.Load: no snapshot service in this
// context", put together by Missing from the command's key.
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
// Guarded like Load, but the error begins with this command's own key, "Server.Save".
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
    // Tested before the cast so that only numbers of listed types reach the name and preset
    // lookups. The count itself is already out of range.
    if (index < 0 || static_cast<std::size_t>(index) >= Audio::FeedbackActionTypeCount) {
        Debug::LogError(fmt::format("Тип хаптики для {} не определен", index));
        return;
    }
    const auto type = static_cast<Audio::FeedbackActionType>(index);
    const std::string_view name = Audio::FeedbackActionTypeName(type);
    // Absent settings and a type without a preset both end as a null player, so they share the
    // error below instead of going through Has.
    Kestrel::Feedback::FeedbackPlayer* feedback = settings ? settings->GetFeedback(type) : nullptr;
    if (feedback == nullptr) {
        Debug::LogError(fmt::format("Не установлен хаптик для типа {}", name));
        return;
    }
    Debug::Log(fmt::format("Haptic feedback {}", name));
    feedback->PlayFeedbacks();
}

ConsoleMethod HapticCommand::Method() { return MakeMethod(methodName, *this, &HapticCommand::PlayHaptic); }

// --- Game.AddEquip / Game.AddInhabitant

AddEquipCommand::AddEquipCommand(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<App::IModelsRepository> models)
    : DebugCommand("Game.AddEquip", "Добавляет экипировку игроку", "AddEquip"),
      world(std::move(world)),
      models(std::move(models)) {}

// Resolves the id to a wearable model and hands that model over in a request, leaving the
// equipping to whatever handles AddEquipRequest.
void AddEquipCommand::AddEquip(std::string modelId) {
    // HasModel must come last: it dereferences models, which the first Has has checked by then.
    if (!Has(models, "models repository") || !Has(world, "world") || !models->HasModel(modelId)) {
        return;
    }
    // A model of another kind throws; the console reports it.
    auto model = models->GetModel<Items::WearableDataModel>(modelId);
    // The entity is created only after the model was fetched, so a throw from GetModel leaves no
    // entity without a request behind.
    Kestrel::Ecs::World& ecs = world->Get();
    const Kestrel::Ecs::Entity request = Ecs::Extensions::DestroyWithSystems(ecs.CreateEntity());
    ecs.GetStash<Items::AddEquipRequest>().Set(request, Items::AddEquipRequest{std::move(model)});
}

ConsoleMethod AddEquipCommand::Method() { return MakeMethod(methodName, *this, &AddEquipCommand::AddEquip); }

AddInhabitantHomeCommand::AddInhabitantHomeCommand(std::shared_ptr<Ecs::ICobbleWorld> world,
                                                   std::shared_ptr<App::IModelsRepository> models)
    : DebugCommand("Game.AddInhabitant", "Добавляет человека на домашку", "AddInhabitant"),
      world(std::move(world)),
      models(std::move(models)) {}

// The request carries the id, not a model, so this command tests only that the id exists; AddEquip
// also has the model's type checked by GetModel.
void AddInhabitantHomeCommand::AddInhabitant(std::string modelId) {
    if (!Has(models, "models repository") || !Has(world, "world") || !models->HasModel(modelId)) {
        return;
    }
    Kestrel::Ecs::World& ecs = world->Get();
    const Kestrel::Ecs::Entity request = Ecs::Extensions::DestroyWithSystems(ecs.CreateEntity());
    ecs.GetStash<Home::AddInhabitantHomeRequest>().Set(request, Home::AddInhabitantHomeRequest{std::move(modelId)});
}

ConsoleMethod AddInhabitantHomeCommand::Method() {
    return MakeMethod(methodName, *this, &AddInhabitantHomeCommand::AddInhabitant);
}

// --- Game.FPS

FPSCounterCommand::FPSCounterCommand() : DebugCommand("Game.FPS", "Вкл/Выкл отображение фпс", "SwitchFPSDisplay") {}

void FPSCounterCommand::SwitchFPSDisplay() {
    // The true argument includes inactive objects. Without it, a counter hidden by one call could
    // not be found by the next call to show it again.
    auto* counter = Kestrel::Engine::GameObject::FindObjectOfType<Kestrel::Feedback::FrameRateCounter>(true);
    if (counter != nullptr) {
        Kestrel::Engine::GameObject& object = counter->GetGameObject();
        object.SetActive(!object.ActiveSelf());
    }
}

ConsoleMethod FPSCounterCommand::Method() { return MakeMethod(methodName, *this, &FPSCounterCommand::SwitchFPSDisplay); }

// --- Game.AddResource

AddResourceCommand::AddResourceCommand(std::shared_ptr<Ecs::ICobbleWorld> world,
                                       std::shared_ptr<App::IModelsRepository> models,
                                       std::shared_ptr<Items::InventoryModel> inventory)
    : DebugCommand("Game.AddResource", "Добавляет ресурс игроку", "AddResource"),
      world(std::move(world)),
      models(std::move(models)),
      inventory(std::move(inventory)) {}

void AddResourceCommand::AddResource(std::string id, int count) {
    // All three services are tested here because AddAsync uses them without checks of its own.
    if (!Has(models, "models repository") || !Has(world, "world") || !Has(inventory, "inventory") ||
        !models->HasModel(id)) {
        return;
    }
    // The task is not awaited, so the console gets no word on whether the item was added.
    AddAsync(std::move(id), count).Forget();
}

// The id and count are taken by value and live in the coroutine frame, so the caller's copies may
// be gone by the time it resumes. The inventory is read through this after the wait, so the
// command must outlive the task.
Kestrel::Task<void> AddResourceCommand::AddAsync(std::string id, int count) {
    // Requested as a resource, then held by the base type that the template request takes.
    std::shared_ptr<const Items::ItemDataModel> model = models->GetModel<Items::ResourceDataModel>(id);
    Kestrel::Task<Kestrel::Ecs::Entity> loaded = Items::RequestItemTemplate(world->Get(), std::move(model));
    const Kestrel::Ecs::Entity item = co_await loaded;
    // The amount travels beside the entity: a count of 50 makes one template request and one add
    // of {item, 50}, not fifty.
    inventory->TryAddItem(Items::CountedEntityItem{item, count}, Items::ItemSourceType::Command, std::string());
}

ConsoleMethod AddResourceCommand::Method() { return MakeMethod(methodName, *this, &AddResourceCommand::AddResource); }

// --- Backend.Offline

OfflineModeCommand::OfflineModeCommand(std::shared_ptr<Kestrel::Backend::IBackendApiSettings> settings)
    : DebugCommand("Backend.Offline", "Включить оффлайн", "GoOffline"), settings(std::move(settings)) {}

// Works in one direction only: when the settings are already offline it returns silently, and it
// never switches them back.
void OfflineModeCommand::GoOffline() {
    if (!Has(settings, "backend settings") || settings->IsOfflineMode()) {
        return;
    }
    // The mode is a field of the concrete settings class, so another implementation of the
    // interface gets a warning and stays unchanged.
    auto* editable = dynamic_cast<Kestrel::Backend::BackendApiSettings*>(settings.get());
    if (editable == nullptr) {
        Debug::LogWarning(key + ": the backend settings have no loading mode to change");
        return;
    }
    // Written to the shared settings object, so other holders of the same pointer see the new
    // mode.
    editable->loadingMode = Kestrel::Backend::LoadingMode::Offline;
}

ConsoleMethod OfflineModeCommand::Method() { return MakeMethod(methodName, *this, &OfflineModeCommand::GoOffline); }

// --- Game.ShowComics

ShowComicsCommand::ShowComicsCommand(std::shared_ptr<App::IModelsRepository> models,
                                     std::shared_ptr<Ecs::ICobbleWorld> world,
                                     std::shared_ptr<Ecs::Actions::ActionsFactory> actionsFactory)
    : DebugCommand("Game.ShowComics", "Показать комикс", "ShowComics"),
      models(std::move(models)),
      world(std::move(world)),
      actionsFactory(std::move(actionsFactory)) {}

void ShowComicsCommand::ShowComics(std::string modelId) {
    if (!Has(models, "models repository") || !Has(world, "world") || !Has(actionsFactory, "actions factory")) {
        return;
    }
    if (modelId.empty()) {
        modelId = DefaultComicsId;
    }
    // An unknown id, or a model of another kind, throws here, for the console to report.
    auto data = std::make_shared<Content::ShowComicsActionData>();
    // Looked up before the task starts, so that a failure surfaces inside the console's call and
    // not in a task nobody awaits. The default id goes through the same lookup.
    data->comicsModel = App::ModelLink<Content::ComicsDataModel>(models->GetModel<Content::ComicsDataModel>(modelId));
    ShowAsync(std::move(data)).Forget();
}

Kestrel::Task<void> ShowComicsCommand::ShowAsync(std::shared_ptr<Content::ShowComicsActionData> data) {
    // Copied into the coroutine frame to keep the world alive across the wait; nothing after the
    // co_await reads a member of the command.
    const std::shared_ptr<Ecs::ICobbleWorld> target = world;
    // With the None token, the creation cannot be cancelled from here once it has begun.
    const std::shared_ptr<Ecs::Actions::IAction> action =
        co_await actionsFactory->CreateAsync(std::move(data), Kestrel::CancellationToken::None());
    // The action receives a default-constructed entity, not one taken from the world.
    action->DoAction(target->Get(), Kestrel::Ecs::Entity());
}

ConsoleMethod ShowComicsCommand::Method() { return MakeMethod(methodName, *this, &ShowComicsCommand::ShowComics); }

}  // namespace Cobbleton::Cheats
