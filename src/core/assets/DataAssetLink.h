#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kestrel {

class DataAsset;

// A field of a data file that names another data asset by its id (a model link). Read as the id and
// the field's path; bound to its target once everything it may point at has loaded. A link is shared
// by every copy of the field that holds it, so binding it once serves them all.
class DataAssetLink {
public:
    DataAssetLink(std::string id, std::string field) : id_(std::move(id)), field_(std::move(field)) {}
    virtual ~DataAssetLink() = default;

    const std::string& Id() const { return id_; }
    // The JSON pointer of the field in its file ("/levels/0/price/1/item").
    const std::string& Field() const { return field_; }
    // Takes the target when it is of the kind the link wants; false leaves the link as it was.
    virtual bool Bind(const std::shared_ptr<DataAsset>& target) = 0;
    // The short class name the link wants, for messages.
    virtual std::string ExpectedType() const = 0;

    // While a collector lives, links read on this thread are added to its list (the asset being
    // read). Collectors nest; without one a link stays unbound.
    class Collector {
    public:
        explicit Collector(std::vector<std::shared_ptr<DataAssetLink>>& into);
        ~Collector();
        Collector(const Collector&) = delete;
        Collector& operator=(const Collector&) = delete;

    private:
        std::vector<std::shared_ptr<DataAssetLink>>* previous_;
    };
    static void Collect(std::shared_ptr<DataAssetLink> link);

private:
    std::string id_;
    std::string field_;
};

}  // namespace Kestrel
