/*
 * Builds and runs the row of carriage tabs, joining UI objects to ECS entities. The controller
 * creates or reuses tabs from the spawn data, sorts them and lets the centerer place the row; a
 * tab click comes back to the controller, which scrolls and forwards the selection. A tab writes
 * its carriage and its requests onto its own entity, where the systems read them and redraw level,
 * progress, upgrade mark and notification while a carriage window is open. Two entities are in
 * play: the tab's own, which carries the view components, and the carriage it stands for.
 */
#include "home/ui/CarriageScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "buildings/repair/RepairComponents.h"
#include "fx/IVFXPlayer.h"
#include "fx/VFX.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/components/BaseCarriageComponent.h"
#include "home/locomotive/LocomotiveComponents.h"
#include "home/ui/CarriageWindow.h"
#include "home/ui/ShownText.h"
#include "items/components/ItemStorage.h"
#include "items/receivers/ItemReceiver.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/tween/Tweens.h"
#include "ui/WindowFlags.h"
#include "units/components/PlayerComponents.h"
#include "world/extensions/EntityExtensions.h"
#include "world/timers/Timer.h"
#include "world/timers/TimerFlags.h"

namespace Cobbleton::Home {

using Kestrel::Ecs::Entity;

namespace {

void Show(const Kestrel::Engine::Ref<Kestrel::Engine::GameObject>& object, bool isShown) {
    if (Kestrel::Engine::GameObject* target = object.Get()) {
        target->SetActive(isShown);
    }
}

}  // namespace

void CarriageScrollViewComponent::DeclareFields(Kestrel::Engine::FieldList<CarriageScrollViewComponent>& fields) {
    fields.Add("root", &CarriageScrollViewComponent::root)
        .Add("level", &CarriageScrollViewComponent::level)
        .Add("selectedHeight", &CarriageScrollViewComponent::selectedHeight)
        .Add("deselectedHeight", &CarriageScrollViewComponent::deselectedHeight)
        .Add("notification", &CarriageScrollViewComponent::notification)
        .Add("upgrade", &CarriageScrollViewComponent::upgrade)
        .Add("completed", &CarriageScrollViewComponent::completed)
        .Add("progressRoot", &CarriageScrollViewComponent::progressRoot)
        .Add("progress", &CarriageScrollViewComponent::progress)
        .Add("vfxRoot", &CarriageScrollViewComponent::vfxRoot)
        .Add("buildVFX", &CarriageScrollViewComponent::buildVFX)
        .Add("upgradeVFX", &CarriageScrollViewComponent::upgradeVFX);
}

void CarriageScrollView::DeclareFields(Kestrel::Engine::FieldList<CarriageScrollView>& fields) {
    fields.Add("root", &CarriageScrollView::root)
        .Add("provider", &CarriageScrollView::provider)
        // The tab's button.
        .Method("Select", &CarriageScrollView::Select);
}

float CarriageScrollView::Width() const {
    const Kestrel::Engine::RectTransform* rect = root.Get();
    return rect != nullptr ? rect->Size().x : 0.0f;
}

bool CarriageScrollView::IsValid() const {
    return entity.IsAlive();
}

// Can run many times on one tab. The data is stored first, so Select and ScrollToSelf work with
// the new values even when the provider has no live entity and the ECS part is left out.
void CarriageScrollView::Initialize(Data value) {
    data = std::move(value);
    CarriageScrollViewProvider* owner = provider.Get();
    if (owner == nullptr || !owner->GetEntity().IsAlive()) {
        return;
    }
    // The entity is taken over only when no live one is held, so a repeated call doesn't register
    // it with DestroyWithSystems again.
    if (!entity.IsAlive()) {
        entity = owner->GetEntity();
        Ecs::Extensions::DestroyWithSystems(entity);
    }
    Kestrel::Ecs::World& world = *entity.World();
    if (auto* tab = world.GetStash<CarriageScrollViewComponent>().TryGet(entity)) {
        tab->carriageEntity = data.entity;
    }
    // Set on each initialization: the false flag means no pass of the initialize system has seen
    // the request yet.
    world.GetStash<CarriageScrollViewInitializeRequest>().Set(entity, {false});
    world.GetStash<CarriageSelectionUpdateRequest>().Set(entity, {data.isSelected});
    if (auto* router = GetGameObject().GetComponent<CarriageScrollRouter>()) {
        router->SetId(data.id);
    }
    InitializeInternal(data, entity);
}

void CarriageScrollView::InitializeInternal(const Data&, Kestrel::Ecs::Entity) {}

void CarriageScrollView::Select() {
    onSelected.Raise(data.entity);
}

void CarriageScrollView::ScrollToSelf() {
    if (data.scrollCallback) {
        data.scrollCallback();
    }
}

// Tags the tab entity so that FactoryScrollViewSystem picks it up as well as the general tab
// system.
void FactoryScrollView::InitializeInternal(const Data&, Kestrel::Ecs::Entity tabEntity) {
    if (tabEntity.IsAlive()) {
        tabEntity.World()->GetStash<FactoryScrollViewComponent>().Set(tabEntity, {});
    }
}

void CarriageScrollRouter::Awake() {
    BaseRouter::Awake();
    scrollView = GetGameObject().GetComponent<CarriageScrollView>();
}

// Brings the tab into view before the base highlight. The scroll is started but not awaited, so
// the highlight may begin while the row is still gliding.
Kestrel::Task<void> CarriageScrollRouter::Highlight(Kestrel::CancellationToken token) {
    if (CarriageScrollView* view = scrollView.Get()) {
        view->ScrollToSelf();
    }
    return BaseRouter::Highlight(std::move(token));
}

TemplateCarriageScrollViewFactory::TemplateCarriageScrollViewFactory(Instantiate instantiateValue)
    : instantiate(std::move(instantiateValue)) {}

CarriageScrollView* TemplateCarriageScrollViewFactory::Create(CarriageScrollView* viewTemplate,
                                                             Kestrel::Engine::RectTransform* parent,
                                                             CarriageScrollView::Data data) {
    if (viewTemplate == nullptr) {
        return nullptr;
    }
    CarriageScrollView* view = instantiate(*viewTemplate);
    if (view == nullptr) {
        return nullptr;
    }
    view->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, false);
    view->Initialize(std::move(data));
    return view;
}

