#pragma once

#include <string>

#include "platform/base/OrderedDictionary.h"
#include "world/records/ConditionState.h"

namespace Cobbleton::Combat {

// Saved state of a kill-enemy condition: kills counted per enemy model id.
class KillEnemyConditionState : public World::ConditionState {
public:
    static constexpr std::string_view TypeName = "killEnemy";

    KillEnemyConditionState();

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::OrderedDictionary<std::string, int> killed;
};

}  // namespace Cobbleton::Combat
