#include "fx/PointedVFX.h"
#include "fx/VFXPoints.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Fx {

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
    }
    return nullptr;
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
