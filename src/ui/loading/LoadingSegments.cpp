/*
 * Turns a loading step's own 0..1 progress into a position on the bar, through a tree of splits. A
 * slice clamps and remembers its value, then passes the mapped one to its split, which reports to
 * its parent, and so on up to the root. Slices point back at their split with a plain pointer,
 * while the split owns them and shares ownership of its parent. A slice handed out shares the
 * split's count, so holding it keeps the chain above it usable.
 */
#include "ui/loading/LoadingSegments.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace Cobbleton::Ui {

namespace {

float Clamp01(float value) {
    // NaN counts as 0: a slice never reports outside its range.
    if (!(value > 0)) {
        return 0;
    }
    return value < 1 ? value : 1;
}

float WeightSum(const std::vector<int>& weights) {
    // Summed as long long, so that large weights cannot overflow int before the conversion.
    return static_cast<float>(std::accumulate(weights.begin(), weights.end(), 0LL));
}

}  // namespace

std::shared_ptr<ILoadingSegment> ILoadingProgress::SplitSequential(std::vector<int> weights) {
    return std::make_shared<SequentialSegment>(SelfAsParent(), weights);
}

std::shared_ptr<ILoadingSegment> ILoadingProgress::SplitParallel(std::vector<int> weights) {
    return std::make_shared<ParallelSegment>(SelfAsParent(), weights);
}

ILoadingProgress::FromToLoadingProgress::FromToLoadingProgress(ILoadingProgress& segment, float from, float to)
    : segment(&segment), from(from), to(to) {}

std::shared_ptr<ILoadingProgress> ILoadingProgress::FromToLoadingProgress::SelfAsParent() {
    // Points at this slice but counts on the owner: the slice sits in a unique_ptr and has no
    // count of its own to share.
    return std::shared_ptr<ILoadingProgress>(segment->SelfAsParent(), this);
}

void ILoadingProgress::FromToLoadingProgress::UpdateText(const std::string& message) {
    segment->UpdateText(message);
}

void ILoadingProgress::FromToLoadingProgress::SetProgress(float value) {
    // Stored before the owner is told, because a parallel owner ignores the value passed and reads
    // this one through Mean().
    progress01 = Clamp01(value);
    // In a slice 0.75..1, a value of 0.5 becomes 0.75 + 0.5 * 0.25 = 0.875.
    segment->SetProgress(from + progress01 * (to - from));
}

Kestrel::Task<> ILoadingProgress::FromToLoadingProgress::AnimateProgress(float value) {
    // The target is recorded at once, so a sibling reporting during the animation already counts
    // it in full.
    progress01 = Clamp01(value);
    return segment->AnimateProgress(from + progress01 * (to - from));
}

namespace {

template <class Slices>
std::shared_ptr<ILoadingProgress> SliceAt(ILoadingProgress& owner, Slices& slices, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= slices.size()) {
        throw std::out_of_range("loading segment index out of range");
    }
    return std::shared_ptr<ILoadingProgress>(owner.SelfAsParent(), slices[static_cast<std::size_t>(index)].get());
}

}  // namespace

ILoadingProgress::SequentialSegment::SequentialSegment(std::shared_ptr<ILoadingProgress> parentSegment,
                                                       const std::vector<int>& weights)
    : parentSegment(std::move(parentSegment)) {
    const float sum = WeightSum(weights);
    float running = 0;
    segments.reserve(weights.size());
    for (const int weight : weights) {
        const float from = running;
        // Weights {3, 1} give 0..0.75 and 0.75..1; each slice starts at the very float where the
        // last one ended.
        running += static_cast<float>(weight) / sum;
        segments.push_back(std::make_unique<FromToLoadingProgress>(*this, from, running));
    }
}

void ILoadingProgress::SequentialSegment::UpdateText(const std::string& message) {
    parentSegment->UpdateText(message);
}

void ILoadingProgress::SequentialSegment::SetProgress(float value) {
    parentSegment->SetProgress(value);
}

Kestrel::Task<> ILoadingProgress::SequentialSegment::AnimateProgress(float value) {
    return parentSegment->AnimateProgress(value);
}

std::shared_ptr<ILoadingProgress> ILoadingProgress::SequentialSegment::GetSegment(int index) {
    return SliceAt(*this, segments, index);
}

ILoadingProgress::ParallelSegment::ParallelSegment(std::shared_ptr<ILoadingProgress> parentSegment,
                                                   const std::vector<int>& weights)
    : parentSegment(std::move(parentSegment)) {
    const float sum = WeightSum(weights);
    segments.reserve(weights.size());
    for (const int weight : weights) {
        // The weight shapes only the value that SetProgress and AnimateProgress drop, so children
        // count equally: with weights {3, 1}, progress 1 and 0 still shows 0.5.
        segments.push_back(std::make_unique<FromToLoadingProgress>(*this, 0.0F, static_cast<float>(weight) / sum));
    }
}

float ILoadingProgress::ParallelSegment::Mean() const {
    // Without children the division below would be 0 / 0.
    if (segments.empty()) {
        return 0;
    }
    float total = 0;
    for (const auto& segment : segments) {
        total += segment->Progress01();
    }
    return total / static_cast<float>(segments.size());
}

void ILoadingProgress::ParallelSegment::UpdateText(const std::string& message) {
    parentSegment->UpdateText(message);
}

void ILoadingProgress::ParallelSegment::SetProgress(float) {
    parentSegment->SetProgress(Mean());
}

Kestrel::Task<> ILoadingProgress::ParallelSegment::AnimateProgress(float) {
    return parentSegment->AnimateProgress(Mean());
}

std::shared_ptr<ILoadingProgress> ILoadingProgress::ParallelSegment::GetSegment(int index) {
    return SliceAt(*this, segments, index);
}

}  // namespace Cobbleton::Ui
