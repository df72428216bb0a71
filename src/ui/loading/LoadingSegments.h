#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/loading/ILoadingUIController.h"

namespace Cobbleton::Ui {

// One slice of its owner's range: `from`..`to`, fractions of the owner. The owner holds it; a
// slice handed out (and any split of it) keeps the owner alive.
class ILoadingProgress::FromToLoadingProgress final : public ILoadingProgress {
public:
    FromToLoadingProgress(ILoadingProgress& segment, float from, float to);

    void UpdateText(const std::string& message) override;
    // Clamped to 0..1, then mapped into the slice.
    void SetProgress(float progress01) override;
    Kestrel::Task<> AnimateProgress(float progress01) override;
    // This slice, sharing its owner's lifetime: a split of it keeps the owner alive.
    std::shared_ptr<ILoadingProgress> SelfAsParent() override;

    float From() const { return from; }
    float To() const { return to; }
    float Progress01() const { return progress01; }

private:
    ILoadingProgress* segment;
    float from;
    float to;
    float progress01 = 0;
};

// Consecutive slices of the parent's range; its own values pass to the parent unchanged.
class ILoadingProgress::SequentialSegment final : public ILoadingProgress, public ILoadingSegment {
public:
    SequentialSegment(std::shared_ptr<ILoadingProgress> parentSegment, const std::vector<int>& weights);

    void UpdateText(const std::string& message) override;
    void SetProgress(float progress01) override;
    Kestrel::Task<> AnimateProgress(float progress01) override;
    std::shared_ptr<ILoadingProgress> GetSegment(int index) override;

    const FromToLoadingProgress& Slice(int index) const { return *segments.at(static_cast<std::size_t>(index)); }

private:
    std::shared_ptr<ILoadingProgress> parentSegment;
    std::vector<std::unique_ptr<FromToLoadingProgress>> segments;
};

// Children side by side over the whole range; the parent sees the plain mean of their progress.
class ILoadingProgress::ParallelSegment final : public ILoadingProgress, public ILoadingSegment {
public:
    ParallelSegment(std::shared_ptr<ILoadingProgress> parentSegment, const std::vector<int>& weights);

    void UpdateText(const std::string& message) override;
    void SetProgress(float progress01) override;
    Kestrel::Task<> AnimateProgress(float progress01) override;
    std::shared_ptr<ILoadingProgress> GetSegment(int index) override;

    float Mean() const;

private:
    std::shared_ptr<ILoadingProgress> parentSegment;
    std::vector<std::unique_ptr<FromToLoadingProgress>> segments;
};

}  // namespace Cobbleton::Ui
