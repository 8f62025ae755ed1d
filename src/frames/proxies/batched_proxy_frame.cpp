/*
 * Turns each drawing call into a tag followed by its operands in one memory stream, and later
 * decodes that stream into calls on the base proxy. The Put helpers and RecordReader are the two
 * halves of one unversioned layout, so the order and size of the writes in a recording method must
 * match the reads in its ReplayRecord case. Replay reads the tags and ReplayRecord the operands,
 * both moving the same stream position. Replays also share a static colour cache and a static
 * scratch stream, so two of them must not overlap or nest.
 */
#include "frames/proxies/batched_proxy_frame.h"

#include <bit>
#include <cstring>
#include <optional>

#include "foundation/files/memory_stream.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type.h"
#include "pixels/palette.h"

namespace {

// Values go in as 32-bit words in the machine's order, references as pointer-sized words.
void PutWord(MemoryStream& stream, std::uint32_t value) {
    stream.Write(&value, sizeof value);
}

// The cast keeps the bit pattern, so negative coordinates survive: -1 is stored as 0xFFFFFFFF and
// RecordReader::Int turns it back into -1.
void PutInt(MemoryStream& stream, std::int32_t value) {
    PutWord(stream, static_cast<std::uint32_t>(value));
}

// Stores the float's exact bits rather than a converted number, so that Float gets back the same
// value, fractions included.
void PutFloat(MemoryStream& stream, float value) {
    PutWord(stream, std::bit_cast<std::uint32_t>(value));
}

void PutRect(MemoryStream& stream, const IRect& rect) {
    PutInt(stream, rect.left);
    PutInt(stream, rect.top);
    PutInt(stream, rect.right);
    PutInt(stream, rect.bottom);
}

// Only the address is written, with nothing to keep the object alive. The size follows the
// platform's pointer, 8 bytes on a 64-bit build, and Reference reads the same size.
void PutReference(MemoryStream& stream, const void* object) {
    const auto bits = reinterpret_cast<std::uintptr_t>(object);
    stream.Write(&bits, sizeof bits);
}

void PutTag(MemoryStream& stream, BatchedRecordTag tag) {
    PutWord(stream, static_cast<std::uint32_t>(tag));
}

// A reader over one record; a short read leaves it failed, and the replay stops.
class RecordReader {
public:
    explicit RecordReader(MemoryStream& stream) : m_Stream(stream) {}

    bool Ok() const { return m_Ok; }
    // A failed read normally answers 0, which cannot be told from a recorded 0, so callers read
    // all the operands of a record first and then ask Ok once before drawing.
    std::uint32_t Word() {
        std::uint32_t value = 0;
        Read(&value, sizeof value);
        return value;
    }
    std::int32_t Int() { return static_cast<std::int32_t>(Word()); }
    float Float() { return std::bit_cast<float>(Word()); }
    // Reads left, top, right, bottom, the order in which PutRect writes them. Separate statements
    // fix that order.
    IRect Rect() {
        IRect rect;
        rect.left = Int();
        rect.top = Int();
        rect.right = Int();
        rect.bottom = Int();
        return rect;
    }
    template <class T>
    T* Reference() {
        std::uintptr_t bits = 0;
        Read(&bits, sizeof bits);
        return reinterpret_cast<T*>(bits);
    }

private:
    void Read(void* out, std::uint32_t size) {
        // Failure sticks: after one short read no later one touches the stream, so Ok stays false
        // however many operands are still asked for.
        if (m_Ok && m_Stream.Read(out, size) != size)
            m_Ok = false;
    }

    MemoryStream& m_Stream;
    bool m_Ok = true;
};

// Replays draw colours opaque from their recorded word; the colour is rebuilt only when the word
// changes. Shared by every replay, which never run at the same time.
struct ReplayColour {
    ColorValue colour;
    // Empty until the first use. An empty optional differs from any word, so the first call builds
    // the colour even for word 0.
    std::optional<std::uint32_t> word;

