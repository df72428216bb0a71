#pragma once

#include <string>

#include "platform/json/UtcDateTime.h"
#include "world/records/WorldObjectWithHandlerState.h"

namespace Cobbleton::Home {

// The saved record of a carriage in its slot; each carriage kind derives its own, named by type.
class CarriageState : public World::WorldObjectWithHandlerState {
public:
    explicit CarriageState(std::string carriageType);
    CarriageState(std::string carriageType, std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    int levelIndex = 0;
    int lineIndex = 0;
    int carriageIndex = 0;
    Kestrel::Json::UtcDateTime constructionStartTimeDate = Kestrel::Json::MinUtcDateTime;
    bool isBuilt = false;
    bool isLocked = false;
};

}  // namespace Cobbleton::Home
