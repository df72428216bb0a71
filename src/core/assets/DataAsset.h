#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/assets/DataAssetLink.h"
#include "platform/json/JsonFwd.h"

namespace Kestrel {

// An editor data asset (a data model, a settings asset): a JSON file of the content pack whose member
// "type" names its class. Its name is the file's name without ".json". Read-only once loaded.
class DataAsset {
public:
    virtual ~DataAsset() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The file it was read from ("models/Items/Wood.json"), for messages; empty for one made in code.
    const std::string& Source() const { return source_; }
    void SetSource(std::string source) { source_ = std::move(source); }
    // The links to other data assets its fields hold, in reading order (bound by the models
    // repository once the label has loaded).
    const std::vector<std::shared_ptr<DataAssetLink>>& Links() const { return links_; }
    std::vector<std::shared_ptr<DataAssetLink>>& Links() { return links_; }

    // Fills the fields from the file; members the file leaves out keep their defaults.
    virtual void ReadJson(const Json::Reader& reader);
    // Called once every link of the label is bound: a check that needs the linked assets throws here,
    // which fails the label.
    virtual void OnLinksBound() {}

private:
    std::string name_;
    std::string source_;
    std::vector<std::shared_ptr<DataAssetLink>> links_;
};

// A class's name without its namespaces ("LoadingScreenSettings"), from the run-time type.
std::string ShortTypeName(const std::type_info& type);

}  // namespace Kestrel
