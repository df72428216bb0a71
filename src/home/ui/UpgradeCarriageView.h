/*
 * Declares the carriage upgrade panel, the views it is put together from and the snapshot that
 * feeds it. A caller fills Data and passes it to SetData, which chooses the display state; between
 * snapshots UpdateTimer moves the progress. Button presses come in through Upgrade and ShowHint,
 * and the second of these is passed on to listeners of the hint event. References to template
 * objects are public so that DeclareFields can list them, while the running state stays private
 * behind read accessors.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/helpers/ColorToggler.h"
#include "home/carriages/CarriageTemplate.h"
#include "home/ui/ShownText.h"
#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/localization/LocalizedString.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/common/PriceView.h"

namespace Kestrel::Engine {
// Names are enough for the members below; the source file includes the definitions it calls into.
class GameObject;
class Image;
class LocalizeStringEvent;
class Slider;
class Sprite;
class Text;
class Transform;
}  // namespace Kestrel::Engine
namespace Kestrel {
class LocalizedTimer;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}
namespace Cobbleton::Quest {
class IPopupMessage;
}

namespace Cobbleton::Home {

class UpgradeDescriptionPanel;

// The level panel of a construction: from the old level to the new one.
class LevelUpgradePanel final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<LevelUpgradePanel>& fields);
    // Takes the numbers to show, not indices, so the caller does the adding.
    void SetData(int current, int next);

    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> currentLevel;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> nextLevel;
};

// A construction's slider and time left.
class UpgradeProgressView final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<UpgradeProgressView>& fields);
    // remainTime is in seconds; progress01 goes to the slider as it is, without clamping.
    void UpdateTimer(float remainTime, float progress01);

    Kestrel::Engine::Ref<Kestrel::Engine::Slider> slider;
    Kestrel::Engine::Ref<Kestrel::LocalizedTimer> timer;

private:
    // Set every frame while the construction runs: the label is formatted once a second.
    ShownCountdown countdown;
};

// A construction-progress panel of a template; nothing drives it yet but its own enabling.
class RepairProgressView final : public Kestrel::Engine::Component {
public:
    // The objects that belong to one mode of the view. SetData shows one set and hides the other.
    struct Settings {
        Kestrel::Engine::Ref<Kestrel::Engine::GameObject> header;
        Kestrel::Engine::Ref<Kestrel::Engine::GameObject> timerHint;
        static void DeclareFields(Kestrel::Engine::FieldList<Settings>& fields);
    };

    static void DeclareFields(Kestrel::Engine::FieldList<RepairProgressView>& fields);
    void SetData(const Kestrel::Engine::LocalizedString& name, int currentLevelIndex);
    void UpdateTimer(float remainTime, float progress01);

    // Shown for index 0, a first build; upgradeSettings is shown for indices above 0.
    Settings buildSettings;
    Settings upgradeSettings;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> nameLabel;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> currentLevelLabel;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> upgradeLevelLabel;
    Kestrel::Engine::Ref<Kestrel::LocalizedTimer> timer;
    Kestrel::Engine::Ref<Kestrel::Engine::Slider> slider;
    // Follows the view's own enabling and disabling, not SetData or UpdateTimer.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> animatedIcon;

private:
    void OnEnable() override;
    void OnDisable() override;

    // Each view has its own countdown, because it remembers what this one label shows.
    ShownCountdown countdown;
};

// The upgrade panel of every carriage window module: the carriage's level and the next level's
// price, time and locomotive requirement; the progress while a construction runs; the last level.
class UpgradeCarriageView final : public Kestrel::Engine::Component {
public:
    // A snapshot of all the panel needs. The view keeps a copy, and apart from the player's
    // storage, read while the price is laid out, the display comes from here.
    struct Data {
        Kestrel::Ecs::Entity CarriageEntity;
        Kestrel::Ecs::Entity Player;
        bool IsMaxLevel = false;
        // Wins over IsMaxLevel when both are set.
        bool IsUpgrading = false;
        // During a construction: the level being built.
        int LevelIndex = 0;
        Kestrel::Engine::LocalizedString Title;
        std::string CarriageId;
        // Whether the locomotive's level is high enough for the next level. When false, the panel
        // shows the requirement and no price.
        bool DoneLevelRequirement = false;
        CarriageTemplate::Level CurrentLevel;
        // None at the last level.
        std::optional<CarriageTemplate::Level> UpgradeLevel;
        // Seconds left of the construction, read when the progress display is chosen.
        float RemainTime = 0;
        float NormalizedTime = 0;
        // Compared by pointer, so an equal picture in another object counts as a change.
        std::shared_ptr<Kestrel::Engine::Sprite> Icon;

        // Tells whether two snapshots would be treated as the same; it leaves out some members, so
        // a new one has to be added to it by hand if it should count.
        friend bool operator==(const Data& a, const Data& b);
    };

    // The display states, chosen anew by every SetData.
    enum class State { Upgrade, Progress, Max };

    static void DeclareFields(Kestrel::Engine::FieldList<UpgradeCarriageView>& fields);
    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<Ui::PriceView::Pool>, Kestrel::Di::Optional<Quest::IPopupMessage>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<Ui::PriceView::Pool> priceViewPool,
                   std::shared_ptr<Quest::IPopupMessage> popupMessage,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    // Safe to call again with newer data: the price rows of the previous call are returned first.
    void SetData(const Data& value);
    // Rebuilds at once the layout of the object this view sits on; without a RectTransform there
    // it does nothing.
    void RebuildLayout();
    void UpdateTimer(float remainTime, float progress01);
    // The upgrade button.
    void Upgrade();
    // A button of the template: asks the window for its hint bubble.
    void ShowHint();
    // Returns the event itself, so listeners subscribe on this view and must not use the reference
    // after it is destroyed.
    Kestrel::Event<>& OnHintShown() { return onHintShown; }

    // The last snapshot given to SetData. Upgrade does not alter it, so right after a press it
    // still says that nothing is being built while CurrentState is already Progress.
    const Data& CurrentData() const { return data; }
    State CurrentState() const { return state; }
    bool DonePriceRequirement() const { return donePriceRequirement; }
    // The rows now on show; the list empties when they go back to the pool, so the reference does
    // not hold a fixed set.
    const std::vector<std::shared_ptr<Ui::PriceView>>& PriceViews() const { return priceViews; }

    Kestrel::Engine::Ref<Kestrel::Engine::Image> icon;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> carriageName;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> currentLevel;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> nextLevel;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> nextLevelPanel;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> nextLevelPointer;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> background;
    // Chosen by whether the carriage is at its last level, as is levelColor, which tints the level
    // texts and the description values.
    Helpers::ColorToggler backgroundColor;
    Helpers::ColorToggler levelColor;
    Kestrel::Engine::Ref<UpgradeDescriptionPanel> upgradeDescriptionPanel;
    Kestrel::Engine::Ref<LevelUpgradePanel> levelUpgradePanel;
    // Visible while nothing is being built and hidden during a construction.
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::GameObject>> disableOnUpgradeObjects;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Text>> currentStateParams;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> upgradePanel;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> maxLevelText;
    Kestrel::Engine::Ref<Kestrel::Engine::LocalizeStringEvent> locomotiveLevelRequiredText;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> locomotiveLevelRequired;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> priceViewRoot;
    // Shows how long the upgrade would take, a fixed time, unlike the running countdown in
    // progressView.
    Kestrel::Engine::Ref<Kestrel::LocalizedTimer> upgradeButtonTimer;
    // Chosen by whether the player can pay the whole price.
    Helpers::ColorToggler upgradeButtonColor;
    Kestrel::Engine::Ref<Kestrel::Engine::Image> upgradeButtonBackground;
    // Shown in the popup when Upgrade is pressed without enough items.
    Kestrel::Engine::LocalizedString resourcesUnavailableMessage;
    Kestrel::Engine::Ref<UpgradeProgressView> progressView;

    // Gives the price views back to their pool.
    void ReturnPriceViews();

private:
    void OnDestroy() override;
    void ShowConstructionState(bool isUpgrading);
    void ShowProgressState();
    void ShowMaxState();
    void ShowUpgradeState();

    std::shared_ptr<Ui::PriceView::Pool> priceViewPool;
    std::shared_ptr<Quest::IPopupMessage> popupMessage;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    Data data;
    // Changed by the Show methods and by Upgrade, which moves it to Progress ahead of the next
    // snapshot.
    State state = State::Upgrade;
    // Borrowed from priceViewPool; each view in the list is owed back to it.
    std::vector<std::shared_ptr<Ui::PriceView>> priceViews;
    // Starts false, so Upgrade makes no request before a price has been checked.
    bool donePriceRequirement = false;
    Kestrel::Event<> onHintShown;
};

}  // namespace Cobbleton::Home
