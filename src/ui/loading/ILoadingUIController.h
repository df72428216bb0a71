#pragma once

#include <memory>
#include <string>

#include "platform/base/IDisposable.h"

namespace Cobbleton::Ui {

// A line of loading progress.
class ILoadingProgress {
public:
    virtual ~ILoadingProgress() = default;
    virtual void SetProgress(float value) = 0;
};

// The loading progress split into segments.
class ILoadingSegments {
public:
    virtual ~ILoadingSegments() = default;
    virtual std::shared_ptr<ILoadingProgress> GetSegment(int index) = 0;
};

// The loading screen: shown while any guard it handed out is held; itself the progress line.
class ILoadingUIController : public ILoadingProgress {
public:
    virtual std::shared_ptr<Kestrel::IDisposable> ShowLoadingScreen() = 0;
    virtual void UpdateText(const std::string& text) = 0;
    virtual std::shared_ptr<ILoadingSegments> GetLoadingSegments() = 0;
};

}  // namespace Cobbleton::Ui
