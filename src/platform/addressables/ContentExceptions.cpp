/*
 * Composes the message from key and type, leaving out an empty type, before both strings move into
 * the members.
 */
#include "platform/addressables/ContentExceptions.h"

namespace Kestrel::Content {

InvalidKeyException::InvalidKeyException(std::string key, std::string type)
    : Exception(type.empty() ? "No content found for key " + key
                             : "No content found for key " + key + " and type " + type),
      key_(std::move(key)),
      type_(std::move(type)) {}

}  // namespace Kestrel::Content
