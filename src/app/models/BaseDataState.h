#pragma once

#include <string>

#include "core/assets/DataAsset.h"

namespace Cobbleton::App {

// An editor data asset with an identity of its own: `uid` is a random GUID in its 36-character
// hyphenated lower-case form, drawn again whenever the asset is reset.
class BaseDataState : public Kestrel::DataAsset {
public:
    std::string uid;

    void Reset();
    void ReadJson(const Kestrel::Json::Reader& reader) override;
};

}  // namespace Cobbleton::App
