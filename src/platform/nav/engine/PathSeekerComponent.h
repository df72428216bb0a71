#pragma once

#include <memory>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/PathFinder.h"
#include "platform/nav/PathSeeker.h"

namespace Kestrel::Nav {

// A unit's path requests (see PathSeeker), from points in world space; its own position is its
// transform's. Made on first use; it needs a path finder in the scene (InvalidOperationException
// otherwise). Destroying it (or its object) ends its pending requests as errors at once.
class PathSeekerComponent final : public Engine::Component {
public:
    PathSeekerComponent();
    ~PathSeekerComponent() override;

    PathSeeker& Seeker();

    std::shared_ptr<NavPath> StartPath(Engine::Vector3 start, Engine::Vector3 end,
                                       PathFinder::PathCallback callback = {});
    Task<std::shared_ptr<NavPath>> StartPathAsync(Engine::Vector3 start, Engine::Vector3 end,
                                                  CancellationToken token = {});
    bool IsDone() const { return seeker_ == nullptr || seeker_->IsDone(); }
    std::shared_ptr<NavPath> GetCurrentPath() const {
        return seeker_ != nullptr ? seeker_->GetCurrentPath() : nullptr;
    }

private:
    void OnDestroy() override;

    std::unique_ptr<PathSeeker> seeker_;
};

}  // namespace Kestrel::Nav
