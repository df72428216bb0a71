/*
 * Drives the upgrade panel of a carriage and the smaller level and progress views it uses. SetData
 * stores a snapshot, gives back the old price rows and then picks one of three displays: progress,
 * last level or upgrade offer. The offer display decides whether the price is covered, and Upgrade
 * relies on that result when the button is pressed. Upgrade puts request components on the
 * carriage entity and switches the panel to progress at once, without waiting for a new snapshot.
 * Level indices count from zero, and labels show them plus one.
 */
#include "home/ui/UpgradeCarriageView.h"

#include <fmt/format.h>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "core/localization/LocalizedTimer.h"
#include "home/carriages/CarriageComponents.h"
#include "home/ui/UpgradeDescriptionPanel.h"
#include "items/components/ItemStorage.h"
#include "items/components/ItemTemplate.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/localization/LocalizeStringEvent.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "quests/hints/IPopupMessage.h"

namespace Cobbleton::Home {

using namespace Kestrel;

namespace {

// An empty reference is passed over, so a template may leave out any of the objects the views
// switch.
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool isActive) {
    if (Engine::GameObject* target = object.Get()) {
        target->SetActive(isActive);
    }
}

template <class T>
void SetObjectActive(const Engine::Ref<T>& component, bool isActive) {
    if (T* target = component.Get()) {
        // Switches the whole object that holds the component, not just the component.
        target->GetGameObject().SetActive(isActive);
    }
}

// Every refresh of the window sets the numbers again: what is shown already is left alone.
void SetNumber(const Engine::Ref<Engine::LocalizeStringEvent>& text, int value) {
    if (Engine::LocalizeStringEvent* target = text.Get()) {
        ShowNumber(*target, value);
    }
}

// Shared by both progress views. The slider moves on each call, while the countdown decides
// whether the label needs formatting again, and it also copes with a null timer.
void SetProgress(Engine::Slider* slider, LocalizedTimer* timer, ShownCountdown& countdown, float remainTime,
                 float progress01) {
    if (slider != nullptr) {
        slider->SetValue(progress01);
    }
    countdown.Update(timer, remainTime);
}

}  // namespace

bool operator==(const UpgradeCarriageView::Data& a, const UpgradeCarriageView::Data& b) {
    // Title and CurrentLevel take no part, and UpgradeLevel counts by its presence, not its
    // contents. The times are compared exactly, so two snapshots of a running construction differ
    // as soon as its clock moves.
    return a.CarriageEntity == b.CarriageEntity && a.Player == b.Player && a.IsMaxLevel == b.IsMaxLevel &&
           a.IsUpgrading == b.IsUpgrading && a.LevelIndex == b.LevelIndex && a.CarriageId == b.CarriageId &&
           a.DoneLevelRequirement == b.DoneLevelRequirement && a.UpgradeLevel.has_value() == b.UpgradeLevel.has_value() &&
           a.RemainTime == b.RemainTime && a.NormalizedTime == b.NormalizedTime && a.Icon == b.Icon;
}

void LevelUpgradePanel::DeclareFields(Engine::FieldList<LevelUpgradePanel>& fields) {
    fields.Add("currentLevel", &LevelUpgradePanel::currentLevel).Add("nextLevel", &LevelUpgradePanel::nextLevel);
}

void LevelUpgradePanel::SetData(int current, int next) {
    SetNumber(currentLevel, current);
    SetNumber(nextLevel, next);
}

void UpgradeProgressView::DeclareFields(Engine::FieldList<UpgradeProgressView>& fields) {
    fields.Add("slider", &UpgradeProgressView::slider).Add("timer", &UpgradeProgressView::timer);
}

void UpgradeProgressView::UpdateTimer(float remainTime, float progress01) {
    SetProgress(slider.Get(), timer.Get(), countdown, remainTime, progress01);
}

void RepairProgressView::Settings::DeclareFields(Engine::FieldList<Settings>& fields) {
    fields.Add("header", &Settings::header).Add("timerHint", &Settings::timerHint);
}

void RepairProgressView::DeclareFields(Engine::FieldList<RepairProgressView>& fields) {
    fields.Add("buildSettings", &RepairProgressView::buildSettings)
        .Add("upgradeSettings", &RepairProgressView::upgradeSettings)
        .Add("nameLabel", &RepairProgressView::nameLabel)
        .Add("currentLevelLabel", &RepairProgressView::currentLevelLabel)
        .Add("upgradeLevelLabel", &RepairProgressView::upgradeLevelLabel)
        .Add("timer", &RepairProgressView::timer)
        .Add("slider", &RepairProgressView::slider)
        .Add("animatedIcon", &RepairProgressView::animatedIcon);
}

