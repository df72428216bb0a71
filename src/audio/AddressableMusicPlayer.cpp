/*
 * Plays music from a stack of themes, the top one being the theme that should be heard, and moves
 * between themes by fading pooled audio sources. Play, LoadAndPlay, Pop and Unload change the
 * stack and then request a transition through StartTransition. Each request cancels the shared
 * token source, which ends the fade or wait still running, so one transition at a time is in
 * charge. A finished transition goes on to ScheduleNextTrack, which requests the next one shortly
 * before the clip ends and so keeps the music going. Music zones are kept in a separate registry
 * by category.
 */
#include "audio/AddressableMusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioModuleInstaller.h"
#include "audio/AudioModuleSettings.h"
#include "audio/AudioRandom.h"
#include "audio/AudioReport.h"
#include "core/assets/IAssetLoader.h"
#include "platform/async/FrameWaits.h"
#include "platform/async/PooledShared.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Audio {

using Kestrel::CancellationToken;
using Kestrel::Task;
using Kestrel::Engine::AudioSource;
using Kestrel::Engine::FramePoint;

namespace {

// In seconds: a remaining or waiting time below this counts as none.
constexpr float approximatelyZero = 1e-4F;

float DeltaTime() { return Kestrel::Engine::FrameLoop::Current().Time().DeltaTime(); }

// Seconds left of the source's own clip while it plays, else 0.
float Remaining(const AudioSource& source) {
    if (!source.IsPlaying() || !source.Clip()) {
        return 0;
    }
    return std::max(source.Clip()->Length() - source.Time(), 0.0F);
}

std::string_view CueName(const std::shared_ptr<MusicCue>& cue) {
    return cue ? std::string_view(cue->ID()) : std::string_view();
}

}  // namespace

void MusicCue::PlaybackSettings::ReadJson(const Kestrel::Json::Reader& reader) { reader("volume", volume); }

void MusicCue::ReadJson(const Kestrel::Json::Reader& reader) {
    AudioCue::ReadJson(reader);
    reader("playbackSettings", playbackSettings);
}

AddressableMusicPlayer::AddressableMusicPlayer(std::shared_ptr<Kestrel::IAssetLoader> assetLoader,
                                               std::shared_ptr<MusicSourcePool> pool,
                                               std::shared_ptr<AudioModuleSettings> settings,
                                               std::shared_ptr<IAudioRandom> random,
                                               std::shared_ptr<IAudioReport> report)
    : assetLoader(std::move(assetLoader)),
      musicSourcePool(std::move(pool)),
      audioModuleSettings(std::move(settings)),
      random(std::move(random)),
      report(std::move(report)) {}

AddressableMusicPlayer::~AddressableMusicPlayer() { Dispose(); }

void AddressableMusicPlayer::Dispose() { cancellationTokenSource.Cancel(); }

// Both sources are covered because during a crossfade the outgoing and the incoming one are
// audible together.
void AddressableMusicPlayer::Mute() {
    for (auto* source : {currentAudioSource.get(), transitionAudioSource.get()}) {
        if (source != nullptr) {
            source->SetMute(true);
        }
    }
}

void AddressableMusicPlayer::Resume() {
    for (auto* source : {currentAudioSource.get(), transitionAudioSource.get()}) {
        if (source != nullptr) {
            source->SetMute(false);
        }
    }
}

// The cue is already at hand, so its theme enters the stack as loaded. Playing the same cue twice
// leaves two entries.
void AddressableMusicPlayer::Play(std::shared_ptr<MusicCue> cue, std::shared_ptr<CrossfadeTransition> transition) {
    // From the frame pool: a zone entered again and again plays its theme without allocating.
    themeStack.push_back(Kestrel::MakePooledShared<ThemeData>(ThemeData{cue, true}));
    StartTransition(std::move(cue), std::move(transition));
}

