#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/ISettingsService.h"
#include "audio/feedback/UnitFeedback.h"
#include "audio/feedback/systems/FeedbackSystems.h"
#include "platform/di/Inject.h"
#include "platform/engine/objects/Component.h"
#include "platform/base/Event.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/feedback/FeedbackPlayer.h"
#include "world/ICobbleWorld.h"

namespace Kestrel::Engine {
class Button;
}
namespace Cobbleton::Ui {
class InteractEntityButton;
}
namespace Cobbleton::Audio {
class EventCue;
}

namespace Cobbleton::Fx {

// The vibration preset of one gameplay moment. Scene fields: "type" (a moment's name or number),
// "feedback" (a FeedbackPlayer).
struct HapticsFeedback {
    Audio::FeedbackActionType type = Audio::FeedbackActionType::PressButton;
    Kestrel::Engine::Ref<Kestrel::Feedback::FeedbackPlayer> feedback;

    static void DeclareFields(Kestrel::Engine::FieldList<HapticsFeedback>& fields);
};

// The vibration presets, in the boot scene. Scene field "feedbacks".
class HapticSettings final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<HapticSettings>& fields);
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<App::ISettingsService>>;
    void Construct(std::shared_ptr<App::ISettingsService> settings) { settingsService = std::move(settings); }

    // Off without the settings service.
    bool IsVibrationActive() const;
    // The preset of the first entry of that moment, or null.
    Kestrel::Feedback::FeedbackPlayer* GetFeedback(Audio::FeedbackActionType type) const;
    bool IsFeedbackPlaying() const;

    std::vector<HapticsFeedback> feedbacks;

private:
    std::shared_ptr<App::ISettingsService> settingsService;
};

// At most one vibration a frame: the frame's first mark, played unless a preset still plays.
class HapticFeedbackSystem final : public Audio::FeedbackSystem {
public:
    // Without presets in the scene nothing vibrates.
    using Dependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<HapticSettings>>;
    explicit HapticFeedbackSystem(std::shared_ptr<HapticSettings> settings) : settings(std::move(settings)) {}

protected:
    bool IsEnabled() override;
    bool HandleFeedbackFrame(Audio::FeedbackActionType type, std::optional<Kestrel::Ecs::Entity> entity) override;

private:
    std::shared_ptr<HapticSettings> settings;
};

// A button's press mark (and its EventCue's sound, if it has one) on every click of the UI button
// or the entity button on its object.
class HapticButton final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<HapticButton>&) {}
    using ConstructDependencies = Kestrel::Di::Inject<Kestrel::Di::Optional<Ecs::ICobbleWorld>>;
    void Construct(std::shared_ptr<Ecs::ICobbleWorld> value) { world = std::move(value); }

    // A disposed (or missing) world takes no mark; the sound still plays.
    void PlayFeedback();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<Ecs::ICobbleWorld> world;
    Kestrel::Engine::Ref<Kestrel::Engine::Button> button;
    Kestrel::Engine::Ref<Ui::InteractEntityButton> entityButton;
    Kestrel::Engine::Ref<Audio::EventCue> eventCue;
    Kestrel::EventSubscription buttonSubscription;
    Kestrel::EventSubscription entitySubscription;
};

// "HapticSettings" and "HapticButton", under the names scene files use.
void RegisterHapticComponents();

}  // namespace Cobbleton::Fx
