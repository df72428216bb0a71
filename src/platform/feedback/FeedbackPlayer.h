#pragma once

#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/feedback/Haptics.h"

namespace Kestrel::Feedback {

// One feedback of a player: a haptic pattern started `delay` seconds after the player starts.
struct HapticFeedback {
    HapticPattern pattern;
    float delay = 0;
};

// A player of the feedback-effects package: plays its feedbacks in real (unscaled) time, driven
// by the frame loop's component update while it plays. "Is playing" holds until the last feedback
// has ended; "has a feedback still playing" only while one of the started feedbacks runs.
class FeedbackPlayer {
public:
    explicit FeedbackPlayer(std::string name = {}, std::vector<HapticFeedback> feedbacks = {});
    FeedbackPlayer(const FeedbackPlayer&) = delete;
    FeedbackPlayer& operator=(const FeedbackPlayer&) = delete;

    const std::string& Name() const { return name_; }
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

    std::string name_;
    std::vector<HapticFeedback> feedbacks_;
    std::vector<bool> started_;
    Engine::SlotRegistration registration_;
    float elapsed_ = 0;
    int playCount_ = 0;
    bool playing_ = false;
};

}  // namespace Kestrel::Feedback
