/*
 * Keeps shared holds in the order added and disposes them by walking a snapshot while checking the
 * live list.
 */
#include "core/CompositeDisposable.h"

#include <algorithm>
#include <utility>

namespace Kestrel {

void CompositeDisposable::Add(std::shared_ptr<IDisposable> disposable) {
    if (!disposable || std::find(disposables.begin(), disposables.end(), disposable) != disposables.end()) {
        return;
    }
    disposables.push_back(std::move(disposable));
}

void CompositeDisposable::Remove(const std::shared_ptr<IDisposable>& disposable) {
    std::erase(disposables, disposable);
}

void CompositeDisposable::Dispose() {
    // A copy: a hold's Dispose may add to or remove from this composite.
    const auto members = disposables;
    for (const auto& member : members) {
        // If the first hold's Dispose removes the second, the second is still in the snapshot but
        // is skipped here.
        if (std::find(disposables.begin(), disposables.end(), member) != disposables.end()) {
            member->Dispose();
        }
    }
    // Erasing by snapshot, not clearing, keeps a hold that was added during the loop.
    std::erase_if(disposables, [&members](const std::shared_ptr<IDisposable>& disposable) {
        return std::find(members.begin(), members.end(), disposable) != members.end();
    });
}

}  // namespace Kestrel
