#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "items/components/CountedItems.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/WindowTrigger.h"

namespace Kestrel::Engine {
class Button;
class Canvas;
class Image;
class Text;
class Transform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::App {
class ILogger;
}
namespace Cobbleton::Items {
class InventoryModel;
struct BackpackModel;
}  // namespace Cobbleton::Items

namespace Cobbleton::Ui {

class CustomSlider;
class ResizableWindowView;

// One limited resource in the inventory window: its icon, an amount slider and its counter. Its
// remove button raises OnRemoved with the slider's amount.
class InventorySlot final : public Kestrel::Engine::Component {
public:
    // Spawned with (item, parent).
    class Pool final
        : public Kestrel::Di::ObjectMemoryPool<InventorySlot, Items::CountedEntityItem, Kestrel::Engine::Transform*> {
    protected:
        void Reinitialize(const std::shared_ptr<InventorySlot>& item, Items::CountedEntityItem entry,
                          Kestrel::Engine::Transform* parent) override;
        void OnDespawned(const std::shared_ptr<InventorySlot>& item) override;
    };

    // "slider", "icon", "counter", "removeButton"; operations "Remove", "SendAnalyticEvent". The remove
    // button is wired on spawn (a file-wired listener would call the template, not the pooled copy).
    static void DeclareFields(Kestrel::Engine::FieldList<InventorySlot>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    void OnSpawned(const Items::CountedEntityItem& item, Kestrel::Engine::Transform* parent);
    void OnDespawned();
    void UpdateMaxCount(int count);
    void Remove();
    void UpdateCounter(float value);
    void SendAnalyticEvent();

    const Items::CountedEntityItem& Item() const { return item; }
    // (item, amount)
    Kestrel::Event<const Items::CountedEntityItem&, int>& OnRemoved() { return onRemoved; }

    Kestrel::Engine::Ref<CustomSlider> slider;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> counter;
    Kestrel::Engine::Ref<Kestrel::Engine::Button> removeButton;

private:
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    Items::CountedEntityItem item;
    std::optional<Kestrel::EventSubscription> removeClicked;
    Kestrel::Event<const Items::CountedEntityItem&, int> onRemoved;
    std::optional<Kestrel::EventSubscription> valueChanged;
    std::optional<Kestrel::EventSubscription> dragFinished;
};

// The panel that asks before an amount is thrown away; shown while its canvas is enabled.
// Confirming raises OnConfirmed(true) and then, closing, OnConfirmed(false).
class InventoryConfirmationView final : public Kestrel::Engine::Component {
public:
    static constexpr const char* WindowName = "InventoryConfirmationView";

    // "icon", "counter", "canvas"; operations "Confirm", "CloseOnButtonClick", "CloseOnTapOutside".
    static void DeclareFields(Kestrel::Engine::FieldList<InventoryConfirmationView>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    void Open(const Items::CountedEntityItem& item, int count);
    void Confirm();
    void Close();
    void CloseOnButtonClick();
    void CloseOnTapOutside();
    bool IsActive() const;

    Kestrel::Event<bool>& OnConfirmed() { return onConfirmed; }

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> counter;
    Kestrel::Engine::Ref<Kestrel::Engine::Canvas> canvas;

private:
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    Kestrel::Event<bool> onConfirmed;
};

// The player's limited resources, one slot each, and the backpack's load. A slot's amount is
// thrown away after the confirmation panel agrees; the list follows the inventory while open.
class InventoryWindow : public Kestrel::Ui::BaseWindow {
public:
    static constexpr const char* WindowName = "InventoryWindow";

    // A label showing `format` with values filled in ("{0}/{1}": load, capacity).
    struct FormattedText {
        Kestrel::Engine::Ref<Kestrel::Engine::Text> text;
        std::string format = "{0}/{1}";
        void SetText(const std::string& first, const std::string& second) const;
        static void DeclareFields(Kestrel::Engine::FieldList<FormattedText>& fields);
    };

    // "slotsRoot", "confirmationView", "view", "capacity" ({"text", "format"}); operations
    // "CloseOnButtonClick", "CloseOnTapOutside".
    static void DeclareFields(Kestrel::Engine::FieldList<InventoryWindow>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<InventorySlot::Pool>, Kestrel::Di::Optional<Items::InventoryModel>,
                            Kestrel::Di::Optional<Items::BackpackModel>, Kestrel::Di::Optional<App::ILogger>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<InventorySlot::Pool> pool, std::shared_ptr<Items::InventoryModel> inventoryModel,
                   std::shared_ptr<Items::BackpackModel> backpackModel, std::shared_ptr<App::ILogger> logger,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    Kestrel::Task<void> OnOpen(Kestrel::CancellationToken token) override;
    Kestrel::Task<void> OnClose(Kestrel::CancellationToken token) override;
    void CloseStackImmediate() override;

    void CloseOnButtonClick();
    void CloseOnTapOutside();
    void UpdateCapacity();
    std::shared_ptr<InventorySlot> SpawnSlot(const Items::CountedEntityItem& item);
    void DespawnSlot(const std::shared_ptr<InventorySlot>& slot);
    void DespawnSlots();
    void UpdateSlots();
    void OnInventoryUpdated(const Items::CountedEntityItem& item);
    void OpenConfirmationView(const Items::CountedEntityItem& item, int count);

    // Whether the confirmation panel is on show.
    bool IsConfirmationShown() const;
    const std::vector<std::shared_ptr<InventorySlot>>& Slots() const { return slots; }
    // (item id, true for a slot spawned, false for one given back)
    Kestrel::Event<const std::string&, bool>& OnSlotChanged() { return onSlotChanged; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> slotsRoot;
    Kestrel::Engine::Ref<InventoryConfirmationView> confirmationView;
    Kestrel::Engine::Ref<ResizableWindowView> view;
    FormattedText capacity;

private:
    void DropPendingConfirmation();
    void SendClose(Kestrel::Ui::WindowTrigger trigger) const;

    std::shared_ptr<InventorySlot::Pool> pool;
    std::shared_ptr<Items::InventoryModel> inventoryModel;
    std::shared_ptr<Items::BackpackModel> backpackModel;
    std::shared_ptr<App::ILogger> logger;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::vector<std::shared_ptr<InventorySlot>> slots;
    std::vector<Kestrel::EventSubscription> slotSubscriptions;  // parallel to `slots`
    std::vector<std::shared_ptr<InventorySlot>> spawnBuffer;
    std::optional<Kestrel::EventSubscription> inventorySubscription;
    std::optional<Kestrel::EventSubscription> pendingConfirmation;
    Kestrel::Event<const std::string&, bool> onSlotChanged;
    // The load and capacity the label shows: an unchanged pair is not formatted again.
    int shownLoad = -1;
    int shownCapacity = -1;
};

// Binds InventorySlot.Pool (3 slots from `inventorySlot` under "InventorySlotPool").
class InventoryWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    // "inventorySlot".
    static void DeclareFields(Kestrel::Engine::FieldList<InventoryWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    Kestrel::Engine::Ref<InventorySlot> inventorySlot;
};

}  // namespace Cobbleton::Ui
