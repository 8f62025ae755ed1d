#pragma once
// A sequence's ".Sequence" cache read ahead in pieces, so that a large picture (a whole-screen
// ending, a revealed glyph) is read over several passes instead of taking one of its own. Each
// Step does a bounded share: the text and the sheet's header, a share of the sheet's expansion,
// a slice of its pixels, one frame cut out or finished. The finished frames are then offered to
// the next read of that cache (CSequence::LoadCache takes them in place of reading the file
// again, with the same result); the sequence library drives it (ReadWholeInPieces).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/strings/dstring.h"
#include "frames/frame.h"

class CFileBuf;
class CSequence;
class CSequenceFrameInfoList;
class FrameCacheBodyReading;

// What a reading ahead leaves for the read: the cache's text, to be read into the sequence as the
// file would be, and its frames, a slot each.
struct PreparedSequenceCache {
    DString path;
    std::unique_ptr<std::uint8_t[]> text;
    std::uint32_t textSize = 0;
    std::vector<std::unique_ptr<CFrame>> frames;
};

// The process's one offered cache: the next CSequence::LoadCache of its path takes it.
void OfferPreparedSequenceCache(std::unique_ptr<PreparedSequenceCache> prepared);
[[nodiscard]] std::unique_ptr<PreparedSequenceCache> TakePreparedSequenceCache(const DString& path);
void DropPreparedSequenceCache();
// Counts the sequence caches written in the process.
std::uint32_t& SequenceCacheWrites();

class SequenceCacheReading {
public:
    SequenceCacheReading(std::string_view folder, std::string_view name);
    ~SequenceCacheReading();
    SequenceCacheReading(const SequenceCacheReading&) = delete;
    SequenceCacheReading& operator=(const SequenceCacheReading&) = delete;

    // One share of the work; true once there is no more. A cache that is missing, stale, of the
    // JPEG form, small enough to need no pieces or damaged leaves nothing: its read then meets it
    // as before.
    bool Step();
    [[nodiscard]] bool IsDone() const { return m_Stage == Stage::kDone; }
    // The finished frames, when there are any.
    [[nodiscard]] std::unique_ptr<PreparedSequenceCache> TakePrepared();

private:
    enum class Stage { kStart, kSheet, kFrames, kDone };

    bool Start();
    bool CutNextFrames();

    DString m_Folder;
    DString m_Name;
    Stage m_Stage = Stage::kStart;
    std::unique_ptr<CFileBuf> m_File;
    std::unique_ptr<CSequence> m_Properties;
    std::unique_ptr<CSequenceFrameInfoList> m_Infos;
    std::unique_ptr<FrameCacheBodyReading> m_Body;
    std::unique_ptr<CFrame> m_Sheet;
    std::unique_ptr<PreparedSequenceCache> m_Prepared;
    std::uint32_t m_NextFrame = 0;
    std::uint32_t m_WritesAtStart = 0;
    bool m_FrameCut = false;
};
