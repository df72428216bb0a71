#pragma once

#include <string>
#include <string_view>

#include "app/network/IJsonConverter.h"

namespace Kestrel::Backend {

// The JSON adapter of the backend clients: the JSON layer's default settings both ways (compact,
// null members written). A missing payload is the text "null"; an empty or blank answer reads as
// the default of the type asked for.
class LibraryJsonConverter final : public NetworkClient::IJsonConverter {
public:
    std::string Serialize(const NetworkClient::Payload& target) override;
    void DeserializeCore(std::string_view text, const NetworkClient::JsonReadTarget& target) override;
};

}  // namespace Kestrel::Backend
