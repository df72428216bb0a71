#pragma once

#include <utility>

#include "platform/ecs/World.h"
#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Ecs {

// An entity provider that puts one component, edited on the scene object, on the object's entity.
// Its editor fields are the component's own (T's DeclareFields), so a scene file writes
//     {"type": "UniqueIdProvider", "fields": {"id": "gate-1"}}
// for `class UniqueIdProvider : public ComponentProvider<UniqueId> {}`.
template <class T>
class ComponentProvider : public EntityProvider {
public:
    // The component as edited (what goes on the entity at initialisation).
    T& GetData() { return data_; }
    const T& GetData() const { return data_; }
    // The component on the entity once initialised; the edited data before, or after the entity
    // has lost it.
    T& GetComponent() {
        if (World* world = GetWorld()) {
            auto& stash = world->template GetStash<T>();
            if (stash.Has(GetEntity())) {
                return stash.Get(GetEntity());
            }
        }
        return data_;
    }

    template <class Self>
    static void DeclareFields(Engine::FieldList<Self>& fields) {
        if constexpr (Engine::HasDeclaredFields<T>) {
            Engine::FieldTable table;
            Engine::FieldList<T> list(table);
            T::DeclareFields(list);
            for (const auto& entry : table.Entries()) {
                std::function<void(const Self&, Self&, const Engine::CopyMap&)> copy;
                if (entry.copy) {
                    copy = [copy = entry.copy](const Self& from, Self& to, const Engine::CopyMap& map) {
                        copy(&static_cast<const ComponentProvider&>(from).data_,
                             &static_cast<ComponentProvider&>(to).data_, map);
                    };
                }
                fields.Add(
                    entry.name,
                    [read = entry.read](Self& provider, const Engine::FieldValue& value) {
                        read(&static_cast<ComponentProvider&>(provider).data_, value);
                    },
                    std::move(copy));
            }
        }
    }

private:
    void AddComponentTo(World& world, const Entity& entity) override {
        world.GetStash<T>().Set(entity, data_);
    }
    void RemoveComponentFrom(World& world, const Entity& entity) override {
        world.GetStash<T>().Remove(entity);
    }

    T data_{};
};

}  // namespace Kestrel::Ecs
