#pragma once

#include <optional>
#include <string>
#include <vector>

#include "world/records/ConditionState.h"

namespace Cobbleton::Buildings {

// Saved state of a build-object condition: the model ids built since it was created, each once.
// An object restored as already repaired reports no id: it is kept (and saved) as null.
class BuildObjectConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "buildObject";

    using Id = std::optional<std::string>;

    BuildObjectConditionState();
    explicit BuildObjectConditionState(std::vector<Id> built);

    // Adds the id unless it is there already.
    void Add(Id id);
    bool Contains(const std::string& id) const;

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Id> built;
};

}  // namespace Cobbleton::Buildings
