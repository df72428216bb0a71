#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrel::Engine {

// A shader-variant collection asset (<pack>/shaders/<key>.json): the shaders with the keyword sets
// to compile ahead of their first use. Nothing is compiled here: WarmUp completes at once and the
// collection counts as warmed from then on.
//     {"shaders": [{"shader": "Universal Render Pipeline/Lit", "variants": [[], ["_LOWQUALITY_ON"]]}]}
class ShaderVariantCollection {
public:
    static constexpr std::string_view AssetFolder = "shaders";
    static std::shared_ptr<ShaderVariantCollection> FromJson(std::string_view text, std::string_view source,
                                                             std::string_view name);

    struct ShaderVariants {
        std::string shader;
        // One keyword set per variant.
        std::vector<std::vector<std::string>> variants;
    };

    const std::string& Name() const { return name_; }
    const std::vector<ShaderVariants>& Shaders() const { return shaders_; }
    int ShaderCount() const { return static_cast<int>(shaders_.size()); }
    int VariantCount() const;
    bool IsWarmedUp() const { return warmedUp_; }
    void WarmUp() { warmedUp_ = true; }

private:
    std::string name_;
    std::vector<ShaderVariants> shaders_;
    bool warmedUp_ = false;
};

}  // namespace Kestrel::Engine
