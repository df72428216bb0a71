#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/helpers/ColorToggler.h"
#include "core/localization/LocalizedTextArgumentDisplay.h"
#include "home/components/InhabitantRole.h"
#include "home/ui/BaseCarriageWindowModule.h"
#include "items/components/CountedItems.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "ui/WindowProvider.h"
#include "ui/common/PriceView.h"
#include "world/systems/SimpleLateUpdateSystem.h"
#include "world/utilities/SerializedDictionary.h"

namespace Kestrel::Ecs {
class Filter;
template <class T>
class Stash;
class World;
}  // namespace Kestrel::Ecs
namespace Kestrel::Engine {
class Button;
class GameObject;
class Image;
class LocalizeStringEvent;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Transform;
class VerticalLayoutGroup;
}  // namespace Kestrel::Engine
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Fx {
class VFX;
}
namespace Cobbleton::Items {
struct ItemStorage;
}
namespace Cobbleton::Ui {
class ResizableWindowView;
}

namespace Cobbleton::Home {

// What the reception window opens with: the reception carriage's slot entity and the player.
class ReceptionWindowData final : public Kestrel::Ui::WindowDataOf<ReceptionWindowData> {
public:
    ReceptionWindowData() = default;
    ReceptionWindowData(Kestrel::Ecs::Entity reception, Kestrel::Ecs::Entity player)
        : ReceptionEntity(reception), Player(player) {}

    friend bool operator==(const ReceptionWindowData&, const ReceptionWindowData&) = default;

    Kestrel::Ecs::Entity ReceptionEntity;
    Kestrel::Ecs::Entity Player;
};

// One inhabitant's entry of the reception list: portrait, name, role, level and productivity, and
// either the next level's price with the buy button, the reception level it waits for, or the
// maximum-level mark.
class InhabitantSlot final : public Kestrel::Engine::Component {
public:
    struct Data {
        Kestrel::Ecs::Entity Inhabitant;
        Kestrel::Ecs::Entity Player;
    };

    struct VisualData {
        bool IsMaxLevel = false;
        std::shared_ptr<Kestrel::Engine::Sprite> Icon;
        // Counted from 1.
        int Level = 0;
        Kestrel::Engine::LocalizedString Name;
        // None at the last level.
        std::optional<std::vector<Items::CountedEntityItem>> Price;
        // Counted from 1 while the reception is below it; -1 otherwise.
        int ReceptionLevelRequired = -1;
        InhabitantRole Role = InhabitantRole::Any;
        int CurrentStat = 0;
        // -1 at the last level.
        int NextStat = -1;
    };

    // 0 is a slot never filled.
    enum class SlotState { Upgrade = 1, LimitLevel = 2, MaxLevel = 3 };

    // Spawned with (parent, data).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<InhabitantSlot, Kestrel::Engine::Transform*, Data> {
    protected:
        void Reinitialize(const std::shared_ptr<InhabitantSlot>& item, Kestrel::Engine::Transform* parent,
                          Data data) override;
        void OnDespawned(const std::shared_ptr<InhabitantSlot>& item) override;
    };

