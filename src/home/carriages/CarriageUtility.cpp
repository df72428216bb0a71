#include "home/carriages/CarriageUtility.h"

#include <chrono>

namespace Cobbleton::Home {

float CarriageUtility::CalculateRepairTimeInSeconds(float constructionTime, Kestrel::Json::UtcDateTime start) const {
    const auto now = Kestrel::Json::ToUtcDateTime(std::chrono::system_clock::now());
    const float elapsed = std::chrono::duration<float>(now - start).count();
    return constructionTime - elapsed;
}

}  // namespace Cobbleton::Home
