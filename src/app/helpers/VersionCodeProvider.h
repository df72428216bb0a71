#pragma once

#include <string>
#include <string_view>

#include "app/helpers/IVersionCodeProvider.h"

namespace Cobbleton::Helpers {

// The settings asset of the version code, "editor" until the build writes the real one.
class VersionCodeProvider final : public IVersionCodeProvider {
public:
    static constexpr std::string_view DefaultVersionCode = "editor";

    const std::string& VersionCode() const override { return versionCode; }
    void SetVersionCode(std::string code) { versionCode = std::move(code); }

    // The asset's JSON text ({"versionCode": "..."}); a member left out keeps the default.
    // Unreadable text is a Kestrel::Json::JsonException.
    static VersionCodeProvider FromJson(std::string_view text);

    std::string versionCode{DefaultVersionCode};
};

}  // namespace Cobbleton::Helpers