Task<> AddressableMusicPlayer::LoadAndPlay(const Kestrel::Engine::AssetReference& musicReference,
                                           std::shared_ptr<CrossfadeTransition> transition, CancellationToken token) {
    // The theme takes its place before the load starts, so the stack follows the order of
    // requests, not of finished loads. If B is played while A loads, the stack is [A, B] and A
    // stays silent until B is popped.
    auto theme = std::make_shared<ThemeData>();
    themeStack.push_back(theme);
    const std::string key = musicReference.RuntimeKey();
    std::shared_ptr<MusicCue> cue;
    try {
        auto load = assetLoader->LoadAsync<MusicCue>(key, token);
        cue = co_await load;
    } catch (...) {
        // Off the stack before the error goes on, so that no Pop waits for this theme.
        std::erase(themeStack, theme);
        throw;
    }
    // The cue is set before the flag, since readers of the stack use the cue of a theme as soon as
    // isLoaded is true.
    theme->cue = cue;
    theme->isLoaded = true;
    // The stack may have changed during the load: a covered theme waits for its turn, and one
    // removed by Unload is not started at all.
    if (!themeStack.empty() && themeStack.back() == theme) {
        StartTransition(cue, std::move(transition));
    }
}

// Removes the top theme when cue is null or matches it, then fades to whatever lies beneath. An
// empty stack is left as it is.
void AddressableMusicPlayer::Pop(std::shared_ptr<MusicCue> cue, std::shared_ptr<CrossfadeTransition> transition,
                                 CancellationToken token) {
    if (themeStack.empty()) {
        return;
    }
    // A cue that is not on top is not the one to be heard, so all its entries go without a
    // transition: Pop(A) on [A, B, A, C] leaves [B, C] and C carries on. A theme still loading has
    // no cue yet and is not matched.
    if (cue && themeStack.back()->cue != cue) {
        std::erase_if(themeStack, [&](const std::shared_ptr<ThemeData>& theme) { return theme->cue == cue; });
        return;
    }
    themeStack.pop_back();
    if (themeStack.empty()) {
        StartTransition(nullptr, std::move(transition));
        return;
    }
    auto top = themeStack.back();
    if (top->isLoaded) {
        StartTransition(top->cue, std::move(transition));
        return;
    }
    // The uncovered theme is still loading, so the old music fades to silence now and PopUncovered
    // starts the new one later. The transition is copied here because the next line still needs
    // it.
    StartTransition(nullptr, transition);
    PopUncovered(std::move(top), std::move(transition), std::move(token)).Forget();
}

Task<> AddressableMusicPlayer::PopUncovered(std::shared_ptr<ThemeData> theme,
                                            std::shared_ptr<CrossfadeTransition> transition, CancellationToken token) {
    auto loaded = Kestrel::WaitUntil([theme] { return theme->isLoaded; }, token).SuppressCancellation();
    const bool cancelled = co_await loaded;
    if (cancelled) {
        co_return;
    }
    // Checked again after the wait, as another theme may have covered this one or the stack may
    // have been cleared.
    if (!themeStack.empty() && themeStack.back() == theme) {
        StartTransition(theme->cue, std::move(transition));
    }
}

void AddressableMusicPlayer::Unload() {
    if (themeStack.empty()) {
        return;
    }
    // Loads still in flight find their theme gone from the stack when they finish, and so start
    // nothing.
    themeStack.clear();
    StartTransition(nullptr, audioModuleSettings->UnloadTransition());
}

void AddressableMusicPlayer::StartTransition(std::shared_ptr<MusicCue> cue,
                                             std::shared_ptr<CrossfadeTransition> transition) {
    HandleTransition(std::move(cue), std::move(transition)).Forget();
}

