#pragma once

#include <memory>
#include <vector>

#include "app/commands/ICommand.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/WindowProvider.h"
#include "ui/screens/PlayerMenuWindow.h"
#include "ui/screens/playermenu/EquipmentViews.h"
#include "units/WearableSlot.h"

namespace Kestrel::Engine {
class Camera;
class Canvas;
class GridLayoutGroup;
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Kestrel::Engine
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Units {
class PlayerPreviewRig;
}

namespace Cobbleton::Ui {

// The worn-item views, one per slot kind, and a scrollable grid of the other equipment the unit
// owns. The grid starts with a screenful of empty views and grows a row at a time.
class PlayerEquipmentPanel final : public Kestrel::Engine::Component {
public:
    struct EquipmentSlotView {
        Units::WearableSlot slot = Units::WearableSlot::Weapon;
        Kestrel::Engine::Ref<EquipmentItemView> view;
        static void DeclareFields(Kestrel::Engine::FieldList<EquipmentSlotView>& fields);
    };

    // "scrollRect", "grid", "content", "equippedViews" ([{"slot", "view"}]). A grid of no columns is
    // refused when the panel awakes (it would add empty rows forever): it then shows no items.
    static void DeclareFields(Kestrel::Engine::FieldList<PlayerEquipmentPanel>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<IEquipmentPanelCommandFactory>, std::shared_ptr<EquipmentItemView::Pool>>;
    void Construct(std::shared_ptr<IEquipmentPanelCommandFactory> commandFactory,
                   std::shared_ptr<EquipmentItemView::Pool> viewPool);

    // The panel reads the world through the unit it is given.
    void InjectWorld(Kestrel::Ecs::World&) {}
    void Initialize(Kestrel::Engine::Canvas* dragCanvas);
    void UpdatePanel(Kestrel::Ecs::Entity unit);
    void CleanupPanel();
    void DestroySlots();
    std::shared_ptr<EquipmentItemView> SpawnItemView();
    // The first empty grid view (a row more when none is); null for a refused grid.
    std::shared_ptr<EquipmentItemView> GetEmptySlot();
    void UpdateAvailableEquipment(Kestrel::Ecs::Entity unit);
    void UpdateWornEquipment(Kestrel::Ecs::Entity unit);

    const std::vector<std::shared_ptr<EquipmentItemView>>& ActiveViews() const { return activeViews; }
    int EnableScrollSlotIndex() const { return enableScrollSlotIndex; }
    // The grid's column count; 0 for a grid that is missing or refused.
    int ColumnCount() const;

    Kestrel::Engine::Ref<Kestrel::Engine::ScrollRect> scrollRect;
    Kestrel::Engine::Ref<Kestrel::Engine::GridLayoutGroup> grid;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> content;
    std::vector<EquipmentSlotView> equippedViews;

private:
    void Awake() override;
    void SpawnRow(int columns);
    void SetScrollEnabled(bool enabled);

    std::shared_ptr<IEquipmentPanelCommandFactory> commandFactory;
    std::shared_ptr<EquipmentItemView::Pool> viewPool;
    std::vector<std::shared_ptr<EquipmentItemView>> activeViews;
    int enableScrollSlotIndex = 0;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas;
    bool refused = false;
};

// Health, attack (with the weapon's damage and pellets) and movement speed of a unit.
class PlayerStatsPanel final : public Kestrel::Engine::Component {
public:
    // "health", "attack", "movementSpeed".
    static void DeclareFields(Kestrel::Engine::FieldList<PlayerStatsPanel>& fields);
    void InjectWorld(Kestrel::Ecs::World&) {}
    void UpdatePanel(Kestrel::Ecs::Entity unit);

    Kestrel::Engine::Ref<Kestrel::Engine::Text> health;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> attack;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> movementSpeed;
};

// The player's picture from the preview camera, its stats and its equipment. A click on an item
// opens the info window over the menu; a drag onto the worn view of its kind equips it.
class PlayerMenuWindow : public PlayerMenuWindowBase, public Kestrel::Ui::IWorldWindow {
public:
    static constexpr const char* WindowName = "PlayerMenuWindow";
    static constexpr int RenderTextureSize = 512;

