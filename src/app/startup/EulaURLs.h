#pragma once

#include <string>

#include "core/assets/DataAsset.h"

namespace Cobbleton::App {

// The two links the user-agreement and settings screens open.
class EulaURLs final : public Kestrel::DataAsset {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::string privacyPolicy;
    std::string termsOfUse;
};

}  // namespace Cobbleton::App
