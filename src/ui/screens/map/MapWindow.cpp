/*
 * Turns the map service's runtime texture into a sprite and places pooled icon views over it by
 * their texture coordinates. Opening takes the joystick lock, paints, sets up the movement and
 * then subscribes to tile updates, which repaint without recentring. The icon list pairs a view
 * with its scale subscription: SpawnIcon fills it and RemoveIcons empties it, so a repaint starts
 * from nothing. OnClose and Dispose undo the same things and can both run on one window, so the
 * release steps tolerate being repeated. The installer at the end binds the pool the views come
 * from.
 */
#include "ui/screens/map/MapWindow.h"

#include <algorithm>
#include <exception>

#include "analytics/sender/IAnalyticEventsSender.h"
#include "platform/base/Exceptions.h"
#include "platform/base/IDisposable.h"
#include "platform/di/Container.h"
#include "platform/engine/Debug.h"
#include "platform/engine/app/Runtime.h"
#include "platform/engine/objects/EngineObjectModel.h"
#include "platform/engine/objects/GameObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/rendering/Sprite.h"
#include "platform/engine/rendering/Texture.h"
#include "platform/engine/scenes/Template.h"
#include "platform/engine/scenes/TemplateLibrary.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "stages/map/IMapService.h"
#include "stages/map/MapData.h"
#include "ui/lockers/Lockers.h"
#include "ui/screens/map/MapMovement.h"

namespace Cobbleton::Ui {

using Kestrel::Engine::RectTransform;
using Kestrel::Engine::Texture2D;
using Kestrel::Engine::Vector3;

namespace {

// Map data names its icons' visuals by template key; a key with no template leaves the icon bare.
Kestrel::Engine::GameObject* IconTemplate(const Stages::IconData& icon) {
    // An object set on the icon wins over its key; with neither, the result is null.
    if (icon.Template() != nullptr || icon.TemplateKey().empty()) {
        return icon.Template();
    }
    Kestrel::Engine::TemplateLibrary& templates = Kestrel::Engine::Runtime::Current().GetTemplates();
    if (Kestrel::Engine::Template* found = templates.Find(icon.TemplateKey())) {
        return &found->Root();
    }
    // An unknown key costs the icon its visual and logs a warning instead of stopping the repaint.
    // Other exceptions pass through.
    try {
        return &templates.Load(icon.TemplateKey()).Root();
    } catch (const Kestrel::KeyNotFoundException&) {
        Kestrel::Engine::Debug::LogWarning("MapWindow: no template \"" + icon.TemplateKey() + "\" for the icon " +
                                           icon.Id());
        return nullptr;
    }
}

}  // namespace

void MapWindow::DeclareFields(Kestrel::Engine::FieldList<MapWindow>& fields) {
    fields.Include<Kestrel::Ui::BaseWindow>()
        .Add("map", &MapWindow::map)
        .Add("iconPlaceholder", &MapWindow::iconPlaceholder)
        .Add("mapMovement", &MapWindow::mapMovement)
        .Method("CloseOnButtonClick", &MapWindow::CloseOnButtonClick);
}

void MapWindow::Construct(std::shared_ptr<Stages::IMapService> service, std::shared_ptr<MapIconView::Pool> iconPool,
                          std::shared_ptr<Locker::JoystickLocker> locker,
                          std::shared_ptr<Analytics::IAnalyticEventsSender> sender) {
    mapService = std::move(service);
    // The member is a weak pointer, so the window keeps no strong hold once the parameter is gone.
    pool = std::move(iconPool);
    joystickLocker = std::move(locker);
    analyticEventsSender = std::move(sender);
}

Kestrel::Task<void> MapWindow::OnOpen(Kestrel::CancellationToken token) {
    // The check on joystickLock keeps a repeated opening from overwriting a lock that is still
    // held, which could then no longer be disposed from here.
    if (joystickLocker && !joystickLock) {
        joystickLock = joystickLocker->LockInput();
    }
    // Painting comes first because RecalculateMovement looks for the player among the icons
    // spawned here.
    PaintFullMap();
    RecalculateMovement();
    // The flag limits the window to one subscription. The handler captures this, so
    // StopListeningToTiles must run before the window is gone.
    if (mapService && !listeningToTiles) {
        listeningToTiles = true;
        tilesSubscription = mapService->AddOnTilesUpdated([this] { PaintFullMap(); });
    }
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowOpen(WindowName, Kestrel::Ui::WindowTrigger::OpenButton);
    }
    return BaseWindow::OnOpen(token);
}

