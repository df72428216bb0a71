#pragma once

#include <cstdint>
#include <memory>

#include "audio/AudioCue.h"
#include "platform/engine/math/Vector3.h"

namespace Cobbleton::Audio {

// Plays one-shot sound effects from pooled sources.
class IAudioScheduler {
public:
    enum class Result { Limit = -1, Success = 0, Misfire = 1 };

    class IPlaybackHandler {
    public:
        virtual ~IPlaybackHandler() = default;
        virtual void Cancel() = 0;
    };

    // A handle on one playback: cancelling stops it and frees its place. Cheap to copy; a later
    // Cancel, or one after the sound ended or the scheduler went away, does nothing.
    class PlaybackHandler final : public IPlaybackHandler {
    public:
        // Implemented by the scheduler that hands handlers out.
        class IOwner {
        public:
            virtual ~IOwner() = default;
            virtual void CancelPlayback(void* record, std::uint32_t generation) = 0;
        };

        PlaybackHandler() = default;
        PlaybackHandler(std::weak_ptr<IOwner> owner, void* record, std::uint32_t generation)
            : owner_(std::move(owner)), record_(record), generation_(generation) {}

        bool IsValid() const { return record_ != nullptr; }
        void Cancel() override {
            if (record_ == nullptr) {
                return;
            }
            if (auto owner = owner_.lock()) {
                owner->CancelPlayback(record_, generation_);
            }
            record_ = nullptr;
            owner_.reset();
        }

    private:
        std::weak_ptr<IOwner> owner_;
        void* record_ = nullptr;
        std::uint32_t generation_ = 0;
    };

    using Vector3 = Kestrel::Engine::Vector3;
    using Settings = SfxCue::PlaybackSettings;

    virtual ~IAudioScheduler() = default;
    virtual Result TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                               PlaybackHandler& handler) = 0;
    virtual Result TrySchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                               const Settings& overrideSettings, PlaybackHandler& handler) = 0;
    virtual void ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                               PlaybackHandler& handler) = 0;
    virtual void ForceSchedule(const std::shared_ptr<SfxCue>& cue, Vector3 position, Vector3 forward,
                               const Settings& overrideSettings, PlaybackHandler& handler) = 0;
};

}  // namespace Cobbleton::Audio
