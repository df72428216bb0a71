/*
 * Holds the part of a stage's saved state that the concrete stage types share, and manages its
 * list of item transactions. Derived classes call WriteJson and ReadJson here before handling
 * their own fields.
 */
#include "stages/records/StageState.h"

#include <algorithm>
#include <utility>

#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

StageState::StageState(std::string stageType) : type(std::move(stageType)) {}

StageState::StageState(std::string stageType, std::string stageId)
    : type(std::move(stageType)), id(std::move(stageId)) {}

// The search compares pointers, so two separate objects with the same transaction id can both be
// listed. A null record is ignored.
void StageState::AddTransaction(std::shared_ptr<Items::ItemTransactionState> state) {
    if (!state || std::find(transactions.begin(), transactions.end(), state) != transactions.end()) {
        return;
    }
    transactions.push_back(std::move(state));
}

// Removes one record per call; if two share the id, the later one stays.
void StageState::RemoveTransaction(std::string_view transactionId) {
    auto found = std::find_if(transactions.begin(), transactions.end(), [&](const auto& state) {
        return state && state->transactionId == transactionId;
    });
    if (found != transactions.end()) {
        transactions.erase(found);
    }
}

void StageState::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("type", type);
    writer("id", id);
    writer("shownComicsId", shownComicsId);
    writer("startedComics", startedComics);
    writer("transactions", transactions);
    writer("playtime", playtime);
}

void StageState::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("type", type);
    reader("id", id);
    reader("shownComicsId", shownComicsId);
    reader("startedComics", startedComics);
    reader("transactions", transactions);
    reader("playtime", playtime);
}

}  // namespace Cobbleton::Stages
