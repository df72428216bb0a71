#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrel::Content {

class ResourceLocation;
using ResourceLocationPtr = std::shared_ptr<const ResourceLocation>;

// What a bundle location carries about its download: its size and content hash from the catalog.
struct BundleSizeData {
    std::string bundleName;
    std::int64_t size = 0;
    std::string hash;
    bool remote = false;
};

// Where one asset or bundle lives. Asset locations depend on the bundle locations they need
// (their own bundle first, then what it needs); bundle locations carry size data and depend on nothing.
// Locations are built once per catalog and shared, so identity tells two apart.
class ResourceLocation {
public:
    static constexpr std::string_view BundleType = "Bundle";

    ResourceLocation(std::string internalId, std::string primaryKey, std::string resourceType,
                     std::vector<ResourceLocationPtr> dependencies, std::optional<BundleSizeData> data,
                     std::string filePath = {})
        : internalId_(std::move(internalId)),
          primaryKey_(std::move(primaryKey)),
          resourceType_(std::move(resourceType)),
          dependencies_(std::move(dependencies)),
          data_(std::move(data)),
          filePath_(std::move(filePath)) {}

    // The text form: "<bundle>/<file>" for an asset, the bundle's folder or address for a bundle.
    const std::string& InternalId() const { return internalId_; }
    const std::string& ToString() const { return internalId_; }
    // The asset's key, or the bundle's name.
    const std::string& PrimaryKey() const { return primaryKey_; }
    // The catalog type of the asset, or "Bundle".
    const std::string& ResourceType() const { return resourceType_; }
    bool HasDependencies() const { return !dependencies_.empty(); }
    const std::vector<ResourceLocationPtr>& Dependencies() const { return dependencies_; }
    const std::optional<BundleSizeData>& Data() const { return data_; }
    // For an asset: its file inside its bundle, which is the first dependency.
    const std::string& FilePath() const { return filePath_; }

private:
    std::string internalId_;
    std::string primaryKey_;
    std::string resourceType_;
    std::vector<ResourceLocationPtr> dependencies_;
    std::optional<BundleSizeData> data_;
    std::string filePath_;
};

}  // namespace Kestrel::Content
