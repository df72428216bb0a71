/*
 * Turns gameplay marks into vibrations and button clicks into marks. HapticButton creates a
 * one-frame PressButton entity on a click, and HapticFeedbackSystem handles feedback types by
 * asking HapticSettings for the matching preset and playing it. HapticSettings also answers
 * whether vibration is switched on and whether a preset is still running, which makes the system
 * drop a new request. The button knows nothing of the presets: the two sides meet only through the
 * feedback mark in the ECS world.
 */
#include "fx/haptic/HapticFeedback.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/ISettingsService.h"
#include "audio/AudioCues.h"
#include "audio/feedback/PlayFeedbackFrame.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/injection/RegisterComponent.h"
#include "platform/engine/ui/Selectable.h"
#include "ui/common/CommonControls.h"
#include "world/ICobbleWorld.h"
#include "world/extensions/WorldExtensions.h"

namespace Cobbleton::Fx {

using Audio::FeedbackActionType;
using Kestrel::Feedback::FeedbackPlayer;

void HapticsFeedback::DeclareFields(Kestrel::Engine::FieldList<HapticsFeedback>& fields) {
    fields.Add("type", &HapticsFeedback::type).Add("feedback", &HapticsFeedback::feedback);
}

void HapticSettings::DeclareFields(Kestrel::Engine::FieldList<HapticSettings>& fields) {
    fields.Add("feedbacks", &HapticSettings::feedbacks);
}

bool HapticSettings::IsVibrationActive() const {
    return settingsService && settingsService->IsVibrationActive();
}

// The first entry of the type decides, even if its player reference is empty: a later duplicate
// with a working player is not tried.
FeedbackPlayer* HapticSettings::GetFeedback(FeedbackActionType type) const {
    for (const HapticsFeedback& entry : feedbacks) {
        if (entry.type == type) {
            return entry.feedback.Get();
        }
    }
    return nullptr;
}

// Both checks count as playing: the player itself, or a feedback of it that has not finished.
// Entries without a player are skipped.
bool HapticSettings::IsFeedbackPlaying() const {
    for (const HapticsFeedback& entry : feedbacks) {
        const FeedbackPlayer* player = entry.feedback.Get();
        if (player != nullptr && (player->IsPlaying() || player->HasFeedbackStillPlaying())) {
            return true;
        }
    }
    return false;
}

// Also guards HandleFeedbackFrame, which uses settings without a null check and so must not run
// when this is false.
bool HapticFeedbackSystem::IsEnabled() {
    return settings && settings->IsVibrationActive();
}

bool HapticFeedbackSystem::HandleFeedbackFrame(FeedbackActionType type, std::optional<Kestrel::Ecs::Entity>) {
    const std::string_view name = Audio::FeedbackActionTypeName(type);
    // Formatted in place: a mark a frame must not allocate.
    std::array<char, 128> line{};
    // Read before anything is played, since a preset started below would itself count as playing.
    const bool dismissed = settings->IsFeedbackPlaying();
    const auto written =
        dismissed ? fmt::format_to_n(line.data(), line.size(),
                                     "Haptic feedback {} dismissed due to another haptic feedback is playing", name)
                  : fmt::format_to_n(line.data(), line.size(), "Haptic feedback {}", name);
    // format_to_n returns the full length, even when the text was cut to fit, so it is clamped to
    // the buffer. The dismissal text has 68 fixed characters: a name of 70 gives a size of 138,
    // and the view ends at 128.
    Kestrel::Engine::Debug::Log(std::string_view(line.data(), std::min(written.size, line.size())));
    if (dismissed) {
        return false;
    }
    // A type without a preset is still logged above, but nothing plays.
    if (FeedbackPlayer* player = settings->GetFeedback(type)) {
        player->PlayFeedbacks();
    }
    return false;
}

// Any of the three may be absent from the object; the later methods check each before use.
void HapticButton::Awake() {
    button = GetComponent<Kestrel::Engine::Button>();
    entityButton = GetComponent<Ui::InteractEntityButton>();
    eventCue = GetComponent<Audio::EventCue>();
}

void HapticButton::OnEnable() {
    // The subscription check keeps a repeated enable from adding a second listener, which would
    // play the feedback twice per click. The listener captures this, so OnDisable has to remove
    // it.
    if (auto* target = button.Get(); target != nullptr && !buttonSubscription) {
        buttonSubscription = target->OnClick().AddListener([this] { PlayFeedback(); });
    }
    if (auto* target = entityButton.Get(); target != nullptr && !entitySubscription) {
        entitySubscription = target->OnClick().Add([this](Kestrel::Ecs::Entity) { PlayFeedback(); });
    }
}

void HapticButton::OnDisable() {
    if (auto* target = button.Get(); target != nullptr && buttonSubscription) {
        target->OnClick().RemoveListener(buttonSubscription);
    }
    // Cleared even when the button is already gone, so that the next OnEnable can subscribe again.
    buttonSubscription = {};
    if (auto* target = entityButton.Get(); target != nullptr && entitySubscription) {
        target->OnClick().Remove(entitySubscription);
    }
    entitySubscription = {};
}

void HapticButton::PlayFeedback() {
    if (world && !world->Get().IsDisposed()) {
        Kestrel::Ecs::World& ecs = world->Get();
        // The mark is an entity of its own that lasts one frame, so no cleanup is needed here.
        const Kestrel::Ecs::Entity mark = Ecs::Extensions::CreateOneFrameEntity(ecs);
        ecs.GetStash<Audio::PlayFeedbackFrame>().Set(mark, Audio::PlayFeedbackFrame{FeedbackActionType::PressButton});
    }
    if (Audio::EventCue* cue = eventCue.Get()) {
        cue->Play_SFX();
    }
}

void RegisterHapticComponents() {
    // With their Construct, so that scenes give them their services.
    Kestrel::Engine::RegisterComponent<HapticSettings>("HapticSettings");
    Kestrel::Engine::RegisterComponent<HapticButton>("HapticButton");
}

}  // namespace Cobbleton::Fx