void CarriageScrollCenterer::AnimationData::DeclareFields(Kestrel::Engine::FieldList<AnimationData>& fields) {
    fields.Add("durationPerDistance", &AnimationData::durationPerDistance).Add("ease", &AnimationData::ease);
}

void CarriageScrollCenterer::DeclareFields(Kestrel::Engine::FieldList<CarriageScrollCenterer>& fields) {
    fields.Add("root", &CarriageScrollCenterer::root)
        .Add("window", &CarriageScrollCenterer::window)
        .Add("scrollRect", &CarriageScrollCenterer::scrollRect)
        .Add("layoutGroup", &CarriageScrollCenterer::layoutGroup)
        .Add("animationData", &CarriageScrollCenterer::animationData);
}

// Computes the content's x for a tab. The total is the padding plus all tab widths; before is the
// sum up to and including the matching tab, or of all tabs when none matches. The tabs must be in
// on-screen order, since the sum follows the vector.
float CarriageScrollCenterer::GetCenteredPositionX(const std::vector<CarriageScrollView*>& tabs, Entity entity) const {
    float left = 0;
    float right = 0;
    if (const Kestrel::Engine::HorizontalLayoutGroup* layout = layoutGroup.Get()) {
        left = static_cast<float>(layout->Padding().left);
        right = static_cast<float>(layout->Padding().right);
    }
    float total = left + right;
    float before = 0;
    bool reached = false;
    for (const CarriageScrollView* tab : tabs) {
        const float width = tab->Width();
        total += width;
        if (!reached) {
            before += width;
            reached = tab->Entity() == entity;
        }
    }
    const float windowWidth = window.Get() != nullptr ? window->Size().x : 0.0f;
    const float a = (windowWidth - total) * -0.5f;
    const float b = a + left - before;
    // Limits the result to the range from -a to a when the content is wider than the window. With
    // a window of 1000 and a total of 1600, a is 300; a left padding of 20 and a before of 800
    // give b = -480, which becomes -300.
    return b < -a ? -a : std::min(b, a);
}

// Places the row without a glide, once: the flag set here turns later calls into no-ops until
// Reset clears it. Refreshing the tabs therefore doesn't pull the row away from where the player
// scrolled it.
void CarriageScrollCenterer::CenterSelected(const std::vector<CarriageScrollView*>& tabs, Entity entity) {
    if (shouldAnimateScroll) {
        return;
    }
    shouldAnimateScroll = true;
    if (Kestrel::Engine::ScrollRect* scroll = scrollRect.Get()) {
        scroll->StopMovement();
    }
    if (Kestrel::Engine::RectTransform* content = root.Get()) {
        content->SetAnchoredPosition({GetCenteredPositionX(tabs, entity), content->AnchoredPosition().y});
    }
}

