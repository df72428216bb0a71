#pragma once

#include <memory>
#include <vector>

#include "platform/base/IDisposable.h"

namespace Kestrel {

// Holds released together by one Dispose. Each hold is in it at most once (by identity); the
// composite stays usable after a dispose.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;

    // Adding a hold that is already in it changes nothing; an empty pointer is ignored.
    void Add(std::shared_ptr<IDisposable> disposable);
    // Takes it out without disposing it.
    void Remove(const std::shared_ptr<IDisposable>& disposable);
    // Disposes every hold in the order added, then empties the set. A hold whose dispose throws
    // stops it there: the rest stay undisposed and the set keeps them all. Holds added while it
    // runs stay for the next dispose; holds removed while it runs are not disposed.
    void Dispose() override;

private:
    std::vector<std::shared_ptr<IDisposable>> disposables;
};

}  // namespace Kestrel
