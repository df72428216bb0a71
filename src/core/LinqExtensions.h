#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numeric>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kestrel {

// Sequence helpers beyond the standard library. Random picks come from one generator shared by
// the whole process, which starts at the same state on every start (main thread only). Element
// equality (to remove a picked element) is the element type's ==; key order is the key type's <.
// The standard library's std::out_of_range reports a bad index or count.
class LinqExtensions {
public:
    static constexpr std::uint32_t InitialRandomState = 270369;

    // One draw over `count` elements: the index (state × count) >> 32, taken with the state as it
    // was before the draw moves it on by three xorshift steps (13, 17, 5).
    static std::size_t Draw(std::size_t count) noexcept;
    static std::uint32_t RandomState() noexcept;
    // For tests: puts the generator where a fresh process starts it (or at `state`).
    static void ResetRandom(std::uint32_t state = InitialRandomState) noexcept;

    // One element, chosen by a draw over the element count (which is made even when the sequence
    // is empty, before that fails).
    template <std::ranges::forward_range Source>
    static std::ranges::range_value_t<Source> TakeRandom(const Source& source) {
        const auto count = static_cast<std::size_t>(std::ranges::distance(source));
        const std::size_t index = Draw(count);
        if (index >= count) {
            throw std::out_of_range("TakeRandom: the sequence is empty");
        }
        return *std::ranges::next(std::ranges::begin(source), static_cast<std::ptrdiff_t>(index));
    }

    // Up to `count` elements without replacement, in draw order. After each pick the first
    // element equal to it leaves the pool, which for equal but distinct elements need not be the
    // one picked.
    template <std::ranges::input_range Source>
    static std::vector<std::ranges::range_value_t<Source>> TakeRandom(const Source& source, int count) {
        using T = std::ranges::range_value_t<Source>;
        std::vector<T> working(std::ranges::begin(source), std::ranges::end(source));
        const auto capacity = std::min<std::int64_t>(static_cast<std::int64_t>(working.size()), count);
        if (capacity < 0) {
            throw std::out_of_range("TakeRandom: count is negative");
        }
        std::vector<T> result;
        result.reserve(static_cast<std::size_t>(capacity));
        for (int i = 0; i < count && !working.empty(); ++i) {
            result.push_back(working[Draw(working.size())]);
            working.erase(std::find(working.begin(), working.end(), result.back()));
        }
        return result;
    }

    // Orders `source` in place by a 64-bit key, ascending, with bubble passes from `startIndex`
    // (elements before it stay where they are); equal keys keep their order. The key is computed
    // at every comparison and every pass runs. Returns `source`.
    template <class List, class Predicate>
    static List& BubbleOrderBy(List& source, int startIndex, Predicate predicate) {
        return Bubble(source, startIndex, predicate, false);
    }
    template <class List, class Predicate>
    static List& BubbleOrderBy(List& source, Predicate predicate) {
        return Bubble(source, 0, predicate, false);
    }
    template <class List, class Predicate>
    static List& BubbleOrderByDescending(List& source, int startIndex, Predicate predicate) {
        return Bubble(source, startIndex, predicate, true);
    }
    template <class List, class Predicate>
    static List& BubbleOrderByDescending(List& source, Predicate predicate) {
        return Bubble(source, 0, predicate, true);
    }

    // The elements sharing the smallest (largest) key, in source order; empty for an empty source.
    // Computed when called.
    template <std::ranges::input_range Source, class KeySelector>
    static std::vector<std::ranges::range_value_t<Source>> GetMinEntries(const Source& source,
                                                                         KeySelector keySelector) {
        return ExtremeEntries(source, keySelector, false);
    }
    template <std::ranges::input_range Source, class KeySelector>
    static std::vector<std::ranges::range_value_t<Source>> GetMaxEntries(const Source& source,
                                                                         KeySelector keySelector) {
        return ExtremeEntries(source, keySelector, true);
    }

    template <class T, class Key>
    using KeySelectors = std::vector<std::function<Key(const T&)>>;

    // At most `count` elements of an already ordered sequence: the first `count` of the ordering,
    // where only the group of equal keys (by `selector` and every one of `additionals`) that
    // straddles the cut is sampled at random; its picks come in draw order after the earlier
    // groups, which keep source order. A group that fits whole is taken without drawing.
    template <std::ranges::input_range Source, class Selector, class T = std::ranges::range_value_t<Source>,
              class Key = std::remove_cvref_t<std::invoke_result_t<Selector&, const T&>>>
    static std::vector<T> TakeFromGroups(const Source& source, int count, Selector selector,
                                         const KeySelectors<T, Key>& additionals = {}) {
        std::vector<T> result;
        if (count <= 0) {
            return result;
        }
        int quota = count;
        std::vector<T> group;
        auto sameGroup = [&](const T& a, const T& b) {
            if (!Equivalent(selector(a), selector(b))) {
                return false;
            }
            return std::all_of(additionals.begin(), additionals.end(), [&](const auto& additional) {
                return Equivalent(additional(a), additional(b));
            });
        };
        auto release = [&] {
            if (quota > 0) {
                const std::size_t size = group.size();
                const auto remaining = static_cast<std::size_t>(quota);
                while (!group.empty()) {
                    const std::size_t index = size <= remaining ? 0 : Draw(group.size());
                    T picked = group[index];
                    group.erase(std::find(group.begin(), group.end(), picked));
                    result.push_back(std::move(picked));
                    if (--quota == 0) {
                        break;
                    }
                }
            }
            group.clear();
        };
        for (const auto& element : source) {
            if (group.empty() || sameGroup(group.front(), element)) {
                group.push_back(element);
                continue;
            }
            release();
            if (quota == 0) {
                break;
            }
            group.push_back(element);
        }
        release();
        return result;
    }

