#pragma once

#include <string>
#include <typeinfo>

#include "platform/json/JsonFwd.h"

namespace Kestrel {

// An editor data asset (a data model, a settings asset): a JSON file of the content pack whose member
// "type" names its class. Its name is the file's name without ".json". Read-only once loaded.
class DataAsset {
public:
    virtual ~DataAsset() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Fills the fields from the file; members the file leaves out keep their defaults.
    virtual void ReadJson(const Json::Reader& reader);

private:
    std::string name_;
};

// A class's name without its namespaces ("LoadingScreenSettings"), from the run-time type.
std::string ShortTypeName(const std::type_info& type);

}  // namespace Kestrel
