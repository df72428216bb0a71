#pragma once

#include <string>
#include <string_view>

#include "platform/json/JsonFwd.h"

namespace Cobbleton::World {

// The base of every placed object's saved record, found again by its unique id. Its "type" names
// the record class, which the world-object-state converter attached at start-up creates when
// reading. (A class of the stages subsystem, kept here with the record bases it shares.)
class WorldObjectState {
public:
    using JsonConverterBase = WorldObjectState;

    explicit WorldObjectState(std::string objectType) : type(std::move(objectType)) {}
    WorldObjectState(std::string objectType, std::string objectModelId, std::string objectUniqueId)
        : type(std::move(objectType)),
          modelId(std::move(objectModelId)),
          uniqueId(std::move(objectUniqueId)) {}
    virtual ~WorldObjectState() = default;

    virtual void WriteJson(Kestrel::Json::Writer& writer) const;
    virtual void ReadJson(const Kestrel::Json::Reader& reader);

    std::string type;
    std::string modelId;
    std::string uniqueId;
};

}  // namespace Cobbleton::World
