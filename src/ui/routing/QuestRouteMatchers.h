#pragma once

#include <memory>
#include <string>

#include "ui/routing/IRouterManager.h"

namespace Kestrel::Ecs {
class Filter;
class World;
}  // namespace Kestrel::Ecs
namespace Cobbleton::Ecs {
class ICobbleWorld;
}

namespace Cobbleton::Ui {

// The carriage whose factory produces the resource: the target stands for a carriage whose
// template's first level makes an item of id `resourceId` (case counts). Any missing link: false.
class GetResourceMatcher final : public IMatcher {
public:
    GetResourceMatcher(std::shared_ptr<Ecs::ICobbleWorld> world, std::string resourceId);
    bool IsMatch(const IMatchTarget& target) const override;

private:
    std::shared_ptr<Ecs::ICobbleWorld> world_;
    std::string resourceId_;
};

// The "Upgrade" router while an open carriage window shows the carriage of model `carriageId`
// (names and ids ignoring case).
class UpgradeCarriageMatcher final : public IMatcher {
public:
    UpgradeCarriageMatcher(std::shared_ptr<Ecs::ICobbleWorld> world, std::string carriageId);
    bool IsMatch(const IMatchTarget& target) const override;

private:
    std::shared_ptr<Ecs::ICobbleWorld> world_;
    std::string carriageId_;
    Kestrel::Ecs::Filter* openWindows_ = nullptr;
};

}  // namespace Cobbleton::Ui
