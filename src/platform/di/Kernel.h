#pragma once

#include <memory>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace Kestrel::Di {

class Instantiator;

// Runs the lifecycle of the services bound in one container (its own bindings only, taken when the
// kernel is built): Initialize in
// binding order, Tick and LateTick each frame in binding order, Dispose in reverse order. A root
// container's Start makes one; a sub-container gets one with sub->Bind<Di::Kernel>().AsCached(), and
// its parent takes it in with BindInterfacesTo<Di::Kernel>().FromSubContainerResolve(sub).AsCached(),
// so that the sub-container's services run with the parent's.
// A failing Initialize stops the start (wiring errors are loud); a failing Tick, LateTick or
// Dispose is logged and the others still run.
class Kernel final : public IInitializable, public ITickable, public ILateTickable, public IDisposable {
public:
    using Dependencies = Inject<std::shared_ptr<Instantiator>>;
    using Interfaces = Types<IInitializable, ITickable, ILateTickable, IDisposable>;

    explicit Kernel(std::shared_ptr<Instantiator> container);

    void Initialize() override;
    void Tick() override;
    void LateTick() override;
    void Dispose() override;

    bool IsInitialized() const { return initialized_; }
    bool IsDisposed() const { return disposed_; }

private:
    std::shared_ptr<Instantiator> container_;
    std::vector<std::shared_ptr<IInitializable>> initializables_;
    std::vector<std::shared_ptr<ITickable>> tickables_;
    std::vector<std::shared_ptr<ILateTickable>> lateTickables_;
    std::vector<std::shared_ptr<IDisposable>> disposables_;
    bool initialized_ = false;
    bool disposed_ = false;
};

}  // namespace Kestrel::Di
