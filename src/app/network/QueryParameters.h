#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Kestrel::NetworkClient {

// Extra query values of a request, in order: key and value as text (written escaped).
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

}  // namespace Kestrel::NetworkClient
