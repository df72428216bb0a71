#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "buildings/triggers/ActivationTrigger.h"
#include "platform/base/Event.h"
#include "platform/base/IDisposable.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::App {
class ILocationLogger;
class IReloadingLocker;
}  // namespace Cobbleton::App
namespace Cobbleton::Ecs {
class ICobbleWorld;
}
namespace Cobbleton::Fx {
class IVFXPlayer;
}
namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::Stages {

class BuildingZoneContainer;
class TileAnimator;
class TileModel;
class TileProvider;
struct TileAnimationSettings;
struct TileSettings;

// A tile of the exploration stage in the scene: its ground, decorations and objects show only
// while it is open; a closed one shows its building zones and condition balloons. It plays the
// opening. Its id is its object's name (given by its model once constructed).
class TileView : public Kestrel::Engine::Component {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<TileView>& fields);

    void Construct(std::shared_ptr<TileModel> tileModel, std::shared_ptr<Ecs::ICobbleWorld> world,
                   std::shared_ptr<Fx::IVFXPlayer> vfxPlayer, std::shared_ptr<TileSettings> tileSettings,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender,
                   std::shared_ptr<App::ILocationLogger> logger, std::shared_ptr<App::IReloadingLocker> reloadingLocker,
                   std::shared_ptr<TileAnimationSettings> animationSettings);

    // The object's name until the model gives it.
    const std::string& Id() const { return id.empty() ? GetGameObject().Name() : id; }
    bool IsEnabled() const;
    bool IsLocked() const;
    bool IsConstraintsSatisfied() const;
    float OpenAnimationFeedbackTime() const;
    const std::shared_ptr<TileModel>& Model() const { return tileModel; }

    void OnBuildingZoneEnter(Kestrel::Ecs::Entity entity);
    void OnBuildingZoneExit(Kestrel::Ecs::Entity entity);
    void SetState(const Kestrel::OrderedDictionary<std::string, int>& costPaid);

    // Opens the tile; an open one stays as it is. Without animation nothing is played or sent.
    void Enable(bool withAnimation);
    void InvalidateBuildingZones();
    void InvalidateVisual();
    void InvalidateLogic();
    void InvalidateState();
    void RemoveHintTargets();
    // Activates the objects root until the result is disposed, which shows it only when open.
    std::shared_ptr<Kestrel::IDisposable> ToggleAllGameObjects();

    // Editor-set.
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> skin;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> objectsRoot;
    Kestrel::Engine::Ref<BuildingZoneContainer> buildingZoneRoot;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> decorationsRoot;
    Kestrel::Engine::Ref<TileAnimator> tileAnimator;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> openTileParticles;

    // The tile id (its object's name; set from the model once constructed).
    std::string id;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    struct ZoneTriggerLink {
        Kestrel::Engine::Ref<Buildings::ActivationTrigger> trigger;
        Kestrel::EventSubscription enter;
        Kestrel::EventSubscription exit;
    };

    void PlayVFX();
    void PreloadComic();
    bool IsPlayerUnit(Kestrel::Ecs::Entity entity) const;

    std::shared_ptr<TileModel> tileModel;
    std::shared_ptr<Ecs::ICobbleWorld> world;
    std::shared_ptr<Fx::IVFXPlayer> vfxPlayer;
    std::shared_ptr<TileSettings> tileSettings;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<App::ILocationLogger> logger;
    std::shared_ptr<App::IReloadingLocker> reloadingLocker;
    std::shared_ptr<TileAnimationSettings> animationSettings;
    TileProvider* provider = nullptr;
    // The tile's comic request, until the comic runs.
    Kestrel::Ecs::Entity comicActionEntity;
    Kestrel::CancellationTokenSource destroyTokenSource;
    std::vector<ZoneTriggerLink> zoneTriggers;
};

}  // namespace Cobbleton::Stages
