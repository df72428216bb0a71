/*
 * Names the attach points and maps each value to the text used for it in field data and in log
 * messages. The enum and the names table must change together.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Fx {

// Where on a unit or object an effect is attached.
enum class PointType {
    // The range check in Records.cpp takes None as the lowest value and Root as the highest, so a
    // point added after Root would be rejected there.
    None = 0,
    Head = 1,
    BodyCenter = 2,
    LeftArm = 3,
    RightArm = 4,
    Weapon = 5,
    Point1 = 6,
    Point2 = 7,
    Point3 = 8,
    Root = 9,
};

}  // namespace Cobbleton::Fx

template <>
struct Kestrel::Engine::EnumNames<Cobbleton::Fx::PointType> {
    // The size is written out: with fewer rows than 10 the rest would be filled with None and an
    // empty name.
    static constexpr std::array<std::pair<Cobbleton::Fx::PointType, std::string_view>, 10> values{{
        {Cobbleton::Fx::PointType::None, "None"},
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
