#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/engine/scenes/Fields.h"

namespace Cobbleton::Utils {

// A rows × cols grid of editor data kept as one flat array, row by row: element [x, y] (x the
// row, y the column) is myArray[y + x × cols]. As in the stored form, only the flat index is
// range-tested: a row or column out of its range but inside the array reaches another element,
// and an index outside the flat array fails (ArgumentOutOfRangeException).
template <class T>
class TwoDimensionalArray {
public:
    TwoDimensionalArray() = default;
    TwoDimensionalArray(int rows, int cols) : myArray(Area(rows, cols)), rows(rows), cols(cols) {}
    // Copies a rectangular array of at least rows × cols elements (ArgumentException otherwise).
    TwoDimensionalArray(int rows, int cols, const std::vector<std::vector<T>>& array)
        : TwoDimensionalArray(rows, cols) {
        if (array.size() < static_cast<std::size_t>(rows)) {
            throw Kestrel::ArgumentException("The array has fewer rows than " + std::to_string(rows));
        }
        for (int x = 0; x < rows; ++x) {
            const auto& row = array[static_cast<std::size_t>(x)];
            if (row.size() < static_cast<std::size_t>(cols)) {
                throw Kestrel::ArgumentException("Row " + std::to_string(x) +
                                                 " of the array has fewer columns than " +
                                                 std::to_string(cols));
            }
            for (int y = 0; y < cols; ++y) {
                (*this)(x, y) = row[static_cast<std::size_t>(y)];
            }
        }
    }

    int Rows() const { return rows; }
    int Cols() const { return cols; }

    T& operator()(int x, int y) { return myArray[Index(x, y)]; }
    const T& operator()(int x, int y) const { return myArray[Index(x, y)]; }

    std::vector<std::vector<T>> ToDimensionalArray() const {
        std::vector<std::vector<T>> result(static_cast<std::size_t>(rows > 0 ? rows : 0));
        for (int x = 0; x < rows; ++x) {
            auto& row = result[static_cast<std::size_t>(x)];
            row.reserve(static_cast<std::size_t>(cols > 0 ? cols : 0));
            for (int y = 0; y < cols; ++y) {
                row.push_back((*this)(x, y));
            }
        }
        return result;
    }

    // "myArray", "rows", "cols".
    static void DeclareFields(Kestrel::Engine::FieldList<TwoDimensionalArray>& fields) {
        fields.Add("myArray", &TwoDimensionalArray::myArray)
            .Add("rows", &TwoDimensionalArray::rows)
            .Add("cols", &TwoDimensionalArray::cols);
    }
    template <class Reader>
    void ReadJson(const Reader& reader) {
        reader("myArray", myArray);
        reader("rows", rows);
        reader("cols", cols);
    }

    std::vector<T> myArray;
    int rows = 0;
    int cols = 0;

private:
    static std::size_t Area(int rows, int cols) {
        if (rows < 0 || cols < 0) {
            throw Kestrel::ArgumentOutOfRangeException("A grid of " + std::to_string(rows) + " × " +
                                                       std::to_string(cols) + " elements");
        }
        return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    }
    std::size_t Index(int x, int y) const {
        const long long index = static_cast<long long>(y) + static_cast<long long>(x) * cols;
        if (index < 0 || static_cast<unsigned long long>(index) >= myArray.size()) {
            throw Kestrel::ArgumentOutOfRangeException("Element [" + std::to_string(x) + ", " +
                                                       std::to_string(y) + "] is outside the array of " +
                                                       std::to_string(myArray.size()) + " elements");
        }
        return static_cast<std::size_t>(index);
    }
};

// Two values of editor data.
template <class T1, class T2>
struct Pair {
    Pair() = default;
    Pair(T1 value1, T2 value2) : value1(std::move(value1)), value2(std::move(value2)) {}

    T1 value1{};
    T2 value2{};

    friend bool operator==(const Pair&, const Pair&) = default;

    static void DeclareFields(Kestrel::Engine::FieldList<Pair>& fields) {
        fields.Add("value1", &Pair::value1).Add("value2", &Pair::value2);
    }
    template <class Reader>
    void ReadJson(const Reader& reader) {
        reader("value1", value1);
        reader("value2", value2);
    }
};

}  // namespace Cobbleton::Utils
