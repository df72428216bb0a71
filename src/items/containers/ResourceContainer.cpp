/*
 * Drives the look of a resource container: level and respawn animations, locked and unlocked
 * materials, and the copying of scene data onto an entity. The tween animator runs one animation
 * at a time: a new one cancels the last, switches the visible level object and then moves the root
 * through the settings' values. The provider tries to fill an empty renderer list before it hands
 * its data over. The view keeps a locked flag and puts materials on its own renderers to match.
 */
#include "items/containers/ResourceContainer.h"

#include <fmt/format.h>

#include "audio/AudioCues.h"
#include "core/assets/DataAssetFields.h"
#include "platform/ecs/World.h"
#include "platform/engine/Debug.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/rendering/Material.h"
#include "platform/engine/rendering/Renderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/tween/TweenAwait.h"
#include "platform/tween/Tweens.h"
#include "stages/StageTokenSource.h"
#include "ui/common/CommonControls.h"
#include "world/utilities/AnimatorStateChanger.h"

namespace Cobbleton::Items {

using Kestrel::Engine::FieldList;

void ResourceContainerLevelSettings::DeclareFields(FieldList<ResourceContainerLevelSettings>& fields) {
    fields.Add("level", &ResourceContainerLevelSettings::level)
        .Add("cueCategory", &ResourceContainerLevelSettings::cueCategory)
        .Add("position", &ResourceContainerLevelSettings::position)
        .Add("scale", &ResourceContainerLevelSettings::scale)
        .Add("rotation", &ResourceContainerLevelSettings::rotation);
}

void ResourceContainerTweenAnimator::DeclareFields(FieldList<ResourceContainerTweenAnimator>& fields) {
    fields.Add("root", &ResourceContainerTweenAnimator::root)
        .Add("levels", &ResourceContainerTweenAnimator::levels)
        .Add("levelSettings", &ResourceContainerTweenAnimator::levelSettings)
        .Add("respawnSettings", &ResourceContainerTweenAnimator::respawnSettings)
        .Add("changeLevelDuration", &ResourceContainerTweenAnimator::changeLevelDuration)
        .Add("respawnDuration", &ResourceContainerTweenAnimator::respawnDuration)
        .Add("categoryCue", &ResourceContainerTweenAnimator::categoryCue);
}

// The provider may be null; Play then uses a token source that is not tied to the stage.
void ResourceContainerTweenAnimator::Construct(std::shared_ptr<Stages::IStageTokenProvider> stageToken) {
    this->stageToken = std::move(stageToken);
}

void ResourceContainerTweenAnimator::OnDestroy() { CancelRunning(); }

// Stops the current animation by both routes, the token and the tween itself, so that no later
// step writes to the root.
void ResourceContainerTweenAnimator::CancelRunning() {
    running.Cancel();
    tween.Kill();
}

// Shows the first level object but takes the pose from respawnSettings, so no entry for level 0 is
// needed in levelSettings.
void ResourceContainerTweenAnimator::Respawn() {
    CancelRunning();
    SetLevelActive(0);
    Play(respawnSettings, respawnDuration);
}

// Settings are found by their level value, not by position, and the first match wins: with entries
// for levels 2 and 0, asking for 0 picks the second entry.
void ResourceContainerTweenAnimator::ChangeLevel(int level, bool isForceChange) {
    const ResourceContainerLevelSettings* settings = nullptr;
    for (const auto& entry : levelSettings) {
        if (entry.level == level) {
            settings = &entry;
            break;
        }
    }
    // An unknown level returns before anything is cancelled, so a running animation goes on
    // undisturbed.
    if (settings == nullptr) {
        return;
    }
    CancelRunning();
    SetLevelActive(level);
    // A forced change jumps to the end pose at progress 1, with no tween and no sound. It still
    // had to cancel above, or an older tween would overwrite this pose.
    if (isForceChange) {
        if (auto* transform = root.Get()) {
            UpdateVisual(*transform, *settings, 1);
        }
        return;
    }
    Play(*settings, changeLevelDuration);
}

// Keeps the address of the settings for the length of the tween, so callers must pass a member
// such as respawnSettings or an element of levelSettings, not a temporary. The list must not be
// resized while its element is playing.
void ResourceContainerTweenAnimator::Play(const ResourceContainerLevelSettings& settings, float duration) {
    // Linking to the stage token lets the end of the stage stop the tween, just as CancelRunning
    // does.
    running = stageToken ? Kestrel::CancellationTokenSource::CreateLinkedTokenSource(stageToken->Token())
                         : Kestrel::CancellationTokenSource();
    // The steps read the settings through this animator, which the tween's link outlives never.
    const ResourceContainerLevelSettings* played = &settings;
    tween = Kestrel::Tween::Float(0, 1, duration, [this, played](float progress) {
        if (auto* transform = root.Get()) {
            UpdateVisual(*transform, *played, progress);
        }
    });
    // Linear easing passes the progress on unchanged, which leaves the shape of the motion to the
    // settings' own values. The sound waits for the tween's start.
    tween.SetLink(GetGameObject()).SetEase(Kestrel::Tween::Ease::Linear).OnStart([this, played] {
        PlaySFX(played->cueCategory);
    });
    Kestrel::Tween::KillOnCancel(tween, running.Token());
}

// Here the level is an index into the objects: with three of them, 1 shows the middle one and
// hides the others, while 3 hides all. Empty references are skipped but keep their index.
void ResourceContainerTweenAnimator::SetLevelActive(int level) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (auto* object = levels[i].Get()) {
            object->SetActive(static_cast<int>(i) == level);
        }
    }
}

