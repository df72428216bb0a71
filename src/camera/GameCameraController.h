#pragma once

#include "camera/IGameCameraController.h"
#include "platform/di/Inject.h"

namespace Cobbleton::Camera {

// Steers the rig of the current stage. It lives for the application and the view with its stage
// scene, so it holds the view weakly: no call reaches a destroyed view.
class GameCameraController final : public IGameCameraController {
public:
    // Two floats closer than this are equal (the application's shared comparer).
    static constexpr float FloatTolerance = 0.00001f;

    using Interfaces = Kestrel::Di::Types<IGameCameraController>;

    void SetView(GameCameraView& view) override;
    bool IsZoomOut() const override { return isZoomOut; }
    float ZoomOutPercent() const override;
    void ToggleZoom() override;
    void SetTarget(Kestrel::Engine::Transform& target) override;
    void ToggleTrack(bool isTracking) override;
    Kestrel::Task<bool> MoveTracker(Kestrel::Engine::Ref<Kestrel::Engine::Transform> target,
                                    Quest::AnimationParams params,
                                    Kestrel::CancellationToken cancellationToken) override;

private:
    // Static, holding the view weakly: a flight never touches the controller, which may go first.
    static Kestrel::Task<bool> MoveWithTime(Kestrel::Engine::Ref<GameCameraView> view,
                                            Kestrel::Engine::Ref<Kestrel::Engine::Transform> target,
                                            Quest::AnimationParams params, Kestrel::CancellationToken token);
    static Kestrel::Task<bool> MoveWithVelocity(Kestrel::Engine::Ref<GameCameraView> view,
                                                Kestrel::Engine::Ref<Kestrel::Engine::Transform> target,
                                                Quest::AnimationParams params, Kestrel::CancellationToken token);

    Kestrel::Engine::Ref<GameCameraView> view;
    bool isZoomOut = false;
};

}  // namespace Cobbleton::Camera
