#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "world/records/ConditionState.h"

namespace Cobbleton::World {

// How many inhabitants of one model: a requirement, or the count reached.
struct InhabitantCount {
    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);

    std::string modelId;
    int count = 0;
};

// Saved state of a rescue condition: the counts reached.
class RescueConditionState : public ConditionState {
public:
    static constexpr std::string_view TypeName = "rescue";

    RescueConditionState();
    explicit RescueConditionState(std::vector<InhabitantCount> reached);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<InhabitantCount> counters;
};

}  // namespace Cobbleton::World
