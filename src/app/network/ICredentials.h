#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kestrel::NetworkClient {

// The credentials a client sends right now (access token, refresh token, auth value). No text that
// leaves the client (log lines, warnings, failure messages) shows their values, wherever a server
// may have echoed them.
class ICredentials {
public:
    virtual ~ICredentials() = default;
    // Appends the current values; empty ones are skipped by the mask.
    virtual void Collect(std::vector<std::string>& values) const = 0;
};

// Replaces every occurrence of a current credential in texts.
class CredentialMask {
public:
    static constexpr std::string_view Mask = "***";
    // Shorter values are not credentials worth hiding, and masking them would garble every text.
    static constexpr std::size_t MinimumLength = 4;

    // Whether anything was masked.
    static bool Apply(std::string& text, const ICredentials* credentials);
};

}  // namespace Kestrel::NetworkClient
