#pragma once

#include <string>

#include "platform/json/JsonFwd.h"

namespace Cobbleton::Items {

// Whether an owned equipment item is still marked new in the inventory and in the workshop.
struct EquipmentVisualState {
    bool isNew = false;
    bool isNewInWorkshop = false;

    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// Saved record of one equipment item the player owns.
class EquipmentState {
public:
    std::string id;
    std::string model;
    int level = 0;
    bool worn = false;
    EquipmentVisualState visual;

    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

// Saved record of one tool the player owns.
class ToolState {
public:
    std::string id;
    std::string model;
    int level = 0;
    bool worn = false;

    void WriteJson(Kestrel::Json::Writer& writer) const;
    void ReadJson(const Kestrel::Json::Reader& reader);
};

}  // namespace Cobbleton::Items
