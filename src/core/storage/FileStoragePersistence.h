#pragma once

#include <filesystem>
#include <string>

#include "core/storage/IDataPersistence.h"

namespace Kestrel {

// Chunks as files of one folder: the key "game-state" is "<folder>/game-state.json", the key
// "stages/LOC_HOME" is "<folder>/stages/LOC_HOME.json"; deeper folders are never visited.
//
// Every write replaces its file atomically (a fresh temporary file beside it, synced, renamed over
// it), so a crash leaves each chunk with its old or its new text. A pass of writes (BeginSave)
// writes its temporary files first and syncs and renames them in groups, in the order saved, so
// that a journal commit serves many files. Replacing all chunks builds the
// new folder beside the old one and swaps the two; files of the folder that are not chunks go along
// (hard-linked), since they are not ours to drop. Deleting all chunks first moves the folder aside.
// Leftovers of an interrupted swap, deletion or write are cleared when the persistence is built.
// Chunk folders are opened refusing symbolic links, so no chunk is written outside the folder.
class FileStoragePersistence final : public IDataPersistence {
public:
    FileStoragePersistence(std::filesystem::path saveLocation, std::string fileExtension);

    bool ChunkExists(const std::string& key) override;
    void CreateChunk(const std::string& key, std::string_view text) override;
    void SaveChunk(const std::string& key, std::string_view text) override;
    std::string LoadChunk(const std::string& key) override;
    std::vector<std::pair<std::string, ChunkTexts>> GetChunks() override;
    void SetChunks(const ChunkTexts& chunks) override;
    void ClearChunks() override;
    void ReplaceChunks(const ChunkTexts& chunks) override;
    std::unique_ptr<IChunkBatch> BeginSave() override;

    const std::filesystem::path& SaveLocation() const { return saveLocation_; }
    const std::string& FileExtension() const { return fileExtension_; }

private:
    std::filesystem::path ChunkPath(const std::filesystem::path& root, const std::string& key) const;
    void CheckInside(const std::filesystem::path& root, const std::filesystem::path& path) const;
    class Batch;

    ChunkTexts ListChunks(const std::filesystem::path& folder) const;
    bool IsChunkFile(const std::filesystem::directory_entry& entry) const;
    std::vector<std::filesystem::path> ForeignEntries() const;
    std::filesystem::path Sibling(const char* suffix) const;
    void Recover();
    void RemoveLeftovers(const std::filesystem::path& folder) const;

    std::filesystem::path saveLocation_;
    std::string fileExtension_;
};

}  // namespace Kestrel