void RepairProgressView::OnEnable() { SetActive(animatedIcon, true); }

void RepairProgressView::OnDisable() { SetActive(animatedIcon, false); }

// Index 0 means a first build and shows the build header and hint without level numbers. Above 0
// the index is the level being built, so its value equals the old level's number: index 3 shows 3
// and 4.
void RepairProgressView::SetData(const Engine::LocalizedString& name, int currentLevelIndex) {
    if (Engine::LocalizeStringEvent* label = nameLabel.Get()) {
        label->SetStringReference(name);
    }
    // Both pairs are set on each call, so a view that is used again does not keep the header of
    // its earlier mode.
    SetActive(buildSettings.header, currentLevelIndex == 0);
    SetActive(buildSettings.timerHint, currentLevelIndex == 0);
    SetActive(upgradeSettings.header, currentLevelIndex > 0);
    SetActive(upgradeSettings.timerHint, currentLevelIndex > 0);
    if (currentLevelIndex > 0) {
        SetNumber(currentLevelLabel, currentLevelIndex);
        SetNumber(upgradeLevelLabel, currentLevelIndex + 1);
    }
}

void RepairProgressView::UpdateTimer(float remainTime, float progress01) {
    SetProgress(slider.Get(), timer.Get(), countdown, remainTime, progress01);
}

void UpgradeCarriageView::DeclareFields(Engine::FieldList<UpgradeCarriageView>& fields) {
    fields.Add("icon", &UpgradeCarriageView::icon)
        .Add("carriageName", &UpgradeCarriageView::carriageName)
        .Add("currentLevel", &UpgradeCarriageView::currentLevel)
        .Add("nextLevel", &UpgradeCarriageView::nextLevel)
        .Add("nextLevelPanel", &UpgradeCarriageView::nextLevelPanel)
        .Add("nextLevelPointer", &UpgradeCarriageView::nextLevelPointer)
        .Add("background", &UpgradeCarriageView::background)
        .Add("backgroundColor", &UpgradeCarriageView::backgroundColor)
        .Add("levelColor", &UpgradeCarriageView::levelColor)
        .Add("upgradeDescriptionPanel", &UpgradeCarriageView::upgradeDescriptionPanel)
        .Add("levelUpgradePanel", &UpgradeCarriageView::levelUpgradePanel)
        .Add("disableOnUpgradeObjects", &UpgradeCarriageView::disableOnUpgradeObjects)
        .Add("currentStateParams", &UpgradeCarriageView::currentStateParams)
        .Add("upgradePanel", &UpgradeCarriageView::upgradePanel)
        .Add("maxLevelText", &UpgradeCarriageView::maxLevelText)
        .Add("locomotiveLevelRequiredText", &UpgradeCarriageView::locomotiveLevelRequiredText)
        .Add("locomotiveLevelRequired", &UpgradeCarriageView::locomotiveLevelRequired)
        .Add("priceViewRoot", &UpgradeCarriageView::priceViewRoot)
        .Add("upgradeButtonTimer", &UpgradeCarriageView::upgradeButtonTimer)
        .Add("upgradeButtonColor", &UpgradeCarriageView::upgradeButtonColor)
        .Add("upgradeButtonBackground", &UpgradeCarriageView::upgradeButtonBackground)
        .Add("resourcesUnavailableMessage", &UpgradeCarriageView::resourcesUnavailableMessage)
        .Add("progressView", &UpgradeCarriageView::progressView)
        .Method("Upgrade", &UpgradeCarriageView::Upgrade)
        .Method("ShowHint", &UpgradeCarriageView::ShowHint);
}

// Has to run before SetData for price rows to appear, as they are spawned from this pool. The
// popup and the analytics sender may be null, and each use of them is guarded.
void UpgradeCarriageView::Construct(std::shared_ptr<Ui::PriceView::Pool> pool,
                                    std::shared_ptr<Quest::IPopupMessage> popup,
                                    std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    priceViewPool = std::move(pool);
    popupMessage = std::move(popup);
    analyticEventsSender = std::move(sender);
}

void UpgradeCarriageView::ReturnPriceViews() {
    if (priceViewPool) {
        for (const auto& view : priceViews) {
            priceViewPool->Despawn(view);
        }
    }
    // Emptying the list after the despawn keeps a later call from returning the same view twice;
    // SetData and OnDestroy both come through here.
    priceViews.clear();
}

