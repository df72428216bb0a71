#pragma once

#include <string>

#include "app/models/BaseState.h"

namespace Cobbleton::Units {

// Saved record base of a unit: its data model's id and its level index.
class BaseUnitState : public App::BaseState {
public:
    std::string model;
    int level = 0;

    void WriteJson(Kestrel::Json::Writer& writer) const override;
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::Units
