#pragma once

#include <string>

#include "home/records/CarriageState.h"

namespace Cobbleton::Home {

// Saved state of the workshop carriage; its first handler tells whether the master was rescued.
class WorkshopCarriageState : public CarriageState {
public:
    static constexpr std::string_view TypeName = "workshopCarriage";

    WorkshopCarriageState();
    WorkshopCarriageState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Home
