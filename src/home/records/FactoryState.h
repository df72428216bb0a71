/*
 * Extends the carriage record with what a factory must remember between sessions: its items and
 * when production started.
 */
#pragma once

#include <string>

#include "home/records/CarriageState.h"
#include "platform/base/OrderedDictionary.h"
#include "platform/json/UtcDateTime.h"

namespace Cobbleton::Home {

// Saved state of the factory carriage.
class FactoryState : public CarriageState {
public:
    // Both constructors pass this name to the base record; changing it changes the type that new
    // records carry.
    static constexpr std::string_view TypeName = "factory";

    FactoryState();
    FactoryState(std::string modelId, std::string uniqueId);

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    Kestrel::OrderedDictionary<std::string, int> items;
    Kestrel::Json::UtcDateTime productionStartTimeDate = Kestrel::Json::MinUtcDateTime;
};

}  // namespace Cobbleton::Home
