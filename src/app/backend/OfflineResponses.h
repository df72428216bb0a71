#pragma once

#include <string>

namespace Cobbleton::Backend {

// The canned answers of the account calls in offline mode. They are built once, when first used,
// and their expiry instants (Unix seconds of the engine's UTC clock then) never change afterwards.
class OfflineResponses {
public:
    static const std::string& RegistrationJson();
    static const std::string& AuthorizationJson();
    static const std::string& RefreshTokenJson();

    // Forgets the built texts, so the next use builds them anew (tests, and process-wide state
    // that must not leak from one test to the next).
    static void Reset();
};

}  // namespace Cobbleton::Backend