// Carries one request from start to finish: wait out the frame, then stop, crossfade or fade in,
// and at last schedule the follow-up. A null transition selects the default one and a null cue
// means silence.
Task<> AddressableMusicPlayer::HandleTransition(std::shared_ptr<MusicCue> cue,
                                                std::shared_ptr<CrossfadeTransition> transition) {
    if (!transition) {
        transition = audioModuleSettings->DefaultTrackTransition();
    }
    // Ends the previous transition, and also any earlier request still waiting for the end of this
    // frame.
    cancellationTokenSource.CancelAndReload();
    // Of several requests in one frame only the last goes on.
    const bool superseded =
        co_await Kestrel::NextFrame(FramePoint::LastPostLateUpdate, cancellationTokenSource.Token())
            .SuppressCancellation();
    if (superseded) {
        co_return;
    }
    // The token taken from here serves this transition's fades and waits until the next request
    // cancels it.
    cancellationTokenSource.CancelAndReload();
    const CancellationToken token = cancellationTokenSource.Token();
    if (report) {
        report->MusicTransition(CueName(currentCue), CueName(cue), transition->duration);
    }
    if (!cue) {
        co_await Stop(transition, token);
        co_return;
    }
    transitionAudioSource = SpawnSource(*cue);
    transitionCue = cue;
    if (currentAudioSource) {
        // False means there is nothing to swap: either the crossfade was cancelled, or the same
        // clip was kept playing and has already had its follow-up scheduled.
        const bool done = co_await CrossFadeTracks(cue, transition, token);
        if (done) {
            SwapSources();
            co_await ScheduleNextTrack(transition, token);
        }
        co_return;
    }
    const bool done = co_await FadeIn(transitionAudioSource, cue->playbackSettings.volume, transition, token);
    // Swapped even after a cancelled fade: no other source was playing, so the half-faded one
    // becomes the current source and the next transition can fade it out from there.
    SwapSources();
    if (done) {
        co_await ScheduleNextTrack(transition, token);
    }
}

void AddressableMusicPlayer::SwapSources() {
    if (!transitionAudioSource) {
        return;
    }
    // The old source is set aside first and goes back to the pool only after the members point to
    // the new one.
    auto previous = std::move(currentAudioSource);
    currentAudioSource = std::move(transitionAudioSource);
    currentCue = std::move(transitionCue);
    transitionAudioSource.reset();
    transitionCue.reset();
    if (previous) {
        ReturnSource(previous);
    }
}

// The first step of DoTransition replaces the full volume given by SpawnSource with the start of
// the curve before a frame passes.
Task<bool> AddressableMusicPlayer::FadeIn(std::shared_ptr<AudioSource> source, float volume,
                                          std::shared_ptr<CrossfadeTransition> transition, CancellationToken token) {
    source->Play();
    const bool done = co_await DoTransition(source, volume, transition, token, false);
    co_return done;
}

Task<> AddressableMusicPlayer::Stop(std::shared_ptr<CrossfadeTransition> transition, CancellationToken token) {
    if (!currentAudioSource) {
        co_return;
    }
    // The fade works on its own copy of the pointer, and the comparison afterwards makes sure that
    // the source returned is the one that was faded. After a cancelled fade the source stays
    // current for the next transition.
    auto source = currentAudioSource;
    const bool done = co_await DoTransition(source, ModuleVolume(*source), transition, token, true);
    if (done && currentAudioSource == source) {
        ReturnSource(currentAudioSource);
        currentCue.reset();
    }
}

