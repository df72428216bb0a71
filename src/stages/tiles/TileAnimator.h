/*
 * Declares the component that scales a tile's parts and sounds its opening. Its public references
 * name the objects to animate, while Construct hands over the shared settings and the stage token.
 * Both of those pointers are null until Construct has run, so it belongs before Play.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Audio {
class AudioCueSourceComponent;
}

namespace Cobbleton::Stages {

// Forward declarations are enough here, since the header holds these types only behind shared
// pointers.
class IStageTokenProvider;
struct TileAnimationSettings;

// The scale animation and sound of a tile's opening.
class TileAnimator final : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TileAnimator>& fields);

    void Construct(std::shared_ptr<TileAnimationSettings> animationSettings,
                   std::shared_ptr<IStageTokenProvider> stageToken);
    // Tweens 0..1 over the opening; killed when the stage unloads.
    void Play();

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> root;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> buildingZone;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> decorations;
    std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Transform>> skins;
    Kestrel::Engine::Ref<Audio::AudioCueSourceComponent> audioCueSource;

private:
    void Step(float progress);

    std::shared_ptr<TileAnimationSettings> animationSettings;
    std::shared_ptr<IStageTokenProvider> stageToken;
};

}  // namespace Cobbleton::Stages
