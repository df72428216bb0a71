#pragma once

#include <string>

#include "home/records/CarriageState.h"

namespace Cobbleton::Home {

// Saved state of the reception carriage; workers are assigned anew at every load.
class ReceptionState : public CarriageState {
public:
    static constexpr std::string_view TypeName = "reception";

    ReceptionState();
    ReceptionState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Home
