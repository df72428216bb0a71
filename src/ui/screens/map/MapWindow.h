#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/di/Inject.h"
#include "platform/engine/injection/InstallerBehaviour.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/BaseWindow.h"
#include "ui/screens/map/MapIconView.h"

namespace Kestrel {
class IDisposable;
}

namespace Kestrel::Engine {
class Image;
class RectTransform;
class Texture2D;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Analytics {
class IAnalyticEventsSender;
}

namespace Cobbleton::Locker {
class JoystickLocker;
}

namespace Cobbleton::Stages {
class IconData;
class IMapService;
}  // namespace Cobbleton::Stages

namespace Cobbleton::Ui {

class MapMovement;

// The runtime map of the stage with an icon per icon of an opened tile and one for the player; a
// drag pans it, a pinch zooms it. Each opening resets the scale and centres on the player.
class MapWindow final : public Kestrel::Ui::BaseWindow {
public:
    static constexpr const char* WindowName = "MapWindow";
    static constexpr const char* PlayerIconId = "Player";

    static void DeclareFields(Kestrel::Engine::FieldList<MapWindow>& fields);

    using ConstructDependencies =
        Kestrel::Di::Inject<std::shared_ptr<Stages::IMapService>, std::shared_ptr<MapIconView::Pool>,
                            Kestrel::Di::Optional<Locker::JoystickLocker>,
                            Kestrel::Di::Optional<Analytics::IAnalyticEventsSender>>;
    void Construct(std::shared_ptr<Stages::IMapService> mapService, std::shared_ptr<MapIconView::Pool> pool,
                   std::shared_ptr<Locker::JoystickLocker> joystickLocker,
                   std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender);

    void Dispose() override;
    Kestrel::Task<void> OnOpen(Kestrel::CancellationToken token) override;
    Kestrel::Task<void> OnClose(Kestrel::CancellationToken token) override;

    void CloseOnButtonClick();
    void PaintFullMap();
    void RecalculateMovement();
    void SetMap();
    void SpawnIcons(const std::vector<std::string>& openedTileIds);
    void SpawnIcon(const Stages::IconData& icon);
    void RemoveIcons();
    Kestrel::Engine::Vector3 GetIconPosition(const Kestrel::Engine::Texture2D& texture, int x, int y) const;
    Kestrel::Engine::RectTransform* MapRect() const;

    // In spawn order.
    std::vector<const MapIconView*> Icons() const;

    Kestrel::Engine::Ref<Kestrel::Engine::Image> map;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> iconPlaceholder;
    Kestrel::Engine::Ref<MapMovement> mapMovement;

private:
    struct ShownIcon {
        // Not owned: the views live in the scene under the placeholder (a strong hold would keep
        // the window's own objects alive through their children).
        std::weak_ptr<MapIconView> view;
        MapIconView* raw = nullptr;
        Kestrel::EventSubscription scaleSubscription;
    };

    // A texture with a zero side counts as no map: nothing would divide safely by it.
    const Kestrel::Engine::Texture2D* PaintableTexture() const;
    void ReleaseJoystick();
    void StopListeningToTiles();

    std::shared_ptr<Stages::IMapService> mapService;
    // Owned by the window's own container: a strong hold here would close a loop through the
    // pool's parent object, this window's.
    std::weak_ptr<MapIconView::Pool> pool;
    std::shared_ptr<Locker::JoystickLocker> joystickLocker;
    std::shared_ptr<Analytics::IAnalyticEventsSender> analyticEventsSender;
    std::shared_ptr<Kestrel::IDisposable> joystickLock;
    std::vector<ShownIcon> icons;
    Kestrel::EventSubscription tilesSubscription;
    bool listeningToTiles = false;
};

// Binds the map window's icon pool: five views made ahead from `mapIconView` under `poolParent`.
class MapWindowInstaller final : public Kestrel::Engine::InstallerBehaviour {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<MapWindowInstaller>& fields);
    void InstallBindings(Kestrel::Di::Container& container) override;

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> poolParent;
    Kestrel::Engine::Ref<MapIconView> mapIconView;
};

}  // namespace Cobbleton::Ui
