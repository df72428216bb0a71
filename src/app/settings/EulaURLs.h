#pragma once

#include <string>

#include "app/models/BaseSettings.h"

namespace Cobbleton::App {

// The two links of the user agreement, opened in the system browser. In the pack:
// {"type": "EulaURLs", "termsOfUse": "https://...", "privacyPolicy": "https://..."}.
class EulaURLs final : public BaseSettings {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::string termsOfUse;
    std::string privacyPolicy;
};

}  // namespace Cobbleton::App
