#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/di/Inject.h"

namespace Kestrel::Di {

template <class TValue, class... TParams>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual std::shared_ptr<TValue> Create(TParams... params) = 0;
};

// The factory a class names for itself (class LoadStageCommand::Factory : public
// Di::PlaceholderFactory<LoadStageCommand, StageEntry> {}), bound with
// c.BindFactory<LoadStageCommand::Factory>(). By default Create builds a new TValue with its
// Dependencies, the parameters filling the constructor parameters of their types; the binding can
// name another way (FromFactory, FromMethod, FromComponentInNewPrefab).
template <class TValue, class... TParams>
class PlaceholderFactory : public IFactory<TValue, TParams...> {
public:
    using ValueType = TValue;
    using Params = Types<TParams...>;
    using Creator = std::function<std::shared_ptr<TValue>(TParams...)>;

    std::shared_ptr<TValue> Create(TParams... params) override {
        if (!creator_) {
            throw InvalidOperationException("Di: this factory was not bound with BindFactory");
        }
        return creator_(std::forward<TParams>(params)...);
    }

    // Set by the container when it builds the factory.
    void SetCreator(Creator creator) { creator_ = std::move(creator); }

private:
    Creator creator_;
};

}  // namespace Kestrel::Di
