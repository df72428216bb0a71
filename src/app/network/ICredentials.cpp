/*
 * Overwrites the current credentials wherever they occur in a text, asking for their values afresh
 * on each call.
 */
#include "app/network/ICredentials.h"

namespace Kestrel::NetworkClient {

bool CredentialMask::Apply(std::string& text, const ICredentials* credentials) {
    if (credentials == nullptr || text.empty()) {
        return false;
    }
    std::vector<std::string> values;
    credentials->Collect(values);
    bool masked = false;
    for (const auto& value : values) {
        if (value.size() < MinimumLength) {
            continue;
        }
        for (std::size_t at = text.find(value); at != std::string::npos; at = text.find(value, at)) {
            text.replace(at, value.size(), Mask);
            // Continues behind the inserted mask: after a hit at 5 the search resumes at 8.
            at += Mask.size();
            masked = true;
        }
    }
    return masked;
}

}  // namespace Kestrel::NetworkClient