    // "menuCanvas", "playerEquipmentPanel", "statsPanel", "characterRender"; operation
    // "CloseOnButtonClick".
    static void DeclareFields(Kestrel::Engine::FieldList<PlayerMenuWindow>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<Kestrel::Di::Optional<App::ILogger>, Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>,
                            Kestrel::Di::Optional<Units::PlayerPreviewRig>>;
    void Construct(std::shared_ptr<App::ILogger> logger, std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   std::shared_ptr<Units::PlayerPreviewRig> previewRig);

    void InjectWorld(Kestrel::Ecs::World& world) override;
    Kestrel::Task<void> OnOpen(Kestrel::CancellationToken token) override;
    Kestrel::Task<void> OnClose(Kestrel::CancellationToken token) override;
    void UpdateWindow() override;
    void OpenEquipmentInfo(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment, EquipActionType action);
    void CloseOnButtonClick();

    Kestrel::Engine::Camera* PreviewCamera() const;
    Kestrel::Ecs::Entity Entity() const;

    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> menuCanvas;
    Kestrel::Engine::Ref<PlayerEquipmentPanel> playerEquipmentPanel;
    Kestrel::Engine::Ref<PlayerStatsPanel> statsPanel;
    Kestrel::Engine::Ref<Kestrel::Engine::RawImage> characterRender;

protected:
    void Initialize() override;

private:
    void SetPreviewCameraEnabled(bool enabled) const;

    std::shared_ptr<App::ILogger> logger;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<Units::PlayerPreviewRig> previewRig;
};

// Sets an EquipRequest on the unit.
class EquipCommand final : public App::ICommand {
public:
    EquipCommand(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment, Units::RequestType type)
        : unit(unit), equipment(equipment), type(type) {}
    void Execute() override;

    Kestrel::Ecs::Entity unit;
    Kestrel::Ecs::Entity equipment;
    Units::RequestType type;
};

// Opens the info window of the menu for the item.
class OpenEquipmentInfoCommand final : public App::ICommand {
public:
    OpenEquipmentInfoCommand(PlayerMenuWindow* window, Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment,
                             EquipActionType actionType)
        : window(window), unit(unit), equipment(equipment), actionType(actionType) {}
    void Execute() override;

    Kestrel::Engine::Ref<PlayerMenuWindow> window;
    Kestrel::Ecs::Entity unit;
    Kestrel::Ecs::Entity equipment;
    EquipActionType actionType;
};

// Every click of the menu opens the info window: Equip for a grid item, Unequip for a worn one.
class PlayerMenuCommandFactory final : public IEquipmentPanelCommandFactory {
public:
    using Dependencies = Kestrel::Di::Inject<std::shared_ptr<PlayerMenuWindow>>;
    explicit PlayerMenuCommandFactory(std::shared_ptr<PlayerMenuWindow> window);

    std::shared_ptr<App::ICommand> CreateEquipConfirmation(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment) override;
    std::shared_ptr<App::ICommand> CreateChangeConfirmation(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment) override;
    std::shared_ptr<App::ICommand> CreateRemoveConfirmation(Kestrel::Ecs::Entity unit, Kestrel::Ecs::Entity equipment) override;

private:
    Kestrel::Engine::Ref<PlayerMenuWindow> window;
};

// Binds the menu found in its hierarchy, the command factory and EquipmentItemView.Pool from
// `itemView` (default sizes).
class PlayerMenuWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    // "itemView".
    static void DeclareFields(Kestrel::Engine::FieldList<PlayerMenuWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    Kestrel::Engine::Ref<EquipmentItemView> itemView;
};

// Registers the scene components of the player menu and the equipment info window.
void RegisterPlayerMenuComponents();

}  // namespace Cobbleton::Ui
