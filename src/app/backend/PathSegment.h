#pragma once

#include <string>
#include <string_view>

namespace Kestrel::Backend {

// `address`, "/" and `segment` percent-encoded as one path segment: ids from the server or a
// caller ("a/b", "x?y", "..") can neither leave the address's path nor change its query. "." and
// ".." are encoded too, since they would otherwise walk the path.
std::string AppendPathSegment(std::string address, std::string_view segment);

}  // namespace Kestrel::Backend
