#pragma once

#include <memory>
#include <string>
#include <vector>

#include "home/locomotive/CarriageInfo.h"
#include "items/components/CountedItems.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/di/MemoryPool.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/WindowData.h"
#include "ui/WindowProvider.h"
#include "ui/WindowTrigger.h"

namespace Kestrel {
class LocalizedTimer;
}
namespace Kestrel::Ecs {
class World;
}
namespace Kestrel::Engine {
class GameObject;
class Image;
class LocalizeStringEvent;
class Text;
class Transform;
}  // namespace Kestrel::Engine
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Quest {
class IPopupMessage;
}
namespace Cobbleton::Ui {
class BaseRouter;
class PriceView;
}  // namespace Cobbleton::Ui

namespace Cobbleton::Home {

// One buildable carriage as the opener judged it.
struct BuildCarriageInfo {
    CarriageDataModelInfo Info;
    bool DonePriceRequirement = false;
    bool DoneLevelRequirement = false;

    friend bool operator==(const BuildCarriageInfo&, const BuildCarriageInfo&) = default;
};
std::string ToString(const BuildCarriageInfo& info);

class BuildCarriageWindowData final : public Kestrel::Ui::WindowDataOf<BuildCarriageWindowData> {
public:
    BuildCarriageWindowData() = default;
    BuildCarriageWindowData(std::vector<BuildCarriageInfo> carriages, Kestrel::Ecs::Entity player)
        : Carriages(std::move(carriages)), Player(player) {}

    friend bool operator==(const BuildCarriageWindowData&, const BuildCarriageWindowData&) = default;

    // In display order.
    std::vector<BuildCarriageInfo> Carriages;
    // Pays from its ItemStorage.
    Kestrel::Ecs::Entity Player;
};
std::string ToString(const BuildCarriageWindowData& data);

// The buy area of a card: the fixed price views, the construct control or the needed level.
class ConstructCarriageButton final : public Kestrel::Engine::Component {
public:
    struct PriceData {
        Items::CountedEntityItem price;
        bool hasItem = false;
        // The same item entity and count, and the same mark.
        friend bool operator==(const PriceData& a, const PriceData& b) {
            return a.price.item == b.price.item && a.price.count == b.price.count && a.hasItem == b.hasItem;
        }
    };

    // "priceViews", "priceParent", "availableBuild", "needsLevelText".
    static void DeclareFields(Kestrel::Engine::FieldList<ConstructCarriageButton>& fields);

    // Shows as many prices as there are views; returns how many were shown.
    std::size_t SetData(const std::vector<PriceData>& prices, bool doneLevelRequirement, int locomotiveLevel);

    std::vector<Kestrel::Engine::Ref<Ui::PriceView>> priceViews;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceParent;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> availableBuild;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> needsLevelText;
};

// Process-wide, for whoever writes the build window down: each card shown, with its model id,
// whether the price and the locomotive level are met, and each price entry with its mark.
Kestrel::Event<const std::string&, bool, bool, const std::vector<ConstructCarriageButton::PriceData>&>& BuildCardsShown();
std::string ToString(const ConstructCarriageButton::PriceData& data);

// A card of the build window.
class BuildCarriageView final : public Kestrel::Engine::Component {
public:
    struct Data {
        Kestrel::Engine::Transform* Parent = nullptr;
        bool DonePriceRequirement = false;
        bool DoneLevelRequirement = false;
        CarriageDataModelInfo Info;
        // One per build price entry, in price order.
        std::vector<bool> HasEnoughResources;
        friend bool operator==(const Data&, const Data&) = default;
    };

    // Spawned with the card's data (initial 3, at most 5).
    class Pool final : public Kestrel::Di::ObjectMemoryPool<BuildCarriageView, Data> {
    protected:
        void Reinitialize(const std::shared_ptr<BuildCarriageView>& item, Data data) override;
        void OnDespawned(const std::shared_ptr<BuildCarriageView>& item) override;
    };

