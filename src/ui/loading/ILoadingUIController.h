#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/addressables/IDownloadReport.h"
#include "platform/async/Task.h"
#include "platform/base/IDisposable.h"

namespace Cobbleton::Ui {

class ILoadingSegment;

// A range of the loading bar that a loading step reports into, 0..1 of its own range.
class ILoadingProgress : public std::enable_shared_from_this<ILoadingProgress> {
public:
    class SequentialSegment;
    class ParallelSegment;
    class FromToLoadingProgress;

    virtual ~ILoadingProgress() = default;

    // Announces a loading step: the root only makes its bar visible, everything else forwards.
    virtual void UpdateText(const std::string& message) = 0;
    virtual void SetProgress(float progress01) = 0;
    // Ends when the bar's animation ends.
    virtual Kestrel::Task<> AnimateProgress(float progress01) = 0;

    // The same for every implementer: consecutive slices of this range, sized by the weights.
    std::shared_ptr<ILoadingSegment> SplitSequential(std::vector<int> weights);
    // Children that all span this range; the range shows their mean.
    std::shared_ptr<ILoadingSegment> SplitParallel(std::vector<int> weights);

    // This object as a split's parent: shared when it is owned by a shared pointer, else borrowed.
    // (Defined here, so that the interface's users need not link the loading screen.)
    virtual std::shared_ptr<ILoadingProgress> SelfAsParent() {
        if (auto owned = weak_from_this().lock()) {
            return owned;
        }
        return std::shared_ptr<ILoadingProgress>(std::shared_ptr<ILoadingProgress>(), this);
    }
};

// The children of a split.
class ILoadingSegment {
public:
    virtual ~ILoadingSegment() = default;
    // Out of range throws std::out_of_range.
    virtual std::shared_ptr<ILoadingProgress> GetSegment(int index) = 0;
};

using ILoadingSegments = ILoadingSegment;

// The loading screen: up while any guard it handed out is held; the root of every progress tree,
// and where the content system reports the downloads it starts.
class ILoadingUIController : public ILoadingProgress, public Kestrel::AddressableAssets::IDownloadReport {
public:
    virtual std::shared_ptr<Kestrel::IDisposable> ShowLoadingScreen() = 0;
    // Gives the loading bar to the load in progress (reset to 0); nothing without a guard.
    virtual void ShowLoadingBar() = 0;
    // Hands the bar back to downloads, or hides it when none is queued.
    virtual void HideLoadingBar() = 0;
    // Animates the bar to the settings' animatedProgress.
    virtual Kestrel::Task<> AnimateFakeProgress() = 0;
    // A fresh three-slice split: the fake animation's range, the scene load, the state restore.
    virtual std::shared_ptr<ILoadingSegments> GetLoadingSegments() = 0;
};

}  // namespace Cobbleton::Ui
