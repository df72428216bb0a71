/*
 * Reads the pickup settings from JSON and turns a layer mask into a layer index. A mask without a
 * usable bit stops the read with an error, so LayerOf can count on a positive value.
 */
#include "items/pickups/PickupSystemSettings.h"

#include <optional>

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/RecordJson.h"
#include "platform/json/Reader.h"

namespace Cobbleton::Items {

namespace {

using Kestrel::Engine::ReadReference;

void ReadMask(const Kestrel::Json::Reader& reader, const char* name, int& mask) {
    reader(name, mask);
    // Checked as a signed int, so a mask with bit 31 set is negative and is refused along with
    // zero.
    if (mask <= 0) {
        throw Kestrel::InvalidOperationException(std::string("PickupSystemSettings: ") + name +
                                                 " names no physics layer");
    }
}

}  // namespace

int PickupSystemSettings::LayerOf(int mask) {
    int layer = 0;
    auto value = static_cast<unsigned>(mask);
    // Counts the shifts that bring the value down to 1: mask 256 takes eight and gives layer 8,
    // mask 1 takes none and gives layer 0.
    while (value > 1u) {
        value >>= 1u;
        ++layer;
    }
    return layer;
}

void PickupSystemSettings::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("collectPickupTime", collectPickupTime);
    reader("spawnPickupTime", spawnPickupTime);
    reader("pickupLifetime", pickupLifetime);
    ReadMask(reader, "resourcePickupLayerMask", resourcePickupLayerMask);
    ReadMask(reader, "equipmentPickupLayerMask", equipmentPickupLayerMask);
    ReadMask(reader, "defaultPickupLayerMask", defaultPickupLayerMask);
    reader("groupDivider", groupDivider);
    reader("groupDelay", groupDelay);
    reader("collectPoint", collectPoint);
    ReadReference(reader, "collectResourceVFX", collectResourceVFX);
    ReadReference(reader, "collectEquipmentVFX", collectEquipmentVFX);
    ReadReference(reader, "collectToolVFX", collectToolVFX);
    reader("positionCreationTryCount", positionCreationTryCount);
    reader("pickupMinDistance", pickupMinDistance);
}

}  // namespace Cobbleton::Items