// Glides the row to a tab. The old tween is killed and the scroll rect stopped first, since both
// would go on writing the same position.
void CarriageScrollCenterer::ScrollTo(const std::vector<CarriageScrollView*>& tabs, Entity entity) {
    tween.Kill();
    if (Kestrel::Engine::ScrollRect* scroll = scrollRect.Get()) {
        scroll->StopMovement();
    }
    Kestrel::Engine::RectTransform* content = root.Get();
    if (content == nullptr) {
        return;
    }
    const float target = GetCenteredPositionX(tabs, entity);
    float duration = animationData.durationPerDistance.Evaluate(std::fabs(content->AnchoredPosition().x) - std::fabs(target));
    // A curve below 0 (or not finite) must not run the glide backwards in time.
    if (!std::isfinite(duration) || duration < 0) {
        duration = 0;
    }
    lastDuration = duration;
    if (duration == 0) {
        content->SetAnchoredPosition({target, content->AnchoredPosition().y});
        return;
    }
    // The tween may outlive the content, so the callback holds a Ref and looks the object up on
    // each step. Only x is animated; y is read afresh to keep changes made meanwhile.
    Kestrel::Engine::Ref<Kestrel::Engine::RectTransform> contentRef(content);
    tween = Kestrel::Tween::Float(content->AnchoredPosition().x, target, duration,
                                  [contentRef](float x) {
                                      if (Kestrel::Engine::RectTransform* rect = contentRef.Get()) {
                                          rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
                                      }
                                  })
                .SetEase(animationData.ease);
}

// Re-arms CenterSelected, so the next call jumps to the selected tab again.
void CarriageScrollCenterer::Reset() {
    tween.Kill();
    shouldAnimateScroll = false;
}

void CarriageScrollController::DeclareFields(Kestrel::Engine::FieldList<CarriageScrollController>& fields) {
    fields.Add("root", &CarriageScrollController::root).Add("centerer", &CarriageScrollController::centerer);
}

