/*
 * Joins one escaped segment to an address, adding the slash itself, so the address should not end
 * in one.
 */
#include "app/backend/PathSegment.h"

#include "platform/bytes/Uri.h"

namespace Kestrel::Backend {

std::string AppendPathSegment(std::string address, std::string_view segment) {
    address += '/';
    // Percent-encoding leaves dots alone, so they are written by hand: ".." becomes "%2E%2E".
    if (segment == "." || segment == "..") {
        for (std::size_t i = 0; i < segment.size(); ++i) {
            address += "%2E";
        }
        return address;
    }
    address += Uri::EscapeDataString(segment);
    return address;
}

}  // namespace Kestrel::Backend