    const ColorValue& From(std::uint32_t pixel32) {
        if (word != pixel32) {
            // Takes red, green and blue from bits 16-23, 8-15 and 0-7 and ignores the top byte:
            // 0x80FF8040 gives 255, 128, 64.
            colour.Set((pixel32 >> 16) & 0xff, (pixel32 >> 8) & 0xff, pixel32 & 0xff);
            word = pixel32;
        }
        return colour;
    }
};

ReplayColour& SharedReplayColour() {
    static ReplayColour colour;
    return colour;
}

// Holds a blit type's state while a recorded blit replays with the state it was recorded with.
MemoryStream& ReplayScratchStream() {
    static MemoryStream stream;
    return stream;
}

}  // namespace

// Both constructors make the stream at once, so the recording methods can use m_Recording without
// a null check.
CBatchedProxyFrame::CBatchedProxyFrame() : m_Recording(std::make_unique<MemoryStream>()) {}

CBatchedProxyFrame::CBatchedProxyFrame(CFrameInterface* target)
    : CProxyFrame(target), m_Recording(std::make_unique<MemoryStream>()) {}

// Defined here because the header only forward-declares MemoryStream, and unique_ptr needs the
// complete type to delete it.
CBatchedProxyFrame::~CBatchedProxyFrame() = default;

void CBatchedProxyFrame::Reset() {
    m_Recording->Empty();
}

void CBatchedProxyFrame::EndBatch() {
    PutTag(*m_Recording, BatchedRecordTag::kEnd);
}

// Copies both rectangles as they are now and leaves the caller's untouched, since nothing is
// clipped before the replay. The blit type's state goes last: the replay must know from the
// reference which object is to read it.
bool CBatchedProxyFrame::Blit(const CFrameInterface& source, IRect& sourceRect,
                              IRect& destinationRect, const CBlitType& blitType) {
    MemoryStream& out = *m_Recording;
    PutTag(out, BatchedRecordTag::kBlit);
    PutReference(out, &source);
    PutRect(out, sourceRect);
    PutRect(out, destinationRect);
    PutReference(out, &blitType);
    blitType.WriteState(out);
    return true;
}

void CBatchedProxyFrame::ClearRect(const IRect& rect) {
    PutTag(*m_Recording, BatchedRecordTag::kClearRect);
    PutRect(*m_Recording, rect);
}

void CBatchedProxyFrame::FillRect(const IRect& rect, ColorValue colour) {
    PutTag(*m_Recording, BatchedRecordTag::kFillRect);
    PutRect(*m_Recording, rect);
    PutWord(*m_Recording, colour.GetPixel32());
}

void CBatchedProxyFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                  std::int32_t y2, ColorValue colour) {
    MemoryStream& out = *m_Recording;
    PutTag(out, BatchedRecordTag::kDrawLine);
    PutInt(out, x1);
    PutInt(out, y1);
    PutInt(out, x2);
    PutInt(out, y2);
    PutWord(out, colour.GetPixel32());
}

// The width is recorded before the colour, unlike in the parameter list, and the replay reads it
// in that order.
void CBatchedProxyFrame::DrawSmoothLine(float x1, float y1, float x2, float y2, ColorValue colour,
                                        float width) {
    MemoryStream& out = *m_Recording;
    PutTag(out, BatchedRecordTag::kDrawSmoothLine);
    PutFloat(out, x1);
    PutFloat(out, y1);
    PutFloat(out, x2);
    PutFloat(out, y2);
    PutFloat(out, width);
    PutWord(out, colour.GetPixel32());
}

void CBatchedProxyFrame::SetPixel(std::int32_t x, std::int32_t y, ColorValue colour) {
    PutTag(*m_Recording, BatchedRecordTag::kSetPixel);
    PutInt(*m_Recording, x);
    PutInt(*m_Recording, y);
    PutWord(*m_Recording, colour.GetPixel32());
}

void CBatchedProxyFrame::ApplyRemapTable(const IRect& rect, const Palette& table) {
    PutTag(*m_Recording, BatchedRecordTag::kApplyRemapTable);
    PutRect(*m_Recording, rect);
    PutReference(*m_Recording, &table);
}

