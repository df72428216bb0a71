#pragma once

#include <memory>
#include <utility>

#include "core/CompositeDisposable.h"

namespace Kestrel {

class DisposableExtensions {
public:
    // Adds `disposable` to `composite` and returns the composite (not the disposable), so that
    // several holds chain into one.
    template <class D>
    static CompositeDisposable& AddTo(std::shared_ptr<D> disposable, CompositeDisposable& composite) {
        composite.Add(std::move(disposable));
        return composite;
    }
    template <class D>
    static std::shared_ptr<CompositeDisposable> AddTo(std::shared_ptr<D> disposable,
                                                      std::shared_ptr<CompositeDisposable> composite) {
        composite->Add(std::move(disposable));
        return composite;
    }
};

}  // namespace Kestrel
