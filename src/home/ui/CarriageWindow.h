#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "ui/WindowProvider.h"
#include "home/ui/UpgradeCarriageView.h"
#include "home/ui/BaseCarriageWindowModule.h"
#include "audio/AudioCueSource.h"
#include "home/ui/CarriageScrollView.h"

namespace Kestrel::Ecs {
class World;
}
namespace Kestrel::Engine {
class GameObject;
class Transform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Ui {
class ITransitionAnimationPopup;
class WindowPage;
}  // namespace Cobbleton::Ui

namespace Cobbleton::Home {

class CarriageCloseupContainer;
class CarriageHint;
class ResourcePanelProvider;
class CarriageUpgradeDescription;
class CarriageUpgradeValue;

// What the carriage window opens with.
class CarriageWindowData final : public Kestrel::Ui::WindowDataOf<CarriageWindowData> {
public:
    CarriageWindowData() = default;
    CarriageWindowData(std::vector<Kestrel::Ecs::Entity> carriages, Kestrel::Ecs::Entity selectedCarriage,
                       Kestrel::Ecs::Entity player, Kestrel::Ecs::Entity locomotiveEntity,
                       Kestrel::Engine::Ref<Home::CarriageCloseupContainer> carriageCloseupContainer)
        : Carriages(std::move(carriages)),
          SelectedCarriage(selectedCarriage),
          Player(player),
          LocomotiveEntity(locomotiveEntity),
          CarriageCloseupContainer(std::move(carriageCloseupContainer)) {}

    friend bool operator==(const CarriageWindowData&, const CarriageWindowData&) = default;

    // Every slot (and the locomotive) that gets a tab, in the opener's order.
    std::vector<Kestrel::Ecs::Entity> Carriages;
    Kestrel::Ecs::Entity SelectedCarriage;
    Kestrel::Ecs::Entity Player;
    Kestrel::Ecs::Entity LocomotiveEntity;
    Kestrel::Engine::Ref<Home::CarriageCloseupContainer> CarriageCloseupContainer;
};

// A tab of the row: the carriage's model id, its entity, the tab template and its place (0 for the
// locomotive, else the slot's running number + 1).
struct CarriageTabEntry {
    std::string modelId;
    Kestrel::Ecs::Entity entity;
    std::shared_ptr<Kestrel::Engine::GameObject> tabViewPrefab;
    int positionIndex = 0;

    friend bool operator==(const CarriageTabEntry&, const CarriageTabEntry&) = default;
};

// Process-wide, for whoever writes the carriage window down: each open or tab switch, with what its
// upgrade view shows and the module (none: null).
Kestrel::Event<const UpgradeCarriageView::Data&, const BaseCarriageWindowModule*>& CarriageWindowsShown();

// Where the player works one carriage (or the locomotive): the tab row, the module of the selected
// carriage, the hint bubble, the resource panel and the construction icon. A tab switch rebuilds the
// window in place.
class CarriageWindow : public Kestrel::Ui::BaseDataWindow<CarriageWindowData>, public Kestrel::Ui::IWorldWindow {
public:
    using Data = CarriageWindowData;
    static constexpr const char* WindowName = "CarriageWindow";