// Returns true when the caller should swap the sources. On cancellation the incoming source goes
// back to the pool here, while the current one remains.
Task<bool> AddressableMusicPlayer::CrossFadeTracks(std::shared_ptr<MusicCue> cue,
                                                   std::shared_ptr<CrossfadeTransition> transition,
                                                   CancellationToken token) {
    auto current = currentAudioSource;
    auto next = transitionAudioSource;
    const float volume = cue->playbackSettings.volume;
    if (current->Clip() != next->Clip()) {
        next->Play();
        // Both fades are created before either is awaited, so they overlap. Both are awaited
        // before the outcome is judged, so neither is still writing a volume when the incoming
        // source is returned.
        auto fadeOut = DoTransition(current, ModuleVolume(*current), transition, token, true);
        auto fadeIn = DoTransition(next, volume, transition, token, false);
        const bool outDone = co_await fadeOut;
        const bool inDone = co_await fadeIn;
        if (outDone && inDone) {
            co_return true;
        }
        // Only the source this call worked with is returned; a later request may already have put
        // another one in the member.
        if (transitionAudioSource == next) {
            ReturnSource(transitionAudioSource);
            transitionCue.reset();
        }
        co_return false;
    }
    const float remaining = Remaining(*current);
    if (remaining < approximatelyZero) {
        next->Play();
        co_return true;
    }
    // The clip is the same and has more left than the fade lasts, say 10 s against 2 s: it plays
    // on with its volume moved to the new cue's, and the incoming source is returned unused. With
    // 1.5 s left, the code below waits for the end instead.
    if (remaining > transition->duration) {
        AdjustVolume(current, volume, transition, token).Forget();
        ReturnSource(transitionAudioSource);
        transitionCue.reset();
        co_await ScheduleNextTrack(transition, token);
        co_return false;
    }
    // The same clip again: it restarts exactly as the old one ends.
    const bool cancelled =
        co_await Kestrel::DelayAwaitable(remaining, Kestrel::DelayType::DeltaTime, FramePoint::Update, token)
            .SuppressCancellation();
    if (cancelled) {
        if (transitionAudioSource == next) {
            ReturnSource(transitionAudioSource);
            transitionCue.reset();
        }
        co_return false;
    }
    next->Play();
    co_return true;
}

// Moves the source along the transition's curve scaled by target, one step a frame. Returns true
// at the end and false only when cancelled.
Task<bool> AddressableMusicPlayer::DoTransition(std::shared_ptr<AudioSource> source, float target,
                                                std::shared_ptr<CrossfadeTransition> transition,
                                                CancellationToken token, bool reversed) {
    const float duration = transition->duration;
    // Swapping the ends runs the same curve backwards. With a duration of 2 s at t = 0.5, a
    // fade-in evaluates it at 0.25 and a fade-out at (0.5 - 2) / (0 - 2) = 0.75.
    const float b = reversed ? duration : 0;
    const float e = reversed ? 0 : duration;
    float t = 0;
    while (!token.IsCancellationRequested()) {
        const float p = b == e ? 0 : std::clamp((t - b) / (e - b), 0.0F, 1.0F);
        source->SetVolume(audioModuleSettings->ToEngineVolume(transition->shape.Evaluate(p) * target));
        // Tested after the volume is written, so the last step, with t past the duration and p
        // clamped, sets the curve's end value.
        if (t > duration) {
            co_return true;
        }
        const bool cancelled = co_await Kestrel::NextFrame(token).SuppressCancellation();
        if (cancelled) {
            co_return false;
        }
        t += DeltaTime();
    }
    co_return false;
}

// Unlike DoTransition this goes in a straight line from the present volume. From 0.8 to 0.4 over 2
// s, t = 0.5 gives p = 0.25 and a volume of 0.7. A duration of zero or less jumps to the target at
// once.
Task<bool> AddressableMusicPlayer::AdjustVolume(std::shared_ptr<AudioSource> source, float target,
                                                std::shared_ptr<CrossfadeTransition> transition,
                                                CancellationToken token) {
    const float from = ModuleVolume(*source);
    const float duration = transition->duration;
    float t = 0;
    while (!token.IsCancellationRequested()) {
        const float p = duration <= 0 ? 1 : std::clamp(t / duration, 0.0F, 1.0F);
        source->SetVolume(audioModuleSettings->ToEngineVolume(from + (target - from) * p));
        if (t > duration) {
            co_return true;
        }
        const bool cancelled = co_await Kestrel::NextFrame(token).SuppressCancellation();
        if (cancelled) {
            co_return false;
        }
        t += DeltaTime();
    }
    co_return false;
}

