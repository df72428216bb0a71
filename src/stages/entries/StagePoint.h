/*
 * Ties an entry point to the transform that marks its place in the scene; while that reference is
 * empty, the position is a default vector and the rotation is identity.
 */
#pragma once

#include "platform/engine/objects/Ref.h"
#include "platform/engine/objects/Transform.h"
#include "stages/records/StageEntry.h"

namespace Cobbleton::Stages {

// An arrival point of a stage scene.
struct StagePoint {
    EntryPoint entry = EntryPoint::Default;
    Kestrel::Engine::Ref<Kestrel::Engine::Transform> point;

    Kestrel::Engine::Vector3 Position() const {
        return point ? point->Position() : Kestrel::Engine::Vector3();
    }
    Kestrel::Engine::Quaternion Rotation() const {
        return point ? point->Rotation() : Kestrel::Engine::Quaternion::Identity();
    }
};

}  // namespace Cobbleton::Stages
