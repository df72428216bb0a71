#pragma once

#include <optional>
#include <string>

#include "platform/base/Event.h"

namespace Kestrel::Backend {

// The backend user id of this installation, published once per run when the session starts.
class IUserIdProvider {
public:
    virtual ~IUserIdProvider() = default;
    // None until SetUserId.
    virtual const std::optional<std::string>& UserId() const = 0;
    // Stores the id, then raises OnUserIdUpdated.
    virtual void SetUserId(std::string id) = 0;
    virtual Event<>& OnUserIdUpdated() = 0;
};

}  // namespace Kestrel::Backend
