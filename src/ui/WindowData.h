#pragma once

#include <memory>
#include <typeinfo>

namespace Kestrel::Ui {

// The record a window is opened with. Two data are equal when they are the same object, or of the
// same run-time class with equal members. Windows derive their records through WindowDataOf.
class WindowData {
public:
    virtual ~WindowData() = default;

    friend bool operator==(const WindowData& a, const WindowData& b) {
        return &a == &b || (typeid(a) == typeid(b) && a.MembersEqual(b));
    }

protected:
    // Only called with `other` of this object's run-time class.
    virtual bool MembersEqual(const WindowData& other) const {
        (void)other;
        return true;
    }
};

// Equality of a record from its own defaulted operator== over its members.
template <class Derived>
class WindowDataOf : public WindowData {
public:
    // What a record's defaulted operator== compares for this base: nothing, so that it does not
    // come back to the run-time comparison above.
    friend bool operator==(const WindowDataOf&, const WindowDataOf&) { return true; }

protected:
    bool MembersEqual(const WindowData& other) const override {
        return static_cast<const Derived&>(*this) == static_cast<const Derived&>(other);
    }
};

// Both absent, or both present and equal.
inline bool Equals(const std::shared_ptr<const WindowData>& a, const std::shared_ptr<const WindowData>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b;
}

}  // namespace Kestrel::Ui