void ResourceContainerTweenAnimator::UpdateVisual(Kestrel::Engine::Transform& root,
                                                  const ResourceContainerLevelSettings& settings, float progress) {
    root.SetLocalScale(settings.scale.Evaluate(progress));
    root.SetLocalEulerAngles(settings.rotation.Evaluate(progress));
    root.SetLocalPosition(settings.position.Evaluate(progress));
}

// An empty category means a silent change.
void ResourceContainerTweenAnimator::PlaySFX(const std::string& category) {
    if (category.empty()) {
        return;
    }
    if (auto* cue = categoryCue.Get()) {
        cue->Play_SFX(category);
    }
}

void ResourceContainerAnimatorSettings::DeclareFields(FieldList<ResourceContainerAnimatorSettings>& fields) {
    fields.Add("type", &ResourceContainerAnimatorSettings::type)
        .Add("stateChanger", &ResourceContainerAnimatorSettings::stateChanger)
        .Add("tweenAnimator", &ResourceContainerAnimatorSettings::tweenAnimator);
}

void ResourceContainer::DeclareFields(FieldList<ResourceContainer>& fields) {
    fields.Add("transform", &ResourceContainer::transform)
        .Add("model", &ResourceContainer::model)
        .Add("levelChangeParticleSystem", &ResourceContainer::levelChangeParticleSystem)
        .Add("canvas", &ResourceContainer::canvas)
        .Add("timedProgressBar", &ResourceContainer::timedProgressBar)
        .Add("physics", &ResourceContainer::physics)
        .Add("visualStages", &ResourceContainer::visualStages)
        .Add("lockedVisualStateMaterial", &ResourceContainer::lockedVisualStateMaterial)
        .Add("animationSettings", &ResourceContainer::animationSettings)
        .Add("pushOutMask", &ResourceContainer::pushOutMask);
}

namespace {

// Appends without clearing, so calls for several level objects build up one list.
void CollectRenderers(const Kestrel::Engine::GameObject& object,
                      std::vector<Kestrel::Engine::Ref<Kestrel::Engine::Renderer>>& out) {
    for (auto* renderer : object.GetComponentsInChildren<Kestrel::Engine::MeshRenderer>(true)) {
        out.emplace_back(renderer);
    }
    for (auto* renderer : object.GetComponentsInChildren<Kestrel::Engine::SkinnedMeshRenderer>(true)) {
        out.emplace_back(renderer);
    }
}

}  // namespace