void CBatchedProxyFrame::Replay() {
    // Starting from the beginning leaves the records in place, so the same recording can be
    // replayed again, for instance after a change of target.
    m_Recording->Seek(0);
    RecordReader reader(*m_Recording);
    // A recording without its end tag stops where its records stop.
    for (;;) {
        const auto tag = static_cast<BatchedRecordTag>(reader.Word());
        // Ok is tested as well as the tag, because a failed read must stop the loop whatever the
        // word holds. The upper bound is the last tag of the enum: a tag added after
        // kApplyRemapTable needs this test moved along and a case of its own in ReplayRecord.
        if (!reader.Ok() || tag == BatchedRecordTag::kEnd ||
            tag > BatchedRecordTag::kApplyRemapTable)
            return;
        ReplayRecord(tag);
    }
}

void CBatchedProxyFrame::ReplayRecord(BatchedRecordTag tag) {
    // A second reader on the same stream. Its position is already just past the tag, so the
    // operands come next, and it must end exactly at the next tag.
    RecordReader in(*m_Recording);
    ReplayColour& colour = SharedReplayColour();
    switch (tag) {
    case BatchedRecordTag::kBlit: {
        const auto* source = in.Reference<const CFrameInterface>();
        // Local copies, so that a target which trims the rectangles while drawing does not change
        // the recording.
        IRect sourceRect = in.Rect();
        IRect destinationRect = in.Rect();
        auto* blitType = in.Reference<CBlitType>();
        if (!in.Ok() || !source || !blitType)
            return;
        MemoryStream& saved = ReplayScratchStream();
        saved.Empty();
        // The blit type may have been set up differently since the recording, so its present state
        // is put aside before the recorded one replaces it.
        blitType->WriteState(saved);
        // Reads directly from the recording, where the state follows the reference. It has to
        // consume just what WriteState wrote, or the next tag would be read from the wrong place.
        blitType->ReadState(*m_Recording);
        CProxyFrame::Blit(*source, sourceRect, destinationRect, *blitType);
        // Writing left the scratch stream at its end, so it has to go back to the start before the
        // saved state can be read.
        saved.Seek(0);
        blitType->ReadState(saved);
        return;
    }
    case BatchedRecordTag::kClearRect: {
        const IRect rect = in.Rect();
        if (in.Ok())
            CProxyFrame::ClearRect(rect);
        return;
    }
    case BatchedRecordTag::kFillRect: {
        const IRect rect = in.Rect();
        const std::uint32_t word = in.Word();
        if (in.Ok())
            CProxyFrame::FillRect(rect, colour.From(word));
        return;
    }
    case BatchedRecordTag::kDrawLine: {
        // The operands are read into named locals because C++ does not fix the order in which
        // function arguments are evaluated. Reading inside the call could swap coordinates.
        const std::int32_t x1 = in.Int();
        const std::int32_t y1 = in.Int();
        const std::int32_t x2 = in.Int();
        const std::int32_t y2 = in.Int();
        const std::uint32_t word = in.Word();
        if (in.Ok())
            CProxyFrame::DrawLine(x1, y1, x2, y2, colour.From(word));
        return;
    }
    case BatchedRecordTag::kDrawSmoothLine: {
        const float x1 = in.Float();
        const float y1 = in.Float();
        const float x2 = in.Float();
        const float y2 = in.Float();
        const float width = in.Float();
        const std::uint32_t word = in.Word();
        if (in.Ok())
            CProxyFrame::DrawSmoothLine(x1, y1, x2, y2, colour.From(word), width);
        return;
    }
    case BatchedRecordTag::kSetPixel: {
        const std::int32_t x = in.Int();
        const std::int32_t y = in.Int();
        const std::uint32_t word = in.Word();
        if (in.Ok())
            CProxyFrame::SetPixel(x, y, colour.From(word));
        return;
    }
    case BatchedRecordTag::kApplyRemapTable: {
        const IRect rect = in.Rect();
        const auto* table = in.Reference<const Palette>();
        // The palette is used through its recorded address, so the remap applies the table's
        // contents at replay time, not those at recording time.
        if (in.Ok() && table)
            CProxyFrame::ApplyRemapTable(rect, *table);
        return;
    }
    case BatchedRecordTag::kEnd:
        return;
    }
}

PARVEL_REGISTER(CBatchedProxyFrame, 0.0f) {}
