/*
 * Stores the user id and announces it.
 */
#include "app/backend/UserIdProvider.h"

namespace Kestrel::Backend {

void UserIdProvider::SetUserId(std::string id) {
    userId_ = std::move(id);
    // Raised after the assignment, so a listener that calls UserId() gets the new id.
    onUserIdUpdated_.Raise();
}

}  // namespace Kestrel::Backend
