/*
 * Mirrors a window's open or closed state onto an ECS entity as one of two flag components.
 * SetActive applies the state when the entity is usable and otherwise stores it; Initialize then
 * links the component to its window and applies the stored state.
 */
#pragma once

#include <optional>

#include "platform/ecs/World.h"
#include "platform/engine/entities/ComponentProvider.h"
#include "platform/engine/objects/Ref.h"
#include "ui/IWindowAddition.h"
#include "ui/WindowFlags.h"

namespace Kestrel::Ui {

// The entity component that names the window it mirrors.
template <class TWindow>
struct IEcsWindowComponent {
    Engine::Ref<TWindow> Window;
};

// A window that wants the ECS world.
class IWorldWindow {
public:
    virtual ~IWorldWindow() = default;
    virtual void InjectWorld(Ecs::World& world) = 0;
};

// Gives a window's object an entity with TComponent, and keeps WindowOpenedFlag or WindowClosedFlag
// on it as the window opens, is suspended, resumes and closes.
template <class TWindow, class TComponent>
class WindowProvider : public Ecs::ComponentProvider<TComponent>, public IWindowAddition {
    // Initialize assigns the Window field of TComponent, which this base supplies.
    static_assert(std::is_base_of_v<IEcsWindowComponent<TWindow>, TComponent>,
                  "the component names its window");

public:
    void SetActive(bool isActive) override {
        const Ecs::Entity& entity = this->GetEntity();
        Ecs::World* world = this->GetWorld();
        if (this->IsInitialized() && !entity.IsNull() && world != nullptr && !world->IsDisposed() &&
            world->IsAlive(entity)) {
            ToggleWindowVisibility(isActive);
        } else {
            // Only the latest state is kept: opened and then closed before initialisation leaves
            // just the closed flag.
            precachedIsActive = isActive;
        }
    }

protected:
    void Initialize() override {
        TWindow* window = this->GetGameObject().template GetComponent<TWindow>();
        this->GetComponent().Window = window;
        // Windows that do not implement IWorldWindow are left alone. The world is handed over
        // before any stored state becomes a flag.
        if (auto* worldWindow = dynamic_cast<IWorldWindow*>(window)) {
            if (Ecs::World* world = Ecs::World::Default()) {
                worldWindow->InjectWorld(*world);
            }
        }
        if (precachedIsActive) {
            ToggleWindowVisibility(*precachedIsActive);
            precachedIsActive.reset();
        }
    }

private:
    void ToggleWindowVisibility(bool isActive) {
        Ecs::World& world = *this->GetWorld();
        const Ecs::Entity& entity = this->GetEntity();
        // The opposite flag is removed before the new one is set, so the entity does not carry
        // both, and repeating a state changes nothing.
        if (isActive) {
            world.template GetStash<WindowClosedFlag>().Remove(entity);
            world.template GetStash<WindowOpenedFlag>().Set(entity, {});
        } else {
            world.template GetStash<WindowOpenedFlag>().Remove(entity);
            world.template GetStash<WindowClosedFlag>().Set(entity, {});
        }
    }

    std::optional<bool> precachedIsActive;
};

}  // namespace Kestrel::Ui
