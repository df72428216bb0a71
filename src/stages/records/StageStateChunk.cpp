/*
 * Wraps one stage's state as a storage chunk whose key comes from the id of that state.
 */
#include "stages/records/StageStateChunk.h"

#include "platform/base/Exceptions.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"

namespace Cobbleton::Stages {

// The key is worked out on each call, so a state with id "LOC_HOME" gives "stages/LOC_HOME".
std::string StageStateChunk::ContractKey() const {
    if (!state) {
        throw Kestrel::InvalidOperationException("A stage state chunk without a state has no key");
    }
    return GetContractKey(state->id);
}

void StageStateChunk::WriteJson(Kestrel::Json::Writer& writer) const {
    writer("state", state);
}

void StageStateChunk::ReadJson(const Kestrel::Json::Reader& reader) {
    reader("state", state);
}

}  // namespace Cobbleton::Stages
