#pragma once

#include <string>

#include "ui/routing/IRouterManager.h"

namespace Cobbleton::Ui {

// Matches a router or page by its name, ignoring case.
class NameMatcher final : public IMatcher {
public:
    explicit NameMatcher(std::string name);
    bool IsMatch(const IMatchTarget& target) const override;

private:
    std::string name_;
};

}  // namespace Cobbleton::Ui
