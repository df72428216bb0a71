/*
 * Resolves a PointType to the transform set for it, and lists the serialized fields of the two
 * record types. The overload with an object name and HasPoint first reject values outside the
 * enum, then rely on the plain GetPoint for the lookup. They differ in how they report a missing
 * point: one logs an error, the other just answers false.
 */
#include "fx/PointedVFX.h"
#include "fx/VFXPoints.h"
#include "platform/engine/scenes/Fields.h"

#include <string>

#include "platform/base/Exceptions.h"
#include "platform/engine/Debug.h"

namespace Cobbleton::Fx {

// Null can mean three things here: None was asked for, the point's reference is empty, or the
// value is no enumerator. Callers that must tell them apart use the overload with an object name.
Kestrel::Engine::Transform* VFXPoints::GetPoint(PointType type) const {
    switch (type) {
        case PointType::Head:
            return head.Get();
        case PointType::BodyCenter:
            return bodyCenter.Get();
        case PointType::LeftArm:
            return leftArm.Get();
        case PointType::RightArm:
            return rightArm.Get();
        case PointType::Weapon:
            return weapon.Get();
        case PointType::Point1:
            return point1.Get();
        case PointType::Point2:
            return point2.Get();
        case PointType::Point3:
            return point3.Get();
        case PointType::Root:
            return root.Get();
        case PointType::None:
            return nullptr;
    }
    return nullptr;
}

namespace {

void ThrowUnknown(PointType type) {
    throw Kestrel::ArgumentOutOfRangeException("type: " + std::to_string(static_cast<int>(type)));
}

// Works because the enum runs without gaps from None to Root: 9 passes, while -1 and 10 fail and
// end up in ThrowUnknown.
bool Listed(PointType type) { return type >= PointType::None && type <= PointType::Root; }

std::string_view NameOf(PointType type) {
    for (const auto& [value, name] : Kestrel::Engine::EnumNames<PointType>::values) {
        if (value == type) {
            return name;
        }
    }
    return "?";
}

}  // namespace

Kestrel::Engine::Transform* VFXPoints::GetPoint(PointType type, std::string_view objectName) const {
    if (!Listed(type)) {
        ThrowUnknown(type);
    }
    // None is a valid request for no point, so it gives null without an error in the log.
    if (type == PointType::None) {
        return nullptr;
    }
    Kestrel::Engine::Transform* point = GetPoint(type);
    // The error, in Russian, names the point and the object that lacks it. Null is still returned,
    // so the caller has to skip the effect itself.
    if (point == nullptr) {
        Kestrel::Engine::Debug::LogError("Не выставлена точка " + std::string(NameOf(type)) +
                                         " на объекте " + std::string(objectName) + ", которая используется в эффекте");
    }
    return point;
}

// Lets a caller test for a point without logging, though an unlisted value still throws.
bool VFXPoints::HasPoint(PointType type) const {
    if (!Listed(type)) {
        ThrowUnknown(type);
    }
    return type != PointType::None && GetPoint(type) != nullptr;
}

void VFXPoints::DeclareFields(Kestrel::Engine::FieldList<VFXPoints>& fields) {
    fields.Add("head", &VFXPoints::head)
        .Add("bodyCenter", &VFXPoints::bodyCenter)
        .Add("leftArm", &VFXPoints::leftArm)
        .Add("rightArm", &VFXPoints::rightArm)
        .Add("weapon", &VFXPoints::weapon)
        .Add("point1", &VFXPoints::point1)
        .Add("point2", &VFXPoints::point2)
        .Add("point3", &VFXPoints::point3)
        .Add("root", &VFXPoints::root);
}

void PointedVFX::DeclareFields(Kestrel::Engine::FieldList<PointedVFX>& fields) {
    fields.Add("id", &PointedVFX::id).Add("point", &PointedVFX::point).Add("vfx", &PointedVFX::vfx);
}

}  // namespace Cobbleton::Fx
