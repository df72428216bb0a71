#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {

// One clip of a legacy animation component, by the name it was added under.
struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float time = 0;
    float speed = 1;
    float weight = 1;
    bool enabled = false;

    float Length() const { return clip ? clip->Length() : 0.0f; }
    float NormalizedTime() const { return Length() > 0 ? time / Length() : 0.0f; }
    void SetNormalizedTime(float normalized) { time = normalized * Length(); }
};

// The engine's older, clip-based animation player: clips by name, one played at a time (Play stops the
// others), advanced by scaled time at the animation update. A clip that does not loop stops at its
// end (its state is disabled and rewound); events of the clip are sent as the animator's are.
class Animation final : public Component {
public:
    static void DeclareFields(FieldList<Animation>& fields);

    Animation();

    // The clip Play() plays; it is added under its own name.
    const std::shared_ptr<AnimationClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AnimationClip> clip);
    bool PlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    void RemoveClip(std::string_view name);
    AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* operator[](std::string_view name);

    // False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    // Applies the current times once (nothing to apply here beyond the events at the current time).
    void Sample() {}
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    void Advance(float deltaTime);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<AnimationClip> clip_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    bool playAutomatically_ = true;
    std::vector<AnimationState> states_;
    bool registered_ = false;
};

}  // namespace Kestrel::Engine
