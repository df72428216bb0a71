#pragma once

#include <memory>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "home/exploration/CarriageMirrorLoadingSystem.h"
#include "home/settings/HomeSettings.h"
#include "home/records/CarriageState.h"
#include "home/workshop/WorkshopCarriage.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Filter.h"
#include "quests/hints/IPopupMessage.h"
#include "ui/WindowManager.h"
#include "world/conditions/ConditionsFactory.h"
#include "world/systems/SimpleLateUpdateSystem.h"

namespace Cobbleton::Home {

// Makes the workshop carriage's mirror an equipment workshop and, while its master is not rescued,
// gives it the rescue handler over the saved progress of the record's first handler.
class WorkshopMirrorLoadingSystem
    : public CarriageMirrorLoadingSystem<WorkshopCarriageDataModel, WorkshopHomeTemplate, CarriageState> {
public:
    // The rescue handler's id.
    static constexpr const char* RescueHandlerId = "RescueCondition";

    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<Ecs::Conditions::ConditionsFactory>,
                                             std::shared_ptr<WorkshopLoaderDelegate>>;
    WorkshopMirrorLoadingSystem(std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory,
                                std::shared_ptr<WorkshopLoaderDelegate> loaderDelegate);

protected:
    Kestrel::Task<WorkshopHomeTemplate> LoadTemplateAsync(std::shared_ptr<WorkshopCarriageDataModel> model,
                                                          Kestrel::Ecs::Entity templateEntity,
                                                          Kestrel::CancellationToken token) override;
    void ProcessInternal(Kestrel::Ecs::Entity mirror, const WorkshopHomeTemplate& data,
                         const std::shared_ptr<CarriageState>& state) override;

private:
    std::shared_ptr<Ecs::Conditions::ConditionsFactory> conditionsFactory;
    std::shared_ptr<WorkshopLoaderDelegate> loaderDelegate;
};

// A dirty workshop mirror is master saved once its rescue handler is performed (as at home); the
// handler's state itself goes back into the home record later in the frame.
class WorkshopCarriageMasterSaveSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* dirty = nullptr;
};

// The exploration HUD's workshop button: its look follows the workshop mirrors, a press opens the
// home's equipment workshop ("EquipmentWorkshopWindow") or pops the home settings' unavailable hint.
class WorkshopExplorationViewSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    using Dependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<Kestrel::Ui::WindowManager>, Kestrel::Di::Optional<Quest::IPopupMessage>,
                            std::shared_ptr<HomeSettings>, Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    WorkshopExplorationViewSystem(std::shared_ptr<Kestrel::Ui::WindowManager> windowManager,
                                  std::shared_ptr<Quest::IPopupMessage> popup, std::shared_ptr<HomeSettings> settings,
                                  std::shared_ptr<Analytics::IAnalyticEventsSender> analytics);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // Master rescued, no construction countdown and not waiting to be opened at home.
    static bool IsActive(Kestrel::Ecs::World& world, Kestrel::Ecs::Entity mirror);

private:
    void ShowUnavailable();

    std::shared_ptr<Kestrel::Ui::WindowManager> windowManager;
    std::shared_ptr<Quest::IPopupMessage> popup;
    std::shared_ptr<HomeSettings> settings;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analytics;
    Kestrel::Ecs::Filter* mirrors = nullptr;
    Kestrel::Ecs::Filter* buttons = nullptr;
    Kestrel::Ecs::Filter* requests = nullptr;
    Kestrel::Ecs::Filter* players = nullptr;
};

}  // namespace Cobbleton::Home
