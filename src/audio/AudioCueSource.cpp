/*
 * Turns a request to play a cue into one scheduler call at a transform's current position and
 * heading. The state's two flags choose among four calls: forced or tried, with or without the
 * override settings. The component defined beside it schedules nothing and just records the
 * request.
 */
#include "audio/AudioCueSource.h"

#include "platform/engine/objects/Transform.h"

namespace Cobbleton::Audio {

void AudioCueSource::State::DeclareFields(Kestrel::Engine::FieldList<State>& fields) {
    fields.Add("forcePlayback", &State::forcePlayback)
        .Add("shouldOverridePlaybackSettings", &State::shouldOverridePlaybackSettings)
        .Add("overridePlaybackSettings", &State::overridePlaybackSettings);
}

void AudioCueSourceComponent::Handle(const std::string& cue, const std::string& state, Kestrel::Engine::Transform& at) {
    lastCue = cue;
    lastState = state;
    lastPosition = at.Position();
    ++played;
}

void AudioCueSource::Handle(const std::shared_ptr<SfxCue>& cue, const State& state,
                            const Kestrel::Engine::Transform& source) {
    // This overload's caller wants no handler, so the scheduler gets a local one that ends with
    // the call.
    IAudioScheduler::PlaybackHandler dropped;
    Handle(cue, state, source, dropped);
}

void AudioCueSource::Handle(const std::shared_ptr<SfxCue>& cue, const State& state,
                            const Kestrel::Engine::Transform& source, IAudioScheduler::PlaybackHandler& handler) {
    // Reset before the null check, so a caller that reuses a handler does not keep the earlier
    // playback's when there is no cue.
    handler = IAudioScheduler::PlaybackHandler();
    if (!cue) {
        return;
    }
    const auto position = source.Position();
    const auto forward = source.Forward();
    if (state.forcePlayback) {
        if (state.shouldOverridePlaybackSettings) {
            scheduler->ForceSchedule(cue, position, forward, state.overridePlaybackSettings, handler);
        } else {
            scheduler->ForceSchedule(cue, position, forward, handler);
        }
    } else if (state.shouldOverridePlaybackSettings) {
        (void)scheduler->TrySchedule(cue, position, forward, state.overridePlaybackSettings, handler);
    } else {
        (void)scheduler->TrySchedule(cue, position, forward, handler);
    }
}

}  // namespace Cobbleton::Audio