void UpgradeCarriageView::SetData(const Data& value) {
    // Stored first, because the Show methods below read the member and take no snapshot of their
    // own.
    data = value;
    // Old rows go back before ShowUpgradeState can add new ones; otherwise each refresh would
    // lengthen the price. It also leaves the progress and last-level displays without rows.
    ReturnPriceViews();
    if (Engine::Image* image = icon.Get()) {
        image->SetSprite(data.Icon);
    }
    if (Engine::LocalizeStringEvent* name = carriageName.Get()) {
        ShowString(*name, data.Title);
    }
    SetNumber(currentLevel, data.LevelIndex + 1);
    ShowConstructionState(data.IsUpgrading);
    // Construction is tested before the last level, so a carriage that is building its final level
    // still shows progress.
    if (data.IsUpgrading) {
        ShowProgressState();
    } else if (data.IsMaxLevel) {
        ShowMaxState();
    } else {
        ShowUpgradeState();
    }
}

// Flips the objects that depend on a running construction: the progress views get one state and
// disableOnUpgradeObjects the opposite. SetData calls it for each snapshot and Upgrade calls it
// directly, so both routes lead to the same picture.
void UpgradeCarriageView::ShowConstructionState(bool isUpgrading) {
    SetObjectActive(progressView, isUpgrading);
    SetObjectActive(levelUpgradePanel, isUpgrading);
    for (const auto& object : disableOnUpgradeObjects) {
        SetActive(object, !isUpgrading);
    }
    if (isUpgrading) {
        if (UpgradeDescriptionPanel* panel = upgradeDescriptionPanel.Get()) {
            panel->Dispose();
        }
    }
}

void UpgradeCarriageView::ShowProgressState() {
    state = State::Progress;
    // During a construction the index is already the level being built.
    if (LevelUpgradePanel* panel = levelUpgradePanel.Get()) {
        // The index is zero-based and already raised, so it equals the old level's number: a
        // carriage going from level 3 to 4 has index 3 here and shows 3 and 4.
        panel->SetData(data.LevelIndex, data.LevelIndex + 1);
    }
    // Shows the snapshot's time at once; later calls to UpdateTimer move it on.
    UpdateTimer(data.RemainTime, data.NormalizedTime);
    SetActive(locomotiveLevelRequired, false);
    SetActive(maxLevelText, false);
    SetActive(upgradePanel, false);
}

void UpgradeCarriageView::ShowMaxState() {
    state = State::Max;
    SetNumber(currentLevel, data.LevelIndex + 1);
    SetActive(upgradePanel, false);
    SetActive(locomotiveLevelRequired, false);
    SetActive(maxLevelText, true);
    SetActive(nextLevelPanel, false);
    SetActive(nextLevelPointer, false);
    if (Engine::Image* image = background.Get()) {
        // SetData enters this method when IsMaxLevel is set, so both togglers give their colour
        // for true.
        image->SetColor(backgroundColor.GetColor(data.IsMaxLevel));
    }
    const Engine::Color color = levelColor.GetColor(data.IsMaxLevel);
    if (UpgradeDescriptionPanel* panel = upgradeDescriptionPanel.Get()) {
        panel->SetValuesColor(color);
    }
    for (const auto& text : currentStateParams) {
        if (Engine::Text* target = text.Get()) {
            target->SetColor(color);
        }
    }
}

