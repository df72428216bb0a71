#pragma once

#include <vector>

#include "core/assets/DataAsset.h"
#include "platform/engine/scenes/AssetReference.h"

namespace Cobbleton::App {

// The shader-variant collections to warm up at start-up, in warm-up order.
class ShaderPreloadingSettings final : public Kestrel::DataAsset {
public:
    void ReadJson(const Kestrel::Json::Reader& reader) override;

    std::vector<Kestrel::Engine::AssetReference> collections;
};

}  // namespace Cobbleton::App
