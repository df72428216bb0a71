#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Kestrel::FileUtility {

// Replaces the file with `bytes` so that a crash or a failed write at any point leaves either the
// old file or the new one, never a mix: the bytes go to "<file>.tmp" beside it, which is synced
// and then renamed over the file. The folder itself is not synced: call SyncDirectory once the
// renames of a batch are done. Fails with an IOException naming the file; the old file is then
// left as it was.
void WriteAtomically(const std::filesystem::path& file, std::string_view bytes, bool ownerOnly = false);

// Makes the renames and removals done in a folder durable.
void SyncDirectory(const std::filesystem::path& folder);

// The whole file; a FileNotFoundException when it does not exist.
std::string ReadAll(const std::filesystem::path& file);

}  // namespace Kestrel::FileUtility
