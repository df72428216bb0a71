/*
 * Turns a 64-bit byte count into a single JSON string through MathUtil, passing 1 for the
 * decimals; the way back always throws, in step with CanRead returning false.
 */
#include "core/addressables/BytesToNotationConverter.h"

#include "core/MathUtil.h"
#include "platform/base/Exceptions.h"
#include "platform/json/Writer.h"

namespace Kestrel::AddressableAssets::Logging {

void BytesToNotationConverter::WriteJson(Json::Writer& writer, const std::int64_t& value) const {
    writer.String(MathUtil::ByteSizeToNotationWithSuffix(value, 1));
}

void BytesToNotationConverter::ReadJson(const Json::Reader& /*reader*/, std::int64_t& /*value*/) const {
    throw NotImplementedException("BytesToNotationConverter cannot read");
}

}  // namespace Kestrel::AddressableAssets::Logging
