#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/di/Container.h"

namespace Kestrel::Di {

// The container as services see it: inject std::shared_ptr<Di::Instantiator> (every container
// offers one for itself) to build objects, instantiate templates or resolve later. It holds the
// container weakly, so a service that keeps it makes no cycle; used after the container is torn
// down it throws.
class Instantiator {
public:
    explicit Instantiator(std::weak_ptr<Di::Container> container) : container_(std::move(container)) {}

    Di::Container& Container() const;

    template <class T, class... Args>
    std::shared_ptr<T> Instantiate(Args&&... args) const {
        return Container().template Instantiate<T>(std::forward<Args>(args)...);
    }
    ObjectPtr InstantiatePrefab(const ObjectPtr& prefab, const ObjectPtr& parent = nullptr,
                                const std::function<void(const ObjectPtr&)>& place = nullptr) const {
        return Container().InstantiatePrefab(prefab, parent, place);
    }
    template <class T, class... Args>
    std::shared_ptr<T> InstantiatePrefabForComponent(const ObjectPtr& prefab, const ObjectPtr& parent,
                                                     Args&&... args) const {
        return Container().template InstantiatePrefabForComponent<T>(prefab, parent,
                                                                     std::forward<Args>(args)...);
    }
    template <class T, class... Args>
    std::shared_ptr<T> InstantiateComponentOnNewGameObject(const std::string& name, const ObjectPtr& parent,
                                                           Args&&... args) const {
        return Container().template InstantiateComponentOnNewGameObject<T>(name, parent,
                                                                           std::forward<Args>(args)...);
    }
    void Inject(const ObjectPtr& root) const { Container().Inject(root); }
    template <class T>
    std::shared_ptr<T> Resolve(const BindingId& id = {}) const {
        return Container().template Resolve<T>(id);
    }

private:
    std::weak_ptr<Di::Container> container_;
};

}  // namespace Kestrel::Di
