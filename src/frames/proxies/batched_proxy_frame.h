// CBatchedProxyFrame: records the drawing done through it instead of performing it, and replays
// the recording onto its current target on request, as often as needed. The mouse-cursor layer
// records a window's drawing once and replays it clipped to each screen area it repairs. The
// recording lives in memory only: records of a kind tag and the operation's values, the frames,
// blit types and remap tables it names being borrowed, so they must outlive the last replay.
// A recording is built as Reset, drawing, EndBatch; what is recorded after EndBatch is never
// replayed. Renderables and the operations not recorded go to the target at once.
#pragma once

#include <cstdint>
#include <memory>

#include "frames/proxies/proxy_frame.h"

class MemoryStream;

// What a record holds; the end tag closes a recording.
enum class BatchedRecordTag : std::uint32_t {
    kEnd = 0,
    kBlit,
    kClearRect,
    kFillRect,
    kDrawLine,
    kDrawSmoothLine,
    kSetPixel,
    kApplyRemapTable,
};

class CBatchedProxyFrame : public CProxyFrame {
    PARVEL_CLASS(CBatchedProxyFrame, CProxyFrame);

public:
    CBatchedProxyFrame();
    explicit CBatchedProxyFrame(CFrameInterface* target);
    ~CBatchedProxyFrame() override;

    // Empties the recording; the stream keeps its buffer.
    void Reset();
    // Appends the end tag.
    void EndBatch();
    // Plays the recording from its start onto the current target. Colours replay opaque; a blit
    // replays with the alpha its blit type had when it was recorded, and leaves the blit type as
    // it found it.
    void Replay();

    // Recorded; answers true at once, whatever the replay will draw.
    bool Blit(const CFrameInterface& source, IRect& sourceRect, IRect& destinationRect,
              const CBlitType& blitType) override;
    void ClearRect(const IRect& rect) override;
    void FillRect(const IRect& rect, ColorValue colour) override;
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  ColorValue colour) override;
    void DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                        float width) override;
    void SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) override;
    void ApplyRemapTable(const IRect& rect, const Palette& table) override;

private:
    void ReplayRecord(BatchedRecordTag tag);

    std::unique_ptr<MemoryStream> m_Recording;
};