    static void DeclareFields(Kestrel::Engine::FieldList<CarriageWindow>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<BaseCarriageWindowModule::Factory>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                            Kestrel::Di::Optional<CarriageScrollViewFactory>,
                            Kestrel::Di::Optional<Ui::ITransitionAnimationPopup>,
                            Kestrel::Di::Optional<Audio::AudioCueSource>>;
    void Construct(std::shared_ptr<BaseCarriageWindowModule::Factory> moduleFactory,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   std::shared_ptr<CarriageScrollViewFactory> carriageScrollViewFactory,
                   std::shared_ptr<Ui::ITransitionAnimationPopup> transitionAnimationPopup,
                   std::shared_ptr<Audio::AudioCueSource> audioCueSource);

    // The virtual steps are defined here so that the class's type information comes with this
    // header: the routing asks for it without linking the window.
    void InjectWorld(Kestrel::Ecs::World& value) override { SetWorld(value); }
    void Dispose() override { DisposeWindow(); }
    Kestrel::Task<void> OnClose(Kestrel::CancellationToken token) override { return CloseWindowAsync(token); }

    // The carriage the window shows (the data's SelectedCarriage).
    Kestrel::Ecs::Entity CarriageEntity() const { return carriageEntity; }
    // Names the shown carriage of a window that was opened without data.
    void SetCarriageEntity(Kestrel::Ecs::Entity entity) { carriageEntity = entity; }
    const std::shared_ptr<const Data>& WindowDataRecord() const { return data; }

    void HandleSelection(Kestrel::Ecs::Entity entity);
    void UpdateView(bool isUpgrading);
    void UpdateTimer(float remainTime, float progress01);
    void SetUpgradeState(bool isUpgrading);
    // Closes through the transition popup (the close button).
    void CloseWindow();
    void ShowHint();

    // The view data of the shown carriage.
    UpgradeCarriageView::Data BuildViewData() const;
    bool IsLocomotiveLevelRequirementDone(int requirement) const;
    // The tab entries of the data's carriages, in order.
    std::vector<CarriageTabEntry> BuildTabEntries() const;

    BaseCarriageWindowModule* Module() const { return module.get(); }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> moduleRoot;
    Kestrel::Engine::Ref<ResourcePanelProvider> resourcePanel;
    CarriageScrollController scrollController;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> upgradeAnimatedIcon;
    Kestrel::Engine::Ref<CarriageHint> hint;
    Kestrel::Engine::Ref<Ui::WindowPage> windowPage;
    Audio::AudioCueSource::State sfxState;

protected:
    void Initialize(const Data& value) override { InitializeWindow(value); }

private:
    void SetWorld(Kestrel::Ecs::World& value);
    void DisposeWindow();
    Kestrel::Task<void> CloseWindowAsync(Kestrel::CancellationToken token);
    void InitializeWindow(const Data& value);
    void AddModule();
    void RemoveModule();
    void FillTabs();
    void RenamePage(Kestrel::Ecs::Entity entity);
    // The steps over the home view pieces (the panel, the tabs, the close-up, the relay).
    void MarkResourcePanelDirty();
    void PlayWelcomeSound(const CarriageTemplate& carriageTemplate);
    void RequestReinitialize();
    void DisableCloseup();
    void DisposeTabs();

    std::shared_ptr<BaseCarriageWindowModule::Factory> moduleFactory;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<CarriageScrollViewFactory> carriageScrollViewFactory;
    std::shared_ptr<Ui::ITransitionAnimationPopup> transitionAnimationPopup;
    std::shared_ptr<Audio::AudioCueSource> audioCueSource;
    Kestrel::Ecs::World* world = nullptr;
    std::shared_ptr<const Data> data;
    Kestrel::Ecs::Entity carriageEntity;
    std::shared_ptr<BaseCarriageWindowModule> module;
    Kestrel::EventSubscription hintSubscription;
    Kestrel::Engine::Ref<Home::CarriageCloseupContainer> carriageCloseupContainer;
};

// Systems find an open carriage window by this component together with WindowOpenedFlag.
struct CarriageWindowComponent : Kestrel::Ui::IEcsWindowComponent<CarriageWindow> {};

class CarriageWindowComponentProvider final
    : public Kestrel::Ui::WindowProvider<CarriageWindow, CarriageWindowComponent> {};

// The container of the carriage window: the module factory, the tab views, the HUD effects, the
// price views and the description cells.
class CarriageWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    struct UpgradeDescriptionPanelSettings {
        Kestrel::Engine::Ref<CarriageUpgradeDescription> descriptionPrefab;
        Kestrel::Engine::Ref<CarriageUpgradeValue> valuePrefab;
        Kestrel::Engine::Ref<CarriageUpgradeValue> nextValuePrefab;
        static void DeclareFields(Kestrel::Engine::FieldList<UpgradeDescriptionPanelSettings>& fields);
    };

    static void DeclareFields(Kestrel::Engine::FieldList<CarriageWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;
    // The description cells' sub-container.
    void InstallUpgradeDescriptionPool(Kestrel::Di::Container& container);

    Kestrel::Engine::Ref<Ui::PriceView> priceView;
    UpgradeDescriptionPanelSettings upgradeDescriptionPanelSettings;
};

void RegisterCarriageWindowComponents();

}  // namespace Cobbleton::Home