    // Every field below by its name; method "Buy".
    static void DeclareFields(Kestrel::Engine::FieldList<InhabitantSlot>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ecs::ICobbleWorld>, Kestrel::Di::Optional<Ui::PriceView::Pool>>;
    void Construct(std::shared_ptr<Ecs::ICobbleWorld> world, std::shared_ptr<Ui::PriceView::Pool> priceViewPool);

    void OnSpawned(Kestrel::Engine::Transform* parent, Data value);
    void OnDespawned();

    void SetVisualData(const VisualData& visual);
    void SetNewState(bool isNew);
    void SetWorkingState(bool isWorking);
    void MarkSlotShown() { IsShown = true; }
    void RemoveIsNewTag();
    void HighlightUpgrade();
    // The buy button.
    void Buy();

    const Data& SlotData() const { return data; }
    Kestrel::Engine::RectTransform* Rect() const { return rectTransform.Get(); }
    SlotState CurrentState() const { return static_cast<SlotState>(State); }
    const std::vector<std::shared_ptr<Ui::PriceView>>& PriceViews() const { return views; }

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    // One argument: the level counted from 1.
    Kestrel::LocalizedTextArgumentDisplay level;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> itemName;
    // One argument: the reception level needed.
    Kestrel::LocalizedTextArgumentDisplay limitLevelMessage;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> maxLevel;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> limitLevel;
    Helpers::ColorToggler buttonColor;
    Helpers::ColorToggler backgroundColor;
    Kestrel::Engine::Color maxLevelBackgroundColor = Kestrel::Engine::Color::White();
    Kestrel::Engine::Ref<Kestrel::Engine::Image> background;
    Kestrel::Engine::Ref<Kestrel::Engine::Button> button;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> buttonIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceViewsRoot;
    // Optional.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> buttonVfx;
    // Optional.
    Kestrel::Engine::Ref<Fx::VFX> upgradeVfx;
    Utils::SerializedDictionary<InhabitantRole, Kestrel::Engine::Color> iconBackgroundColors;
    Utils::SerializedDictionary<InhabitantRole, std::shared_ptr<Kestrel::Engine::Sprite>> roleIcons;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> iconBackground;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> roleIcon;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> statArrow;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> currentStat;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> nextStat;
    Helpers::ColorToggler statColors;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> workingTag;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> isNewTag;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> rectTransform;

    // The sort keys.
    int Role = 0;
    int State = 0;
    int Level = 0;
    bool IsShown = false;
    bool IsWorking = false;
    bool IsNew = false;

private:
    void SetDefaults();
    void ReturnPriceViews();
    Kestrel::Ecs::World* LiveWorld() const;

    std::shared_ptr<Ecs::ICobbleWorld> cobbleWorld;
    // Weak: the pool is the window container's, which also owns this slot's pool.
    std::weak_ptr<Ui::PriceView::Pool> priceViewPool;
    Kestrel::Ecs::Stash<Items::ItemStorage>* itemStorageStash = nullptr;
    Data data;
    std::vector<std::shared_ptr<Ui::PriceView>> views;
};

// The list order: present before missing, then role, state (upgradeable, waiting, maximum), working
// before idle, higher level first. Negative when x goes first.
class InhabitantSlotComparer {
public:
    int Compare(const InhabitantSlot* x, const InhabitantSlot* y) const;
};

// The reception's list of inhabitants ("ReceptionWindow").
class ReceptionWindow : public Kestrel::Ui::BaseDataWindow<ReceptionWindowData>, public Kestrel::Ui::IWorldWindow {
public:
    using Data = ReceptionWindowData;
    static constexpr const char* WindowName = "ReceptionWindow";

