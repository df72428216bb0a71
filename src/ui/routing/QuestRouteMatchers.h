#pragma once

namespace Cobbleton::Ui {

// Matcher kinds that quest addresses name (their matching comes with the routers): the carriage or
// factory producing a resource, and the upgrade target of a carriage's window.
class GetResourceMatcher final {};
class UpgradeCarriageMatcher final {};

}  // namespace Cobbleton::Ui
