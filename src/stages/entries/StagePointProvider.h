#pragma once

#include "platform/engine/entities/EntityProvider.h"
#include "platform/engine/scenes/Fields.h"
#include "stages/entries/StagePoint.h"

namespace Kestrel::Engine {

template <>
struct EnumNames<Cobbleton::Stages::EntryPoint> {
    using E = Cobbleton::Stages::EntryPoint;
    static constexpr std::array<std::pair<E, std::string_view>, 10> values{{
        {E::Default, "Default"},
        {E::Point1, "Point1"},
        {E::Point2, "Point2"},
        {E::Point3, "Point3"},
        {E::Point4, "Point4"},
        {E::Point5, "Point5"},
        {E::Point6, "Point6"},
        {E::Point7, "Point7"},
        {E::Point8, "Point8"},
        {E::Point9, "Point9"},
    }};
};

}  // namespace Kestrel::Engine

namespace Cobbleton::Stages {

// Scene side of StagePoint ({"type": "StagePointProvider", "fields": {"entry": "Point1"}}); a point
// left unset is the provider's own transform, as resetting it in the editor makes it.
class StagePointProvider final : public Kestrel::Ecs::EntityProvider {
public:
    static void DeclareFields(Kestrel::Engine::FieldList<StagePointProvider>& fields) {
        fields.Add("entry", &StagePointProvider::entry).Add("point", &StagePointProvider::point);
    }

    EntryPoint entry = EntryPoint::Default;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> point;

private:
    void AddComponentTo(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
    void RemoveComponentFrom(Kestrel::Ecs::World& world, const Kestrel::Ecs::Entity& entity) override;
};

}  // namespace Cobbleton::Stages
