#pragma once

#include <unordered_map>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"
#include "ui/IWindowAddition.h"

namespace Kestrel::Engine {
class Canvas;
class ParticleSystemRenderer;
class SortingGroup;
}  // namespace Kestrel::Engine

namespace Kestrel::Ui {

class BaseWindow;

// Canvases, particles and sorting groups inside a window that sort with the window: each keeps its
// own order over the order the window's container gave it, and the object goes on and off with it.
class WindowAdditionComponent final : public Engine::Component, public IWindowAddition {
public:
    static void DeclareFields(Engine::FieldList<WindowAdditionComponent>& fields);

    WindowAdditionComponent() { DropAllMessages(); }

    void SetActive(bool isActive) override;

    std::vector<Engine::Ref<Engine::Canvas>> canvases;
    std::vector<Engine::Ref<Engine::ParticleSystemRenderer>> particles;
    std::vector<Engine::Ref<Engine::SortingGroup>> sortingGroups;

private:
    void Awake() override;
    void OnEnable() override;

    std::unordered_map<const void*, int> origins;
    Engine::Ref<BaseWindow> window;
    bool lookedUp = false;
};

}  // namespace Kestrel::Ui
