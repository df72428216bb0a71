#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Cobbleton::Ui {

// One step of a show-me address: the matcher kind the step creates and the argument handed to it
// (a router or page name, a resource id, a carriage id).
struct MatchBuildData {
    std::type_index Type;
    std::string Id;

    friend bool operator==(const MatchBuildData&, const MatchBuildData&) = default;
};

class RouterDataBuilder;

// A show-me address. Equality compares the step array as one shared reference, not step by step.
struct RouterData {
    std::shared_ptr<const std::vector<MatchBuildData>> Location;
    bool IsRelative = false;
    bool IsPermanent = false;

    const std::vector<MatchBuildData>& Steps() const;

    // A builder starting at the root page `root`; no root gives a relative address.
    static RouterDataBuilder Builder(std::optional<std::string> root);

    friend bool operator==(const RouterData&, const RouterData&) = default;
};

class RouterDataBuilder {
public:
    explicit RouterDataBuilder(std::optional<std::string> root);

    template <class TMatcher>
    RouterDataBuilder& Add(std::string id) {
        return Add(std::type_index(typeid(TMatcher)), std::move(id));
    }
    RouterDataBuilder& Add(std::type_index type, std::string id);
    RouterDataBuilder& AsPermanent(bool isPermanent);
    RouterData Build() const;

private:
    std::vector<MatchBuildData> buildData_;
    bool isRelative_ = false;
    bool isPermanent_ = false;
};

// Root page, router and page names shared by code and editor data.
namespace RouterConstants {
inline constexpr const char* Home = "Home";
inline constexpr const char* Exploration = "Exploration";
inline constexpr const char* Build = "Build";
inline constexpr const char* Collect = "Collect";
inline constexpr const char* Upgrade = "Upgrade";
inline constexpr const char* Inventory = "Inventory";
inline constexpr const char* PlayerMenu = "PlayerMenu";
inline constexpr const char* Settings = "Settings";
}  // namespace RouterConstants

}  // namespace Cobbleton::Ui