void UpgradeCarriageView::ShowUpgradeState() {
    state = State::Upgrade;
    SetNumber(currentLevel, data.LevelIndex + 1);
    // Without a next level the requirement falls back to index 0, which the label shows as 1.
    const int requirement = data.UpgradeLevel ? data.UpgradeLevel->locomotiveLevelIndexRequirement : 0;
    // The requirement notice and the upgrade panel are opposites: an unmet locomotive level shows
    // the first and hides the second.
    SetActive(locomotiveLevelRequired, !data.DoneLevelRequirement);
    SetNumber(locomotiveLevelRequiredText, requirement + 1);
    SetActive(maxLevelText, false);
    // The next level's index is LevelIndex + 1 and its label one more: index 2 is shown as level 3
    // with 4 as the next.
    SetNumber(nextLevel, data.LevelIndex + 2);
    SetActive(upgradePanel, data.DoneLevelRequirement);
    // Past this point a price is worked out, which needs both a met requirement and a next level
    // to read it from.
    if (!data.DoneLevelRequirement || !data.UpgradeLevel) {
        return;
    }
    Kestrel::Ecs::World* world = data.Player.World();
    const Items::ItemStorage* storage = nullptr;
    // The player is an entity held in the snapshot and may have gone since, so its world, life and
    // storage are checked in that order. If any is missing, storage stays null and every row is
    // marked as not covered.
    if (world != nullptr && world->IsAlive(data.Player) && world->GetStash<Items::ItemStorage>().Has(data.Player)) {
        storage = &world->GetStash<Items::ItemStorage>().Get(data.Player);
    }
    const auto& price = data.UpgradeLevel->upgradePrice;
    // Covers the whole price at once, while the rows below test their items one by one to mark
    // which are short.
    const bool all = storage != nullptr && storage->HasItems(price);
    std::string marks;
    for (const Items::CountedEntityItem& item : price) {
        Ui::PriceView::Data view;
        // An item without a template still gets its row with count and id, but no picture or hint.
        if (const Items::ItemTemplate* itemTemplate = item.Template()) {
            view.Sprite = itemTemplate->icon;
            view.Hint = itemTemplate->hint;
        }
        view.Count = item.count;
        view.ItemId = item.Id();
        view.HasEnoughResources = storage != nullptr && storage->HasItem(item);
        // The log text has to be built here, because the view is moved into the pool's Spawn just
        // below.
        marks += fmt::format(" {} {}{}", view.ItemId, view.Count, view.HasEnoughResources ? "" : " (мало)");
        if (priceViewPool) {
            // The rows are kept so that ReturnPriceViews can hand the same objects back.
            priceViews.push_back(priceViewPool->Spawn(priceViewRoot.Get(), std::move(view)));
        }
    }
    if (LocalizedTimer* timer = upgradeButtonTimer.Get()) {
        timer->UpdateTime(static_cast<float>(data.UpgradeLevel->constructionTime));
    }
    if (Engine::Image* image = upgradeButtonBackground.Get()) {
        image->SetColor(upgradeButtonColor.GetColor(all));
    }
    // Upgrade reads this flag and does not look at the storage again, so it reflects the items the
    // player had when SetData ran.
    donePriceRequirement = all;
    Engine::Debug::Log(fmt::format("UI: Цена улучшения {}:{}", data.CarriageId, marks));
}

void UpgradeCarriageView::RebuildLayout() {
    if (auto* rect = GetGameObject().GetComponent<Engine::RectTransform>()) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

// Moves the running progress without a new snapshot: the stored data and the display state stay as
// they are.
void UpgradeCarriageView::UpdateTimer(float remainTime, float progress01) {
    if (UpgradeProgressView* view = progressView.Get()) {
        view->UpdateTimer(remainTime, progress01);
    }
}

void UpgradeCarriageView::Upgrade() {
    // A price that is not covered ends here with a message if there is a popup, and no request is
    // made.
    if (!donePriceRequirement) {
        if (popupMessage) {
            popupMessage->ShowText(resourcesUnavailableMessage);
        }
        return;
    }
    Kestrel::Ecs::World* world = data.CarriageEntity.World();
    // The carriage may have been removed since the snapshot was taken; then the press does
    // nothing.
    if (world == nullptr || !world->IsAlive(data.CarriageEntity)) {
        return;
    }
    // The view takes no items and raises no level itself. It leaves requests on the carriage
    // entity, and setting one again replaces the component instead of queuing a second.
    world->GetStash<CarriageUpgradeRequest>().Set(data.CarriageEntity, {});
    world->GetStash<PlayRepairVfxRequest>().Set(data.CarriageEntity, {});
    // The construction shows at once; the window system keeps its timer from the carriage's.
    ShowConstructionState(true);
    state = State::Progress;
    if (LevelUpgradePanel* panel = levelUpgradePanel.Get()) {
        // The snapshot still has the index from before the upgrade, hence one more than in
        // ShowProgressState: index 2 shows 3 and 4 here, and so does index 3 there once the
        // construction is in the data.
        panel->SetData(data.LevelIndex + 1, data.LevelIndex + 2);
    }
    SetActive(upgradePanel, false);
    // Comes after all the switching, so that the layout is measured with the final set of visible
    // objects.
    RebuildLayout();
    if (analyticEventsSender && data.UpgradeLevel) {
        // Reports the number of the level being built as players see it, not its index.
        analyticEventsSender->SendCarriageUpgradeStart(data.CarriageId, data.LevelIndex + 2, data.UpgradeLevel->upgradePrice);
    }
    Engine::Debug::Log(fmt::format("UI: Улучшить вагон {} до уровня {}", data.CarriageId, data.LevelIndex + 2));
}

void UpgradeCarriageView::ShowHint() { onHintShown.Raise(); }

void UpgradeCarriageView::OnDestroy() {
    // The pool is shared and can outlive this view, so the rows are handed back before the view
    // goes.
    ReturnPriceViews();
    if (popupMessage) {
        popupMessage->Hide();
    }
}

}  // namespace Cobbleton::Home