// Fallback for a container whose renderers were not set in the editor. It writes into the
// provider's own data, so once renderers are found, later calls return at the first test.
void ResourceContainerProvider::EnsureVisualStage() {
    ResourceContainer& data = GetData();
    if (!data.visualStages.empty()) {
        return;
    }
    const std::string& name = GetGameObject().Name();
    Kestrel::Engine::Debug::LogWarning(fmt::format(
        "Не настроено поле ResourceContainerProvider.visualStages для объекта {}. Попытка определеить в "
        "рантайме, но нужно запечь в редакторе!",
        name));
    const ResourceContainerAnimatorSettings& settings = data.animationSettings;
    // The animation type decides where to look: the tween type searches each level object, and the
    // default type searches the object of the state changer. Other types find nothing.
    if (settings.type == ResourceContainerAnimationType::Tween) {
        if (auto* tween = settings.tweenAnimator.Get()) {
            for (const auto& level : tween->Levels()) {
                if (auto* object = level.Get()) {
                    CollectRenderers(*object, data.visualStages);
                }
            }
        }
    } else if (settings.type == ResourceContainerAnimationType::Default) {
        if (auto* changer = settings.stateChanger.Get()) {
            CollectRenderers(changer->GetGameObject(), data.visualStages);
        }
    }
    // Finding no renderers is only logged, and the container is still added to the entity with an
    // empty list.
    if (data.visualStages.empty()) {
        Kestrel::Engine::Debug::LogError(
            "Не удалось проинициализировать поле ResourceContainerProvider.visualStages для объекта " + name);
    }
}

void ResourceContainerProvider::AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) {
    // Must run before the copy below, or the entity's container would miss the renderers found
    // here.
    EnsureVisualStage();
    ResourceContainer container = GetData();
    // The fallback to the provider's own transform goes into the copy, so the scene data keeps its
    // empty field.
    if (!container.transform) {
        container.transform = &GetTransform();
    }
    world.GetStash<ResourceContainer>().Set(entity, std::move(container));
}

// Applies the materials even if the flag already has this value, which SetIsLockVisual would skip.
// The first state has to be set through here.
void ResourceContainerView::Initialize(bool isLocked) {
    isLockedVisual = isLocked;
    InvalidateVisual();
}

void ResourceContainerView::InvalidateVisual() {
    for (const auto& reference : visualStages) {
        Kestrel::Engine::Renderer* renderer = reference.Get();
        if (renderer == nullptr) {
            continue;
        }
        // Locked renderers share one material set, while unlocking gives each renderer its own set
        // back by pointer. A renderer without an entry keeps what it shows.
        if (isLockedVisual) {
            renderer->SetSharedMaterials(lockedMaterials);
        } else if (const auto found = unlockedMaterials.find(renderer); found != unlockedMaterials.end()) {
            renderer->SetSharedMaterials(found->second);
        }
    }
}

// The bar is emptied on hiding as well as on showing, so old progress does not appear when the
// canvas returns.
void ResourceContainerView::SetActive(bool isActive) {
    if (auto* bar = timedProgressBar.Get()) {
        bar->SetFill01(0);
    }
    if (auto* target = canvas.Get()) {
        target->GetGameObject().SetActive(isActive);
        target->SetEnabled(isActive);
    }
}

// Repeated calls with the same value cost nothing, as materials are reapplied only on a change.
void ResourceContainerView::SetIsLockVisual(bool isLocked) {
    if (isLocked == isLockedVisual) {
        return;
    }
    isLockedVisual = isLocked;
    InvalidateVisual();
}

// Can be const because it switches the referenced object and leaves the component's own fields
// alone.
void ResourceContainerAnimator::SetActivePhysics(bool isActive) const {
    if (auto* object = physics.Get()) {
        object->SetActive(isActive);
    }
}

}  // namespace Cobbleton::Items
