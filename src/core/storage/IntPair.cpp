/*
 * Each component is written and read under its own member name, unscaled, so a pair holding 1500
 * and -250 is stored as x 1500 and y -250.
 */
#include "core/storage/IntPair.h"

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Kestrel {

void IntPair::WriteJson(Json::Writer& writer) const {
    writer("x", x);
    writer("y", y);
}

void IntPair::ReadJson(const Json::Reader& reader) {
    reader("x", x);
    reader("y", y);
}

void IntTriplet::WriteJson(Json::Writer& writer) const {
    writer("x", x);
    writer("y", y);
    writer("z", z);
}

void IntTriplet::ReadJson(const Json::Reader& reader) {
    reader("x", x);
    reader("y", y);
    reader("z", z);
}

}  // namespace Kestrel
