#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Fx {

// Where on a unit or object an effect is attached.
enum class PointType {
    Head = 0,
    BodyCenter = 1,
    LeftArm = 2,
    RightArm = 3,
    Weapon = 4,
    Point1 = 5,
    Point2 = 6,
    Point3 = 7,
    Root = 8,
};

}  // namespace Cobbleton::Fx

template <>
struct Kestrel::Engine::EnumNames<Cobbleton::Fx::PointType> {
    static constexpr std::array<std::pair<Cobbleton::Fx::PointType, std::string_view>, 9> values{{
        {Cobbleton::Fx::PointType::Head, "Head"},
        {Cobbleton::Fx::PointType::BodyCenter, "BodyCenter"},
        {Cobbleton::Fx::PointType::LeftArm, "LeftArm"},
        {Cobbleton::Fx::PointType::RightArm, "RightArm"},
        {Cobbleton::Fx::PointType::Weapon, "Weapon"},
        {Cobbleton::Fx::PointType::Point1, "Point1"},
        {Cobbleton::Fx::PointType::Point2, "Point2"},
        {Cobbleton::Fx::PointType::Point3, "Point3"},
        {Cobbleton::Fx::PointType::Root, "Root"},
    }};
};