    // TakeFromGroups over `source` stably ordered by `selector`, then by each of `additionals`.
    template <std::ranges::input_range Source, class Selector, class T = std::ranges::range_value_t<Source>,
              class Key = std::remove_cvref_t<std::invoke_result_t<Selector&, const T&>>>
    static std::vector<T> TakeFromGroupsOrderBy(const Source& source, int count, Selector selector,
                                                const KeySelectors<T, Key>& additionals = {}) {
        return TakeFromGroups(Ordered<T, Key>(source, selector, additionals, false), count, selector,
                              additionals);
    }
    template <std::ranges::input_range Source, class Selector, class T = std::ranges::range_value_t<Source>,
              class Key = std::remove_cvref_t<std::invoke_result_t<Selector&, const T&>>>
    static std::vector<T> TakeFromGroupsOrderByDescending(const Source& source, int count, Selector selector,
                                                          const KeySelectors<T, Key>& additionals = {}) {
        return TakeFromGroups(Ordered<T, Key>(source, selector, additionals, true), count, selector,
                              additionals);
    }

private:
    template <class Key>
    static bool Equivalent(const Key& a, const Key& b) {
        return !(a < b) && !(b < a);
    }

    template <class List>
    static auto& At(List& list, std::int64_t index) {
        if (index < 0 || index >= static_cast<std::int64_t>(std::size(list))) {
            throw std::out_of_range("BubbleOrderBy: index out of range");
        }
        return list[static_cast<std::size_t>(index)];
    }

    template <class List, class Predicate>
    static List& Bubble(List& source, int startIndex, Predicate& predicate, bool descending) {
        auto key = [&predicate](const auto& element) {
            return static_cast<std::int64_t>(predicate(element));
        };
        const auto count = [&source] { return static_cast<std::int64_t>(std::size(source)); };
        for (std::int64_t a = startIndex; a < count(); ++a) {
            for (std::int64_t i = startIndex; i < count() - 1; ++i) {
                auto& left = At(source, i);
                auto& right = At(source, i + 1);
                if (descending ? key(left) < key(right) : key(left) > key(right)) {
                    using std::swap;
                    swap(left, right);
                }
            }
        }
        return source;
    }

    template <class Source, class KeySelector>
    static std::vector<std::ranges::range_value_t<Source>> ExtremeEntries(const Source& source,
                                                                          KeySelector& keySelector,
                                                                          bool largest) {
        using T = std::ranges::range_value_t<Source>;
        using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector&, const T&>>;
        // Groups by key in order of first appearance; the first group with the extreme key wins,
        // as a stable ordering of the groups would have it.
        std::vector<std::pair<Key, std::vector<T>>> groups;
        for (const auto& element : source) {
            Key key = keySelector(element);
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&key](const auto& candidate) { return candidate.first == key; });
            if (group == groups.end()) {
                groups.emplace_back(std::move(key), std::vector<T>{element});
            } else {
                group->second.push_back(element);
            }
        }
        if (groups.empty()) {
            return {};
        }
        auto* best = &groups.front();
        for (auto& group : groups) {
            if (largest ? best->first < group.first : group.first < best->first) {
                best = &group;
            }
        }
        return std::move(best->second);
    }

    template <class T, class Key, class Source, class Selector>
    static std::vector<T> Ordered(const Source& source, Selector& selector,
                                  const KeySelectors<T, Key>& additionals, bool descending) {
        std::vector<T> elements(std::ranges::begin(source), std::ranges::end(source));
        // Each key is computed once per element, as an ordering does.
        std::vector<std::vector<Key>> keys;
        keys.reserve(elements.size());
        for (const auto& element : elements) {
            std::vector<Key> elementKeys{selector(element)};
            for (const auto& additional : additionals) {
                elementKeys.push_back(additional(element));
            }
            keys.push_back(std::move(elementKeys));
        }
        std::vector<std::size_t> order(elements.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            for (std::size_t k = 0; k < keys[a].size(); ++k) {
                if (keys[a][k] < keys[b][k]) {
                    return !descending;
                }
                if (keys[b][k] < keys[a][k]) {
                    return descending;
                }
            }
            return false;
        });
        std::vector<T> ordered;
        ordered.reserve(elements.size());
        for (const std::size_t index : order) {
            ordered.push_back(std::move(elements[index]));
        }
        return ordered;
    }
};

}  // namespace Kestrel