// Brings the tab row in line with new spawn data. The order matters: dead tabs leave, tabs are
// created or refreshed, then sorted, and only then is the row positioned, because the position
// depends on the order of the widths.
void CarriageScrollController::Initialize(Data value) {
    data = std::move(value);
    // Tabs whose own entity died go first.
    for (auto it = carriages.begin(); it != carriages.end();) {
        CarriageScrollView* tab = *it;
        if (tab->IsValid()) {
            ++it;
            continue;
        }
        // Subscriptions are keyed by the tab pointer, so the entry goes before the tab is
        // destroyed and its address becomes stale.
        std::erase_if(subscriptions, [tab](const auto& entry) { return entry.first == tab; });
        Kestrel::Engine::Object::DestroyImmediate(&tab->GetGameObject());
        it = carriages.erase(it);
    }
    for (const Data::CarriageSpawnData& spawn : data.carriagesSpawnData) {
        CarriageScrollView::Data tabData;
        tabData.id = spawn.id;
        tabData.entity = spawn.entity;
        tabData.index = spawn.index;
        tabData.isSelected = spawn.entity == data.selectedEntity;
        // Captures the entity by value but reads carriages when called, so it scrolls by the
        // current set and order of tabs. It also holds this, so the controller must still exist
        // when a tab calls it.
        tabData.scrollCallback = [this, entity = spawn.entity] {
            if (CarriageScrollCenterer* current = centerer.Get()) {
                current->ScrollTo(carriages, entity);
            }
        };
        // An existing tab for the same carriage is reused, which keeps its game object and its own
        // entity across refreshes.
        const auto found = std::find_if(carriages.begin(), carriages.end(),
                                        [&](const CarriageScrollView* tab) { return tab->Entity() == spawn.entity; });
        CarriageScrollView* tab = found != carriages.end() ? *found : nullptr;
        if (tab == nullptr && data.carriageScrollViewFactory) {
            // Create gets a copy, because the Initialize call below, shared by new and reused
            // tabs, still needs tabData.
            tab = data.carriageScrollViewFactory->Create(spawn.view, root.Get(), tabData);
            if (tab != nullptr) {
                carriages.push_back(tab);
            }
        }
        if (tab == nullptr) {
            continue;
        }
        tab->Initialize(std::move(tabData));
        const auto subscribed =
            std::find_if(subscriptions.begin(), subscriptions.end(), [tab](const auto& entry) { return entry.first == tab; });
        // The old handler is removed before a new one is added; otherwise a reused tab would
        // report one click several times.
        if (subscribed != subscriptions.end()) {
            tab->OnSelected().Remove(subscribed->second);
            subscriptions.erase(subscribed);
        }
        subscriptions.emplace_back(tab, tab->OnSelected().Add([this](Entity entity) { HandleSelection(entity); }));
    }
    // Tabs with equal indices keep their earlier relative order. The sibling indices then copy the
    // vector order into the hierarchy.
    std::stable_sort(carriages.begin(), carriages.end(),
                     [](const CarriageScrollView* a, const CarriageScrollView* b) { return a->Index() < b->Index(); });
    for (std::size_t i = 0; i < carriages.size(); ++i) {
        carriages[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
    }
    if (CarriageScrollCenterer* current = centerer.Get()) {
        current->CenterSelected(carriages, data.selectedEntity);
    }
}

void CarriageScrollController::HandleSelection(Entity entity) {
    if (CarriageScrollCenterer* current = centerer.Get()) {
        current->ScrollTo(carriages, entity);
    }
    if (data.handleSelection) {
        data.handleSelection(entity);
    }
}

// Detaches the click handlers, which capture this, from the tabs that still exist. The tabs
// themselves are kept.
void CarriageScrollController::Dispose() {
    for (auto& [tab, subscription] : subscriptions) {
        if (tab != nullptr && !tab->IsDestroyed()) {
            tab->OnSelected().Remove(subscription);
        }
    }
    subscriptions.clear();
}

// Marks the request as seen. Removal waits for the cleanup system, which takes only marked
// requests, so one added after this pass survives until the next.
void CarriageScrollViewInitializeSystem::Process(Entity, CarriageScrollViewInitializeRequest& request, float) {
    request.isInitialized = true;
}

void CarriageScrollViewCleanupSystem::Process(Entity entity, CarriageScrollViewInitializeRequest& request, float) {
    if (request.isInitialized) {
        World()->GetStash<CarriageScrollViewInitializeRequest>().Remove(entity);
    }
}

bool IsUpgradeAvailable(Kestrel::Ecs::World& world, Entity carriage) {
    return IsUpgradeAvailable(world, carriage,
                              world.Filter().With<LocomotiveComponent>().With<BaseCarriageComponent>().Build(),
                              world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build());
}

// True when the carriage has a next level, the locomotive is far enough along and the player can
// pay. A missing piece, such as a dead template entity, no locomotive or no player, gives false.
bool IsUpgradeAvailable(Kestrel::Ecs::World& world, Entity carriage, Kestrel::Ecs::Filter& locomotives,
                        Kestrel::Ecs::Filter& players) {
    const auto* base = world.GetStash<BaseCarriageComponent>().TryGet(carriage);
    if (base == nullptr || !base->templateEntity.IsAlive()) {
        return false;
    }
    const auto* carriageTemplate = world.GetStash<CarriageTemplate>().TryGet(base->templateEntity);
    if (carriageTemplate == nullptr) {
        return false;
    }
    // Levels count from 0: with three levels, index 1 makes next 2, which exists, while index 2
    // makes next 3 and means the carriage is at its top level.
    const int next = base->currentLevelIndex + 1;
    if (next >= static_cast<int>(carriageTemplate->levels.size())) {
        return false;
    }
    const CarriageTemplate::Level& level = carriageTemplate->levels[static_cast<std::size_t>(next)];
    const int required = level.locomotiveLevelIndexRequirement;
    bool locomotiveAllows = false;
    bool hasLocomotive = false;
    // Only the first locomotive counts. For a requirement of 2, level index 3 passes even when
    // broken, 2 passes only without BrokenObjectComponent, and 1 leaves the answer false. Get
    // needs no check, since the filter demands BaseCarriageComponent.
    for (const Entity locomotive : locomotives) {
        hasLocomotive = true;
        const int locomotiveLevel = world.GetStash<BaseCarriageComponent>().Get(locomotive).currentLevelIndex;
        if (required < locomotiveLevel) {
            locomotiveAllows = true;
        } else if (required == locomotiveLevel) {
            locomotiveAllows = !world.GetStash<Buildings::BrokenObjectComponent>().Has(locomotive);
        }
        break;
    }
    if (!hasLocomotive || !locomotiveAllows) {
        return false;
    }
    for (const Entity player : players) {
        return world.GetStash<Items::ItemStorage>().Get(player).HasItems(level.upgradePrice);
    }
    return false;
}

CarriageScrollViewSystem::CarriageScrollViewSystem(std::shared_ptr<Fx::IVFXPlayer> vfxPlayerValue)
    : vfxPlayer(std::move(vfxPlayerValue)) {}

void CarriageScrollViewSystem::OnAwake() {
    SimpleLateUpdateSystem::OnAwake();
    Kestrel::Ecs::World& world = *World();
    openWindows = &world.Filter().With<CarriageWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
    locomotives = &world.Filter().With<LocomotiveComponent>().With<BaseCarriageComponent>().Build();
    players = &world.Filter().With<Units::PlayerUnitStateComponent>().With<Items::ItemStorage>().Build();
}

// Without an open carriage window the whole pass is skipped, so tabs catch up on the first update
// after it opens.
void CarriageScrollViewSystem::OnUpdate(float deltaTime) {
    if (openWindows->IsEmpty()) {
        return;
    }
    SimpleLateUpdateSystem::OnUpdate(deltaTime);
}

void CarriageScrollViewSystem::Process(Entity entity, CarriageScrollViewComponent& tab, float) {
    Kestrel::Ecs::World& world = *World();
    const Entity carriage = tab.carriageEntity;
    if (!carriage.IsAlive()) {
        return;
    }
    if (const auto* selection = world.GetStash<CarriageSelectionUpdateRequest>().TryGet(entity)) {
        tab.isSelected = selection->isSelected;
        if (Kestrel::Engine::RectTransform* rect = tab.root.Get()) {
            const float height = tab.isSelected ? tab.selectedHeight : tab.deselectedHeight;
            rect->SetSizeDelta({rect->SizeDelta().x, height});
        }
    }
    const auto* timer = world.GetStash<Ecs::Timers::Timer>().TryGet(carriage);
    // A timer that is present but has run out counts as not building, so the level and perhaps the
    // upgrade mark come back at once.
    const bool building = timer != nullptr && timer->remainTime > 0;
    const auto* base = world.GetStash<BaseCarriageComponent>().TryGet(carriage);
    const int levelIndex = base != nullptr ? base->currentLevelIndex : 0;
    if (tab.level.localizeEvent) {
        tab.level.SetActive(!building);
        // Refreshed only when the level changes: this runs every frame while the window is open.
        ShowNumber(tab.level, levelIndex + 1);
    }
    Show(tab.progressRoot, building);
    if (building) {
        if (Kestrel::Engine::Image* fill = tab.progress.Get()) {
            fill->SetFillAmount(timer->NormalizedTime());
        }
    }
    Show(tab.upgrade, !building && IsUpgradeAvailable(world, carriage, *locomotives, *players));
    if (world.GetStash<Ecs::Timers::TimerFinishedFrame>().Has(carriage) && vfxPlayer) {
        Kestrel::Engine::Transform* root = tab.vfxRoot.Get();
        // Index 0 takes the build effect; from 1 up, the finished timer is shown as an upgrade.
        Fx::VFX* vfx = levelIndex < 1 ? tab.buildVFX.Get() : tab.upgradeVFX.Get();
        if (root != nullptr) {
            vfxPlayer->PlayVfx(vfx, *root, 1.0f, Kestrel::CancellationToken());
        }
    }
}

void FactoryScrollViewSystem::OnAwake() {
    SimpleLateUpdateSystem::OnAwake();
    openWindows = &World()->Filter().With<CarriageWindowComponent>().With<Kestrel::Ui::WindowOpenedFlag>().Build();
}

void FactoryScrollViewSystem::OnUpdate(float deltaTime) {
    if (openWindows->IsEmpty()) {
        return;
    }
    SimpleLateUpdateSystem::OnUpdate(deltaTime);
}

void FactoryScrollViewSystem::Process(Entity entity, CarriageScrollViewComponent& tab, FactoryScrollViewComponent&,
                                      float) {
    Kestrel::Ecs::World& world = *World();
    const Entity carriage = tab.carriageEntity;
    if (!carriage.IsAlive() || !world.GetStash<Items::ItemReceiver>().Has(carriage)) {
        return;
    }
    // IsFilled is asked only on a change of storage or a fresh initialization. The second case
    // matters because storage changes made while the window was closed went unseen here.
    if (world.GetStash<CarriageScrollViewInitializeRequest>().Has(entity) ||
        world.GetStash<Items::ItemStorageChangedFrame>().Has(carriage)) {
        Show(tab.notification, world.GetAspectFactory<Items::ItemReceiverAspect>().Get(carriage).IsFilled());
    }
}

}  // namespace Cobbleton::Home