void MapWindow::CloseOnButtonClick() {
    if (analyticEventsSender) {
        analyticEventsSender->SendWindowClose(WindowName, Kestrel::Ui::WindowTrigger::CloseButton);
    }
    Close();
}

Kestrel::Task<void> MapWindow::OnClose(Kestrel::CancellationToken token) {
    // Unsubscribing before the icons go keeps a tile update from spawning them again during the
    // closing animation.
    StopListeningToTiles();
    RemoveIcons();
    // The joystick stays locked until the closing animation is over, however it ends.
    std::shared_ptr<Kestrel::IDisposable> hold = std::move(joystickLock);
    joystickLock = nullptr;
    std::exception_ptr failure;
    // A failure is stored and rethrown after the lock is disposed, so the joystick is released and
    // the caller still sees the exception. If the window is disposed during the wait,
    // ReleaseJoystick finds the member empty and does not release the lock twice.
    try {
        auto closing = BaseWindow::OnClose(token);
        co_await closing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (hold) {
        hold->Dispose();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// After a completed OnClose these steps find no lock, no subscription and no icons, and do
// nothing.
void MapWindow::Dispose() {
    ReleaseJoystick();
    StopListeningToTiles();
    // A window destroyed while open gives its views back too.
    RemoveIcons();
    BaseWindow::Dispose();
}

void MapWindow::ReleaseJoystick() {
    if (auto hold = std::move(joystickLock)) {
        joystickLock = nullptr;
        hold->Dispose();
    }
}

void MapWindow::StopListeningToTiles() {
    if (listeningToTiles && mapService) {
        mapService->RemoveOnTilesUpdated(tilesSubscription);
    }
    listeningToTiles = false;
}

// The result is a borrowed pointer, null when there is nothing to paint on.
const Texture2D* MapWindow::PaintableTexture() const {
    if (!mapService || !mapService->HasRuntimeMap()) {
        return nullptr;
    }
    const auto& texture = mapService->RuntimeTexture();
    return texture && texture->Width() > 0 && texture->Height() > 0 ? texture.get() : nullptr;
}

void MapWindow::PaintFullMap() {
    if (!mapService || !mapService->HasRuntimeMap()) {
        return;
    }
    SetMap();
    // Asked after SetMap, which has the service update the texture. If it cannot be painted, the
    // icons already shown stay.
    if (PaintableTexture() == nullptr) {
        return;
    }
    SpawnIcons(mapService->OpenedTilesId());
    // The player goes last, since SpawnIcons begins by clearing the list and would remove an icon
    // added before it.
    SpawnIcon(mapService->GetPlayerIconData());
}

void MapWindow::RecalculateMovement() {
    const Texture2D* texture = PaintableTexture();
    if (texture == nullptr || !mapMovement) {
        return;
    }
    mapMovement->ResetScale();
    mapMovement->CalculateRatio(*texture);
    // Without a player icon the view stays where it was.
    for (const ShownIcon& icon : icons) {
        const auto view = icon.view.lock();
        // The player is recognised by the id in its view data, not by its place in the list.
        if (view && view->Data().Id == PlayerIconId) {
            if (const RectTransform* rect = view->Rect()) {
                mapMovement->CenterAt(*rect);
            }
            return;
        }
    }
}

// Expects mapService to be set, which PaintFullMap checks before calling.
void MapWindow::SetMap() {
    mapService->UpdateRuntimeTexture();
    const std::shared_ptr<Texture2D>& texture = mapService->RuntimeTexture();
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 || !map) {
        return;
    }
    const auto width = static_cast<float>(texture->Width());
    const auto height = static_cast<float>(texture->Height());
    // The rect covers the whole texture and the pivot is its middle, in line with GetIconPosition,
    // which measures from the centre.
    map->SetSprite(Kestrel::Engine::Sprite::Create(texture, {0, 0, width, height}, {0.5f, 0.5f}));
}

// Replaces all shown icons, the player's included. Without map data the list is left empty. A tile
// id repeated in the argument does not repeat an icon.
void MapWindow::SpawnIcons(const std::vector<std::string>& openedTileIds) {
    RemoveIcons();
    const auto& data = mapService->GetMapData();
    if (!data) {
        return;
    }
    for (const Stages::IconData& icon : data->icons) {
        if (std::find(openedTileIds.begin(), openedTileIds.end(), icon.TileId()) != openedTileIds.end()) {
            SpawnIcon(icon);
        }
    }
}

void MapWindow::SpawnIcon(const Stages::IconData& icon) {
    const Texture2D* texture = PaintableTexture();
    const auto iconPool = pool.lock();
    if (texture == nullptr || !iconPool) {
        return;
    }
    const Vector3 position = GetIconPosition(*texture, icon.X(), icon.Y());
    // A new view starts at the current zoom; later changes reach it through the subscription
    // below.
    const float scale = mapMovement ? mapMovement->Scale() : 1;
    Kestrel::Engine::Transform* under = iconPlaceholder ? iconPlaceholder.Get() : &GetTransform();
    std::shared_ptr<MapIconView> view =
        iconPool->Spawn(under, position, MapIconView::MapIconData{icon.Id(), IconTemplate(icon), scale});
    ShownIcon shown{view, view.get(), {}};
    if (mapMovement) {
        // The handler keeps a bare view pointer, so RemoveIcons drops the subscription before it
        // gives the view back to the pool.
        shown.scaleSubscription = mapMovement->AddOnScaleChanged([raw = view.get()](float s) { raw->SetScale(s); });
    }
    icons.push_back(std::move(shown));
}

void MapWindow::RemoveIcons() {
    const auto iconPool = pool.lock();
    for (ShownIcon& icon : icons) {
        if (mapMovement) {
            mapMovement->RemoveOnScaleChanged(icon.scaleSubscription);
        }
        // When the view or the pool has expired there is nothing to give back, and the entry is
        // just forgotten.
        if (auto view = icon.view.lock(); view && iconPool) {
            iconPool->Despawn(view);
        }
    }
    icons.clear();
}

// Maps a texture pixel to the centre of its cell, measured from the middle of the map. For a
// 100x50 texture in a 200x300 rect, side is 200. Pixel x = 0 gives 2 * 0 - (200 - 2) / 2 = -99 and
// x = 99 gives 99. Pixel y = 0 gives -(200 - 4) / 2 = -98, which the ratio of 2 halves to -49.
Vector3 MapWindow::GetIconPosition(const Texture2D& texture, int x, int y) const {
    const RectTransform* rect = MapRect();
    const float side = rect != nullptr ? std::min(rect->GetRect().width, rect->GetRect().height) : 0;
    const auto width = static_cast<float>(texture.Width());
    const auto height = static_cast<float>(texture.Height());
    if (width <= 0 || height <= 0) {
        return {};
    }
    float px = side / width * static_cast<float>(x) - (side - side / width) / 2;
    float py = side / height * static_cast<float>(y) - (side - side / height) / 2;
    // Both axes were stretched over the full side; dividing the shorter one by the ratio restores
    // the texture's proportions. A square texture has ratio 1 and is unchanged.
    const float ratio = std::max(width, height) / std::min(width, height);
    if (width > height) {
        py /= ratio;
    } else {
        px /= ratio;
    }
    return {px, py, 0};
}

RectTransform* MapWindow::MapRect() const {
    return map ? map->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// The pointers are borrowed: the next repaint or closing gives these views back to the pool.
std::vector<const MapIconView*> MapWindow::Icons() const {
    std::vector<const MapIconView*> shown;
    shown.reserve(icons.size());
    for (const ShownIcon& icon : icons) {
        shown.push_back(icon.raw);
    }
    return shown;
}

void MapWindowInstaller::DeclareFields(Kestrel::Engine::FieldList<MapWindowInstaller>& fields) {
    fields.Add("poolParent", &MapWindowInstaller::poolParent).Add("mapIconView", &MapWindowInstaller::mapIconView);
}

void MapWindowInstaller::InstallBindings(Kestrel::Di::Container& container) {
    if (!mapIconView) {
        throw Kestrel::InvalidOperationException("MapWindowInstaller: no map icon view template");
    }
    using Kestrel::Engine::EngineObjectModel;
    // Without a poolParent the spare views go under the installer's own object.
    const Kestrel::Di::ObjectPtr parent = EngineObjectModel::ObjectPtrOf(poolParent ? poolParent->GetGameObject()
                                                                                    : GetGameObject());
    container.BindMemoryPool<MapIconView::Pool>()
        .WithInitialSize(5)
        .FromComponentInNewPrefab(EngineObjectModel::ObjectPtrOf(mapIconView->GetGameObject()))
        .UnderTransform(parent);
}

}  // namespace Cobbleton::Ui
