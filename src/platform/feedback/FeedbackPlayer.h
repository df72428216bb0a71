#pragma once

#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"
#include "platform/feedback/Haptics.h"

namespace Kestrel::Feedback {

// One feedback of a player: a haptic pattern started `delay` seconds after the player starts.
struct HapticFeedback {
    HapticPattern pattern;
    float delay = 0;

    static void DeclareFields(Engine::FieldList<HapticFeedback>& fields) {
        fields.Add("pattern", &HapticFeedback::pattern).Add("delay", &HapticFeedback::delay);
    }
};

// A player of the feedback-effects package (a component, so that scenes can hold and point at
// presets): plays its feedbacks in real (unscaled) time, driven by the frame loop's component
// update slot while it plays, whether or not its object is active. "Is playing" holds until the
// last feedback has ended; "has a feedback still playing" only while one of the started feedbacks
// runs. Scene fields: "feedbacks" [{"pattern": {"name", "duration", "amplitude", "frequency"}, "delay"}].
class FeedbackPlayer : public Engine::Component {
public:
    FeedbackPlayer() { DropAllMessages(); }
    explicit FeedbackPlayer(std::vector<HapticFeedback> feedbacks) : feedbacks_(std::move(feedbacks)) {
        DropAllMessages();
    }

    static void DeclareFields(Engine::FieldList<FeedbackPlayer>& fields) {
        fields.Add("feedbacks", &FeedbackPlayer::feedbacks_);
    }

    const std::vector<HapticFeedback>& Feedbacks() const { return feedbacks_; }
    void AddFeedback(HapticFeedback feedback) { feedbacks_.push_back(std::move(feedback)); }

    // Starts from the beginning (a running play is restarted). Feedbacks without delay start at once.
    void PlayFeedbacks();
    void StopFeedbacks();

    bool IsPlaying() const { return playing_; }
    bool HasFeedbackStillPlaying() const;
    int PlayCount() const { return playCount_; }
    // Seconds from the start to the end of the last feedback.
    float TotalDuration() const;

private:
    void Advance(float unscaledDelta);
    void StartDue();

    std::vector<HapticFeedback> feedbacks_;
    std::vector<bool> started_;
    Engine::SlotRegistration registration_;
    float elapsed_ = 0;
    int playCount_ = 0;
    bool playing_ = false;
};

}  // namespace Kestrel::Feedback
