/*
 * Plays a tile's opening by driving one progress value from 0 to 1 and scaling the decorations,
 * the building zone and the skins from it. Construct supplies the settings and the stage token, so
 * it belongs before Play. Play builds the tween and Step applies each value.
 */
#include "stages/tiles/TileAnimator.h"

#include "audio/AudioCueSource.h"
#include "platform/tween/TweenAwait.h"
#include "platform/tween/Tweens.h"
#include "stages/StageTokenSource.h"
#include "stages/tiles/TileSettings.h"

namespace Cobbleton::Stages {

void TileAnimator::DeclareFields(Kestrel::Engine::FieldList<TileAnimator>& fields) {
    fields.Add("root", &TileAnimator::root)
        .Add("buildingZone", &TileAnimator::buildingZone)
        .Add("decorations", &TileAnimator::decorations)
        .Add("skins", &TileAnimator::skins)
        .Add("audioCueSource", &TileAnimator::audioCueSource);
}

void TileAnimator::Construct(std::shared_ptr<TileAnimationSettings> animationSettings,
                             std::shared_ptr<IStageTokenProvider> stageToken) {
    this->animationSettings = std::move(animationSettings);
    this->stageToken = std::move(stageToken);
}

void TileAnimator::Play() {
    // Step reads the settings without a check, so this early return is what protects it.
    if (!animationSettings) {
        return;
    }
    // Progress runs linearly and the settings' curves shape the motion: halfway through
    // openClipTime it is 0.5, and each part takes its own curve's value at 0.5.
    auto tween = Kestrel::Tween::Float(0, 1, animationSettings->openClipTime, [this](float p) { Step(p); });
    // The steps reach into this animator: the tween goes with its object too.
    tween.SetLink(GetGameObject()).SetEase(Kestrel::Tween::Ease::Linear).OnStart([this] {
        if (auto* source = audioCueSource.Get(); source != nullptr && root) {
            source->Handle(animationSettings->sfxSettings.cue, animationSettings->sfxSettings.state, *root);
        }
    });
    // Leaving the stage cancels the token and ends the tween early; without a provider just the
    // object link does.
    if (stageToken) {
        Kestrel::Tween::KillOnCancel(tween, stageToken->Token());
    }
}

void TileAnimator::Step(float progress) {
    if (auto* transform = decorations.Get()) {
        transform->SetLocalScale(animationSettings->decorationsScale.Evaluate(progress));
    }
    if (auto* transform = buildingZone.Get()) {
        transform->SetLocalScale(animationSettings->buildingZoneScale.Evaluate(progress));
    }
    // Unset references are skipped one by one, so a tile may lack some of its parts.
    for (const auto& skin : skins) {
        if (auto* transform = skin.Get()) {
            transform->SetLocalScale(animationSettings->skinScale.Evaluate(progress));
        }
    }
}

}  // namespace Cobbleton::Stages