    // "content", "resizableWindowView", "level", "scrollRect", "viewport", "layoutGroup",
    // "visibilityThreshold"; methods "CloseOnButtonClick", "CloseOnTapOutside".
    static void DeclareFields(Kestrel::Engine::FieldList<ReceptionWindow>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<std::shared_ptr<InhabitantSlot::Pool>,
                                                      Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<InhabitantSlot::Pool> slotPool,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    // The virtual steps are defined here so that the class's type information comes with this
    // header (as the carriage window's).
    void InjectWorld(Kestrel::Ecs::World& value) override { SetWorld(value); }
    // Also the end of an immediate close: the slots go back as after OnClose, once.
    void Dispose() override { DisposeWindow(); }
    Kestrel::Task<void> OnClose(Kestrel::CancellationToken token) override { return CloseWindowAsync(token); }

    void CloseOnButtonClick();
    void CloseOnTapOutside();
    void SortSlots();
    void UpdateSlots();
    void HighlightRecipeUpgrade(Kestrel::Ecs::Entity inhabitant);
    void CheckSlotsVisibility();

    // In sorted order.
    const std::vector<InhabitantSlot*>& SortedSlots() const { return sortBuffer; }
    InhabitantSlot* SlotOf(Kestrel::Ecs::Entity inhabitant) const;
    std::size_t SlotCount() const { return inhabitantSlots.size(); }

    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> content;
    Kestrel::Engine::Ref<Ui::ResizableWindowView> resizableWindowView;
    // One argument: the reception's level counted from 1.
    Kestrel::LocalizedTextArgumentDisplay level;
    Kestrel::Engine::Ref<Kestrel::Engine::ScrollRect> scrollRect;
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> viewport;
    Kestrel::Engine::Ref<Kestrel::Engine::VerticalLayoutGroup> layoutGroup;
    float visibilityThreshold = 0.75f;

protected:
    void Initialize(const Data& value) override { InitializeWindow(value); }

private:
    void SetWorld(Kestrel::Ecs::World& value);
    void InitializeWindow(const Data& value);
    void DisposeWindow();
    Kestrel::Task<void> CloseWindowAsync(Kestrel::CancellationToken token);
    void ReleaseSlots();
    void UpdateSlot(Kestrel::Ecs::Entity inhabitant, InhabitantSlot& slot);
    bool WorldLives() const;

    std::shared_ptr<InhabitantSlot::Pool> pool;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    InhabitantSlotComparer comparer;
    Kestrel::Ecs::World* world = nullptr;
    std::shared_ptr<const Data> data;
    // In the reception's order.
    std::vector<std::pair<Kestrel::Ecs::Entity, std::shared_ptr<InhabitantSlot>>> inhabitantSlots;
    std::vector<InhabitantSlot*> sortBuffer;
    Kestrel::EventSubscription scrolled;
    bool subscribed = false;
};

// On the reception window's entity; `upgradeResortDelay` is set on the provider.
struct ReceptionWindowComponent : Kestrel::Ui::IEcsWindowComponent<ReceptionWindow> {
    float upgradeResortDelay = 0;
    static void DeclareFields(Kestrel::Engine::FieldList<ReceptionWindowComponent>& fields) {
        fields.Add("upgradeResortDelay", &ReceptionWindowComponent::upgradeResortDelay);
    }
};

class ReceptionWindowComponentProvider final
    : public Kestrel::Ui::WindowProvider<ReceptionWindow, ReceptionWindowComponent> {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ReceptionWindowComponentProvider>& fields) {
        ComponentProvider::DeclareFields(fields);
    }
};

// The window's pools: three slots and five price views made ahead from the templates, both parked
// under the container's "ReceptionWindowPools".
class ReceptionWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ReceptionWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    Kestrel::Engine::Ref<InhabitantSlot> inhabitantSlot;
    Kestrel::Engine::Ref<Ui::PriceView> priceView;
};

// The reception's carriage window module: its level's rows and the button to the list.
class ReceptionModule final : public BaseCarriageWindowModule {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<ReceptionModule>& fields);

    // The module's button: queued on the modal queue, not awaited.
    void OpenReceptionWindow();

protected:
    void UpdateViewInternal() override;
};

// Late: highlights and refreshes an open list when an inhabitant rises a level, and re-sorts it at
// once or `upgradeResortDelay` seconds after the last rise; a closed window drops its pending sort.
class ReceptionWindowSystem final : public Ecs::Systems::SimpleLateUpdateSystem<> {
public:
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Kestrel::Ecs::Filter* openWindows = nullptr;
    Kestrel::Ecs::Filter* upgraded = nullptr;
    Kestrel::Ecs::Filter* finishedTimers = nullptr;
    Kestrel::Ecs::Filter* closedWithTimer = nullptr;
};

// Raised with each inhabitant slot a reception window shows: the inhabitant's id, the slot's state,
// its level and its price ("5 RES_GOLD", empty when none), so that a headless run can report it.
Kestrel::Event<const std::string&, std::string_view, int, const std::string&>& ReceptionSlotsShown();

// The slot, the window, its installer and provider, and the module as scene components.
void RegisterReceptionWindowComponents();

}  // namespace Cobbleton::Home
