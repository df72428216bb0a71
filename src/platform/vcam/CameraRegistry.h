#pragma once

#include <cstdint>
#include <vector>

namespace Kestrel::VCam {

class VirtualCamera;
class CameraBrain;
class PositionConstraint;

// The virtual cameras, brains and constraints of this thread, as the brains need to find them.
class CameraRegistry {
public:
    static CameraRegistry& Current();

    std::vector<VirtualCamera*> cameras;
    std::vector<CameraBrain*> brains;
    std::vector<PositionConstraint*> constraints;
    std::int64_t constraintsFrame = -1;

    std::uint64_t NextStamp() { return ++lastStamp_; }

    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }

private:
    std::uint64_t lastStamp_ = 0;
};

}  // namespace Kestrel::VCam
