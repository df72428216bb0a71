#pragma once

#include <string>

#include "platform/di/MemoryPool.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Ref.h"
#include "platform/engine/scenes/Fields.h"

namespace Kestrel::Engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Kestrel::Engine

namespace Cobbleton::Ui {

// One icon of the map window; its visual is made from the icon's template at each spawn.
class MapIconView final : public Kestrel::Engine::Component {
public:
    struct MapIconData {
        std::string Id;
        Kestrel::Engine::Ref<Kestrel::Engine::GameObject> Template;
        // The map's scale when the icon was spawned.
        float IntialScale = 1;
    };

    class Pool final : public Kestrel::Di::ObjectMemoryPool<MapIconView, Kestrel::Engine::Transform*,
                                                            Kestrel::Engine::Vector3, MapIconData> {
    protected:
        void Reinitialize(const std::shared_ptr<MapIconView>& item, Kestrel::Engine::Transform* parent,
                          Kestrel::Engine::Vector3 localPosition, MapIconData data) override;
        void OnDespawned(const std::shared_ptr<MapIconView>& item) override;
    };

    static void DeclareFields(Kestrel::Engine::FieldList<MapIconView>& fields);

    void OnSpawned(Kestrel::Engine::Transform* parent, Kestrel::Engine::Vector3 localPosition, MapIconData iconData);
    void SetView();
    // Keeps the icon's size on screen while the map scales by `scale`.
    void SetScale(float scale);
    void OnDespawned();

    const MapIconData& Data() const { return data; }
    Kestrel::Engine::RectTransform* Rect() const;
    Kestrel::Engine::GameObject* Visual() const { return visual.Get(); }

    Kestrel::Engine::Ref<Kestrel::Engine::Transform> placeholder;

private:
    MapIconData data;
    Kestrel::Engine::Ref<Kestrel::Engine::GameObject> visual;
    Kestrel::Engine::Vector2 originalSize;
};

}  // namespace Cobbleton::Ui
