#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Cobbleton::Quest {

// A fact that quests may count. Events are immutable value records: equal when of the same class
// with equal fields; ToString gives "ClassName { field = value, ... }".
class QuestEvent {
public:
    virtual ~QuestEvent() = default;

    virtual std::string ToString() const = 0;
    virtual std::shared_ptr<const QuestEvent> Clone() const = 0;
    virtual bool Equals(const QuestEvent& other) const = 0;

    std::type_index Type() const { return std::type_index(typeid(*this)); }

    friend bool operator==(const QuestEvent& a, const QuestEvent& b) { return a.Equals(b); }

protected:
    QuestEvent() = default;
    QuestEvent(const QuestEvent&) = default;
    QuestEvent& operator=(const QuestEvent&) = delete;
};

// The copy and equality of one record class TRecord (which defines a field-wise operator==).
template <class TRecord>
class QuestEventRecord : public QuestEvent {
public:
    std::shared_ptr<const QuestEvent> Clone() const final {
        return std::make_shared<TRecord>(static_cast<const TRecord&>(*this));
    }
    bool Equals(const QuestEvent& other) const final {
        const auto* record = dynamic_cast<const TRecord*>(&other);
        return record != nullptr && typeid(other) == typeid(TRecord) &&
               static_cast<const TRecord&>(*this) == *record;
    }
};

}  // namespace Cobbleton::Quest
