#pragma once

#include <string>
#include <vector>

#include "world/records/ConditionState.h"

namespace Cobbleton::Buildings {

// Saved state of a build-object condition: the model ids built since it was created, each once.
class BuildObjectConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "buildObject";

    BuildObjectConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<std::string> built;
};

}  // namespace Cobbleton::Buildings
