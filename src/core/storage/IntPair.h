#pragma once

#include <cstdint>

#include "platform/json/JsonFwd.h"

namespace Kestrel {

// The compact form of a two-component vector: thousandths, as whole numbers.
struct IntPair {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const IntPair&, const IntPair&) = default;
    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
};

// The compact form of a three-component vector.
struct IntTriplet {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    friend bool operator==(const IntTriplet&, const IntTriplet&) = default;
    void WriteJson(Json::Writer& writer) const;
    void ReadJson(const Json::Reader& reader);
};

}  // namespace Kestrel
