/*
 * Holds the user id and an event raised on each SetUserId call, even when the id is unchanged.
 */
#pragma once

#include <optional>
#include <string>

#include "app/backend/IUserIdProvider.h"

namespace Kestrel::Backend {

class UserIdProvider final : public IUserIdProvider {
public:
    const std::optional<std::string>& UserId() const override { return userId_; }
    void SetUserId(std::string id) override;
    Event<>& OnUserIdUpdated() override { return onUserIdUpdated_; }

private:
    // Empty until the first SetUserId; no method empties it again.
    std::optional<std::string> userId_;
    Event<> onUserIdUpdated_;
};

}  // namespace Kestrel::Backend
