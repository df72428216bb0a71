/*
 * Plays a set of haptic patterns against one shared clock. PlayFeedbacks resets the clock and
 * started_, hands the feedbacks already due to Haptics, then registers Advance with the frame
 * loop. Advance adds each frame's delta, starts what has become due and calls StopFeedbacks once
 * TotalDuration is reached, which drops the registration.
 */
#include "platform/feedback/FeedbackPlayer.h"

#include "platform/engine/app/Runtime.h"

#include <algorithm>
#include <utility>

namespace Kestrel::Feedback {

float FeedbackPlayer::TotalDuration() const {
    float total = 0;
    for (const auto& feedback : feedbacks_) {
        // Feedbacks overlap, so the latest end counts, not the sum: 0 + 0.1 s and 0.5 + 0.2 s give
        // 0.7.
        total = std::max(total, feedback.delay + feedback.pattern.duration);
    }
    return total;
}

void FeedbackPlayer::PlayFeedbacks() {
    ++playCount_;
    elapsed_ = 0;
    started_.assign(feedbacks_.size(), false);
    playing_ = true;
    StartDue();
    // Checked after StartDue, so patterns of zero length still reach Haptics.
    if (TotalDuration() <= 0) {
        // Nothing lasts: the play is over at once.
        StopFeedbacks();
        return;
    }
    // A restart keeps the registration it has; a second one would advance the clock twice per
    // frame.
    if (!registration_) {
        auto& loop = OwnerRuntime().Loop();
        registration_ = loop.Register(Engine::FrameSlot::ComponentUpdate,
                                      [this, &loop] { Advance(loop.Time().UnscaledDeltaTime()); });
    }
}

void FeedbackPlayer::StopFeedbacks() {
    playing_ = false;
    registration_.Reset();
}

bool FeedbackPlayer::HasFeedbackStillPlaying() const {
    if (!playing_) {
        return false;
    }
    for (std::size_t i = 0; i < feedbacks_.size() && i < started_.size(); ++i) {
        if (started_[i] && elapsed_ < feedbacks_[i].delay + feedbacks_[i].pattern.duration) {
            return true;
        }
    }
    return false;
}

void FeedbackPlayer::StartDue() {
    for (std::size_t i = 0; i < feedbacks_.size(); ++i) {
        if (!started_[i] && feedbacks_[i].delay <= elapsed_) {
            started_[i] = true;
            Haptics::Play(feedbacks_[i].pattern);
        }
    }
}

void FeedbackPlayer::Advance(float unscaledDelta) {
    if (!playing_) {
        return;
    }
    elapsed_ += unscaledDelta;
    StartDue();
    if (elapsed_ >= TotalDuration()) {
        StopFeedbacks();
    }
}

}  // namespace Kestrel::Feedback