    // "icon", "label", "labelText", "description", "constructCarriageButton", "localizedTimer",
    // "background", "contextIcon", "router", "resourcesUnavailableMessage", "locomotiveLevelRequirement";
    // the method "Build".
    static void DeclareFields(Kestrel::Engine::FieldList<BuildCarriageView>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Quest::IPopupMessage>,
                                                      Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<Quest::IPopupMessage> popupMessage,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    void OnSpawned(Data value);
    void OnDespawned();
    // The construct control.
    void Build();
    // Once the window has asked for a build, the cards answer no more presses.
    void Lock() { locked = true; }

    Kestrel::Event<const CarriageDataModelInfo&>& OnConstructRequested() { return onConstructRequested; }
    const Data& CurrentData() const { return data; }

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> label;
    Kestrel::Engine::Ref<Kestrel::Engine::Text> labelText;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> description;
    Kestrel::Engine::Ref<ConstructCarriageButton> constructCarriageButton;
    Kestrel::Engine::Ref<Kestrel::LocalizedTimer> localizedTimer;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> background;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> contextIcon;
    Kestrel::Engine::Ref<Ui::BaseRouter> router;
    Kestrel::Engine::LocalizedString resourcesUnavailableMessage;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> locomotiveLevelRequirement;

private:
    std::shared_ptr<Quest::IPopupMessage> popupMessage;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    Data data;
    bool locked = false;
    Kestrel::Event<const CarriageDataModelInfo&> onConstructRequested;
};

// The list of carriages the player may build next; construct on an affordable card asks the
// home stage to build it and closes the window.
class BuildCarriageWindow : public Kestrel::Ui::BaseDataWindow<BuildCarriageWindowData>, public Kestrel::Ui::IWorldWindow {
public:
    using Data = BuildCarriageWindowData;
    using CarriageInfo = BuildCarriageInfo;
    static constexpr const char* WindowName = "BuildCarriageWindow";

    // The base's fields and "viewContainer"; the methods "CloseOnButtonClick", "CloseOnTapOutside".
    static void DeclareFields(Kestrel::Engine::FieldList<BuildCarriageWindow>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<std::shared_ptr<BuildCarriageView::Pool>,
                                                      Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<BuildCarriageView::Pool> viewPool,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    // Defined here so that the type information comes with this header.
    void InjectWorld(Kestrel::Ecs::World& value) override { world = &value; }
    void Dispose() override { DisposeWindow(); }

    void CloseOnButtonClick();
    void CloseOnTapOutside();
    // A card's construct: one build request, then the window closes.
    void Build(const CarriageDataModelInfo& info);

    const std::vector<std::shared_ptr<BuildCarriageView>>& Views() const { return views; }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> viewContainer;

protected:
    void Initialize(const Data& value) override { InitializeWindow(value); }

private:
    void InitializeWindow(const Data& value);
    void DisposeWindow();
    void ReturnViews();
    void SendClose(Kestrel::Ui::WindowTrigger trigger) const;

    std::shared_ptr<BuildCarriageView::Pool> viewPool;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    Kestrel::Ecs::World* world = nullptr;
    std::vector<std::shared_ptr<BuildCarriageView>> views;
    std::vector<Kestrel::EventSubscription> subscriptions;
    // Set by the first build: presses during the close build nothing more.
    bool buildRequested = false;
};

struct BuildCarriageWindowComponent : Kestrel::Ui::IEcsWindowComponent<BuildCarriageWindow> {};

class BuildCarriageWindowComponentProvider final
    : public Kestrel::Ui::WindowProvider<BuildCarriageWindow, BuildCarriageWindowComponent> {};

// On the window template: the card pool (idle cards parked under "BuildCarriageViews").
class BuildCarriageWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static constexpr int InitialCards = 3;
    static constexpr int MaxCards = 5;

    // "buildCarriageView".
    static void DeclareFields(Kestrel::Engine::FieldList<BuildCarriageWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    Kestrel::Engine::Ref<BuildCarriageView> buildCarriageView;
};

void RegisterBuildCarriageWindowComponents();

}  // namespace Cobbleton::Home