// Waits until only the transition's duration is left of the clip, so that the next fade overlaps
// its end. A 180 s clip at 5 s with a 3 s transition waits 172 s; without a clip there is no wait.
Task<> AddressableMusicPlayer::ScheduleNextTrack(std::shared_ptr<CrossfadeTransition> transition,
                                                 CancellationToken token) {
    if (token.IsCancellationRequested() || !currentAudioSource) {
        co_return;
    }
    const auto& source = *currentAudioSource;
    const float length = source.Clip() ? source.Clip()->Length() : 0.0F;
    const float wait = std::max(length - source.Time() - transition->duration, 0.0F);
    if (wait >= approximatelyZero) {
        const bool cancelled =
            co_await Kestrel::DelayAwaitable(wait, Kestrel::DelayType::DeltaTime, FramePoint::Update, token)
                .SuppressCancellation();
        if (cancelled) {
            co_return;
        }
    }
    // The stack is read after the wait, so the choice reflects its present top. An empty stack or
    // a top still loading leaves next null, which fades to silence.
    std::shared_ptr<MusicCue> next;
    if (!themeStack.empty() && themeStack.back()->isLoaded) {
        next = themeStack.back()->cue;
    }
    // This request cancels the token the present chain runs on, so it has to be the last step.
    StartTransition(std::move(next), std::move(transition));
}

// The settings are written on each spawn because a pooled source can carry over what its last use
// left behind.
std::shared_ptr<AudioSource> AddressableMusicPlayer::SpawnSource(const MusicCue& cue) {
    auto source = musicSourcePool->Spawn();
    source->SetOutputAudioMixerGroup(audioModuleSettings->IsInitialized() ? audioModuleSettings->MusicMixerGroup()
                                                                          : nullptr);
    source->SetBypassReverbZones(true);
    source->SetBypassEffects(true);
    source->SetBypassListenerEffects(true);
    // Repetition comes from ScheduleNextTrack, which starts a new transition and thereby asks the
    // cue for a clip again.
    source->SetLoop(false);
    source->SetPlayOnAwake(false);
    source->SetMute(false);
    source->SetClip(cue.NextClip(*random));
    source->SetVolume(audioModuleSettings->ToEngineVolume(cue.playbackSettings.volume));
    source->SetTime(0);
    return source;
}

// Takes the pointer by reference and empties it before despawning, so the caller's member no
// longer refers to a source that the pool may hand out again. A second call on the same member
// does nothing.
void AddressableMusicPlayer::ReturnSource(std::shared_ptr<AudioSource>& source) {
    if (!source) {
        return;
    }
    auto returned = std::move(source);
    source.reset();
    returned->Stop();
    musicSourcePool->Despawn(returned);
}

// The fades pass their volumes through ToEngineVolume, so a volume read back from a source has to
// be converted first.
float AddressableMusicPlayer::ModuleVolume(const AudioSource& source) const {
    return audioModuleSettings->ToOboeVolume(source.Volume());
}

// Zones are held as plain pointers and not owned, so a zone must unregister before it is
// destroyed, with the same category id it registered under. Registering twice keeps one entry.
void AddressableMusicPlayer::Register(IMusicZone& zone) {
    auto& zones = registeredZones[zone.CategoryId()];
    if (std::find(zones.begin(), zones.end(), &zone) == zones.end()) {
        zones.push_back(&zone);
    }
}

void AddressableMusicPlayer::Unregister(IMusicZone& zone) {
    if (auto found = registeredZones.find(zone.CategoryId()); found != registeredZones.end()) {
        std::erase(found->second, &zone);
    }
}

void AddressableMusicPlayer::EnableZone(const std::string& category) {
    if (auto found = registeredZones.find(category); found != registeredZones.end()) {
        // Iterates over a copy, so a zone that registers or unregisters from within Enable cannot
        // invalidate the loop.
        const auto zones = found->second;
        for (auto* zone : zones) {
            zone->Enable();
        }
    }
}

void AddressableMusicPlayer::DisableZone(const std::string& category) {
    if (auto found = registeredZones.find(category); found != registeredZones.end()) {
        const auto zones = found->second;  // zones may unregister while being disabled
        for (auto* zone : zones) {
            zone->Disable();
        }
    }
}

}  // namespace Cobbleton::Audio
