/*
 * Keeps a sequence's frame slots, their count and their bounding rectangle in step, and registers
 * the properties that files and the editor set. Methods that hand out or move frames call
 * ReadReleasedFrames first, because the pixels may have been let go and must come back from the
 * cache. Setters of build options run the change handler, which saves and rebuilds unless the
 * loading flag is raised; the offset setters move the frames in place instead. The binary form
 * depends on order: the properties bring the frame count, then ReadCustomPropBin reads the bounds
 * and that many slots.
 */
#include "frames/sequences/sequence.h"

#include <cmath>

#include "foundation/files/file_buf.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/system/tick_count.h"
#include "frames/editor_preview.h"
#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"

namespace {

// The starting corners of the bounds union. The left corner is 99,999, not 999,999; stored
// bounds of empty sequences carry that value, so it stays.
constexpr std::int32_t kBoundsStartLeft = 99'999;
constexpr std::int32_t kBoundsStartOther = 999'999;

constexpr std::uint32_t kClockTickMask = 0xFFFFFF;  // the clock's ticks wrap at 24 bits
constexpr float kMillisecondsToSeconds = 0.001f;

constexpr const char* kBlackBiasBlitTypeName = "Blend Black Bias";

const char* const kObsoleteNames[] = {"Loss Less", "JPEG Quality", "Quality",
                                      "Quality2",  "Dither",       "Fixed Width"};

constexpr const char* kLossLessHelp =
    "This controls if the image is saved with lossy or loss less   compression.  Lossy "
    "compression makes a lower quality image   and a smaller file size, Loss Less is perfect "
    "quality but a   larger file size.";
constexpr const char* kJpegQualityHelp =
    "This controls the quality of the lossy compression.  A higher number makes a higher quality "
    "image with a larger file size.  A lower number will make a lower quality image with a "
    "smaller file size.";

ProfileZone& ReadBinaryZone() {
    static ProfileZone zone("CSequence_ReadCustomPropBin");
    return zone;
}

// An inside-out rectangle, so that the first frame's corners replace all four sides: a single
// frame at (-10, -20, 30, 40) gives just that.
IRect EmptyBounds() {
    return {kBoundsStartLeft, kBoundsStartOther, -kBoundsStartOther, -kBoundsStartOther};
}

}  // namespace

bool& SequenceLoadingFlag() {
    static bool raised = false;
    return raised;
}

// The flag defaults must add up to kDefaultSequenceFlags: 0x1 + 0x2 + 0x4 + 0x10 + 0x20 = 0x37. A
// newly constructed sequence holds only 0x1.
PARVEL_REGISTER(CSequence, 120.0f) {
    // Nameless, so only the binary form carries it: the frame slots that follow the properties
    // are read by this count. Without a range it takes every 32-bit value.
    r.Enum<&Self::m_FrameCount>("").Hidden().Setter<&Self::SetFrameCount>();
    r.Float<&Self::m_FramesPerSecond>("Image/Frames Per Second")
        .Default(kDefaultSequenceFramesPerSecond);
    r.ListItem<&Self::m_BlitType>("Render/Blit Type", GetBlitTypeList)
        .Default(kDefaultBlitTypeName)
        .Setter<&Self::SetBlitTypeIndex>();
    r.Int<&Self::m_OffsetX>("Render/X Offset").Setter<&Self::SetOffsetX>();
    r.Int<&Self::m_OffsetY>("Render/Y Offset").Setter<&Self::SetOffsetY>();
    r.BitFlag<&Self::m_Flags>("Image/Center Hot Spot", kSequenceCenterHotSpot)
        .Default(true)
        .Setter<&Self::SetFlagBit<kSequenceCenterHotSpot>>();
    r.BitFlag<&Self::m_Flags>("Image/Blended With Black", kSequenceBlendedWithBlack)
        .Default(true)
        .Setter<&Self::SetFlagBit<kSequenceBlendedWithBlack>>();
    r.BitFlag<&Self::m_Flags>("Load/Crop Clor 0", kSequenceCropColor0)
        .Default(true)
        .Setter<&Self::SetFlagBit<kSequenceCropColor0>>();
    r.BitFlag<&Self::m_Flags>("Load/Use 8 Bit Alpha", kSequenceUse8BitAlpha)
        .Default(false)
        .Setter<&Self::SetFlagBit<kSequenceUse8BitAlpha>>();
    r.BitFlag<&Self::m_Flags>("Load/Run Length Encode", kSequenceRunLengthEncode)
        .Default(true)
        .Setter<&Self::SetFlagBit<kSequenceRunLengthEncode>>();
    r.BitFlag<&Self::m_Flags>("Image/Do Dither", kSequenceDoDither)
        .Default(true)
        .Setter<&Self::SetFlagBit<kSequenceDoDither>>();
    r.BitFlag<&Self::m_Flags>("Image/Loss Less 2", kSequenceLossLess)
        .Default(false)
        .Help(kLossLessHelp)
        .Setter<&Self::SetFlagBit<kSequenceLossLess>>();
    r.Enum<&Self::m_JpegQuality>("Image/JPEG Quality 2")
        .Default(kDefaultSequenceJpegQuality)
        .Range(0, 100)
        .Help(kJpegQualityHelp)
        .Setter<&Self::SetJpegQuality>();
    for (const char* name : kObsoleteNames)
        r.ObsoleteProperty(name);
}

CSequence::CSequence() : m_Bounds(EmptyBounds()) {}

// Defined here, where CFrame is a complete type, because destroying the slots deletes the frames.
CSequence::~CSequence() {
    Clear();
}

// Frames.

void CSequence::Clear() {
    m_Frames.clear();
    m_FrameCount = 0;
    // With no frames left there is nothing to read back; a flag left raised would make the next
    // access load the cache in vain.
    m_FramesReleased = false;
}

void CSequence::SetFrameCount(std::uint32_t count) {
    (void)ReadReleasedFrames();
    std::vector<std::unique_ptr<CFrame>> kept;
    kept.swap(m_Frames);
    kept.resize(std::min(count, kMaxSequenceSlots));
    m_Frames.swap(kept);
    m_FrameCount = static_cast<std::uint32_t>(m_Frames.size());
    // Keeps the count as asked, not as capped: for 70,000 the slots stop at 65,535, and
    // ReadCustomPropBin still sees 70,000 and refuses the record.
    m_AnnouncedSlots = count;
}

void CSequence::ResizeSlots(std::uint32_t count) {
    m_AnnouncedSlots = count;
    m_FramesReleased = false;
    // Resizing alone would keep the old frames in the slots that remain. The count is not capped
    // here, so the caller checks it first.
    m_Frames.clear();
    m_Frames.resize(count);
    m_FrameCount = count;
}

// Released frames are read back before the slot is added: the read compares slot counts with the
// cache and would fail with one more.
void CSequence::AppendFrame(std::unique_ptr<CFrame> frame) {
    (void)ReadReleasedFrames();
    m_Frames.push_back(std::move(frame));
    m_FrameCount = static_cast<std::uint32_t>(m_Frames.size());
    RecomputeBounds();
}

void CSequence::TakeFramesFrom(CSequence& other) {
    (void)other.ReadReleasedFrames();
    // The frames this sequence had released are about to be replaced. Were the flag to stay, the
    // next access would load the old cache over the frames taken.
    m_FramesReleased = false;
    m_Frames = std::move(other.m_Frames);
    m_FrameCount = static_cast<std::uint32_t>(m_Frames.size());
    m_Bounds = other.m_Bounds;
    other.Clear();
}

// An empty slot within range gives null too. When reading back fails, the caller still gets the
// frame object, but without pixels.
CFrame* CSequence::GetFrame(std::uint32_t index) const {
    if (m_FramesReleased) [[unlikely]]
        (void)ReadReleasedFrames();
    return index < m_Frames.size() ? m_Frames[index].get() : nullptr;
}

CFrame* CSequence::GetFrameForClock() const {
    if (m_Frames.empty())
        return nullptr;
    (void)ReadReleasedFrames();
    // At most 16,777,215, which a float holds exactly. At 15 frames per second, 2,000 ms give 30,
    // which in a sequence of 12 frames is slot 6.
    const std::uint32_t ticks = GetTickCountMs() & kClockTickMask;
    const float frames = static_cast<float>(ticks) * m_FramesPerSecond * kMillisecondsToSeconds;
    // Halves go to the even neighbour; a negative rate counts from the end.
    const long index = std::lrintf(frames);
    const auto count = static_cast<long>(m_Frames.size());
    long slot = index % count;
    // The remainder takes the sign of the index: -1 % 12 is -1, which becomes slot 11.
    if (slot < 0)
        slot += count;
    return m_Frames[static_cast<std::size_t>(slot)].get();
}

CFrame* CSequence::GetFrameAtFraction(float fraction) const {
    if (m_Frames.empty())
        return nullptr;
    // Truncated toward zero first, so that a fraction just below 0 still gives the first frame;
    // the rest of the negative range, fractions from 1 up and not-a-number give the last.
    const float position = std::trunc(static_cast<float>(m_FrameCount) * fraction);
    // The last frame is the answer unless the position is in range, so no value that does not fit
    // is cast to an unsigned integer. With 8 frames, 0.5 gives 4, -0.1 gives 0, and both -0.2 and
    // 1.0 give 7.
    std::uint32_t index = m_FrameCount - 1;
    if (position >= 0 && position < static_cast<float>(m_FrameCount))
        index = static_cast<std::uint32_t>(position);
    return GetFrame(index);
}

// An answer of 0 can mean the first slot or no match. A null frame finds the first empty slot.
std::uint32_t CSequence::IndexOfFrame(const CFrame* frame) const {
    for (std::uint32_t i = 0; i < m_Frames.size(); ++i) {
        if (m_Frames[i].get() == frame)
            return i;
    }
    return 0;
}

// Without frames this can be the inside-out starting rectangle, whose right lies left of its left;
// callers must expect a negative width.
IRect* CSequence::GetBounds(IRect* out) const {
    *out = m_Bounds;
    return out;
}

// Empty slots add nothing. Frames at (0, 0, 10, 10) and (-5, 2, 8, 20) give (-5, 0, 10, 20).
void CSequence::RecomputeBounds() {
    (void)ReadReleasedFrames();
    m_Bounds = EmptyBounds();
    for (const std::unique_ptr<CFrame>& frame : m_Frames) {
        if (!frame)
            continue;
        const IRect rect = frame->GetRect();
        m_Bounds.left = std::min(m_Bounds.left, rect.left);
        m_Bounds.top = std::min(m_Bounds.top, rect.top);
        m_Bounds.right = std::max(m_Bounds.right, rect.right);
        m_Bounds.bottom = std::max(m_Bounds.bottom, rect.bottom);
    }
}

// Leaves m_Bounds as it was, so the caller recomputes it afterwards. A move by zero returns before
// released pixels are read back.
void CSequence::OffsetFrames(std::int32_t dx, std::int32_t dy) {
    if (dx == 0 && dy == 0)
        return;
    (void)ReadReleasedFrames();
    for (const std::unique_ptr<CFrame>& frame : m_Frames) {
        if (frame)
            frame->OffsetOrigin(-dx, -dy);
    }
}

// For frames just built, which do not have the offset yet. It must run once only: a second call
// would move them again, and frames read from a cache already carry it in their origins.
void CSequence::ApplyOffset() {
    OffsetFrames(m_OffsetX, m_OffsetY);
    RecomputeBounds();
}

CBlitType* CSequence::GetBlitType() const {
    if (m_BlitType == kNoItem)
        return nullptr;
    return GetBlitTypeAt(static_cast<int>(m_BlitType));
}

// Property setters.

void CSequence::SetOffsetX(std::int32_t x) {
    // Takes the old offset back before applying the new one: going from 5 to 8 moves the frames by
    // -5, then by 8. With no frames yet, as while a cache's text is read, only the value is
    // stored.
    OffsetFrames(-m_OffsetX, -m_OffsetY);
    m_OffsetX = x;
    OffsetFrames(m_OffsetX, m_OffsetY);
    RecomputeBounds();
}

void CSequence::SetOffsetY(std::int32_t y) {
    OffsetFrames(-m_OffsetX, -m_OffsetY);
    m_OffsetY = y;
    OffsetFrames(m_OffsetX, m_OffsetY);
    RecomputeBounds();
}

// The value is stored before the handler runs, since the handler saves the properties. The handler
// may also clear and reload the frames, so frame pointers obtained earlier must not be used after
// a setter. An unchanged value starts no rebuild.
void CSequence::ChangeStoredValue(std::uint32_t& field, std::uint32_t value) {
    if (field == value)
        return;
    field = value;
    GetChangeHandler()(*this);
}

void CSequence::SetBlitTypeIndex(ListIndex index) {
    ChangeStoredValue(m_BlitType, index);
}

void CSequence::SetJpegQuality(std::uint32_t quality) {
    ChangeStoredValue(m_JpegQuality, quality);
}

template <std::uint32_t Mask>
void CSequence::SetFlagBit(std::uint32_t maskedWord) {
    // Any non-zero word sets the bit: with mask 0x20, flags 0x17 become 0x37, and a zero word
    // turns them back to 0x17.
    ChangeStoredValue(m_Flags, maskedWord != 0 ? (m_Flags | Mask) : (m_Flags & ~Mask));
}

void CSequence::SetBuildRecord(std::uint32_t flags, ListIndex blitType, float framesPerSecond) {
    m_Flags = flags;
    m_FramesPerSecond = framesPerSecond;
    // A cache from another build may name a blit type this program lacks: it falls back to the
    // default rather than index past the list.
    const auto count = GetBlitTypeList().GetCount();
    if (blitType != kNoItem && blitType >= count) {
        const int fallback = GetBlitTypeList().Find(kDefaultBlitTypeName);
        // Find answers a negative number when the default is not in the list either; the sequence
        // then has no blit type.
        blitType = fallback < 0 ? kNoItem : static_cast<ListIndex>(fallback);
    }
    m_BlitType = blitType;
}

CSequence::ChangeHandler CSequence::GetChangeHandler() const {
    return &CSequence::OnPropertyChanged;
}

// CObject.

void CSequence::ReadCustomProperties(const char* name, const char* value, CObjectFileBuf& stream) {
    if (CompareNoCaseText(name, "Load Black Bias") != 0) {
        CObject::ReadCustomProperties(name, value, stream);
        return;
    }
    if (ParseIntPrefix(value) == 0)
        return;
    const int index = GetBlitTypeList().Find(kBlackBiasBlitTypeName);
    // Written straight to the field, so reading this property starts no rebuild. If the list lacks
    // the type, the present one stays.
    if (index >= 0)
        m_BlitType = static_cast<ListIndex>(index);
}

void CSequence::ResetToDefaults() {
    // The base class sets the properties one by one; without the raised flag, each changed option
    // could save and rebuild the sequence.
    SequenceLoadingScope loading;
    CObject::ResetToDefaults();
    // The frame count is a property whose default is no frames: the frames go with it, so that
    // the count always tells the slots.
    Clear();
}

void CSequence::AddEditorPreview(CJPropertyWindow& window) {
    CObject::AddEditorPreview(window);
    AddSequencePreviewRow(window, *this);
}

// Does not read released frames back, so they count with what they hold now. An empty slot still
// costs its pointer.
std::uint32_t CSequence::GetMemoryUsage() const {
    std::uint32_t usage = GetClass()->GetObjectSize();
    for (const std::unique_ptr<CFrame>& frame : m_Frames) {
        usage += sizeof(CFrame*);
        if (frame)
            usage += frame->GetMemoryUsage();
    }
    return usage;
}

void CSequence::WriteCustomPropBin(CFileBuf& file) const {
    file.WriteI32(m_Bounds.left).WriteI32(m_Bounds.top);
    file.WriteI32(m_Bounds.right).WriteI32(m_Bounds.bottom);
    for (std::uint32_t i = 0; i < m_FrameCount; ++i) {
        const CFrame* frame = GetFrame(i);
        // A frame without area is written as absent and so comes back as a null slot. Three absent
        // slots take 16 + 3 = 19 bytes.
        const bool present = frame && frame->GetWidth() != 0 && frame->GetHeight() != 0;
        file.WriteByte(present ? 1 : 0);
        if (present)
            (void)frame->WriteRaw(file);
    }
}

// The properties must have been read before this, as SetFrameCount leaves both the slot count and
// the announced count that are checked here.
bool CSequence::ReadCustomPropBin(CFileBuf& file) {
    ProfileZoneScope zone(ReadBinaryZone());
    constexpr std::uint32_t kBoundsBytes = 16;
    const std::uint32_t start = file.Tell();
    IRect bounds;
    file.ReadI32(bounds.left).ReadI32(bounds.top).ReadI32(bounds.right).ReadI32(bounds.bottom);
    const std::uint32_t position = file.Tell();
    const std::uint32_t size = file.GetSize();
    // Every slot takes at least its presence byte, so a count beyond the bytes left is a
    // damaged record, not an allocation to attempt.
    const std::uint32_t left = position <= size ? size - position : 0;
    // A short read shows as fewer than 16 bytes passed. The announced count is tested because
    // m_FrameCount is already capped. With 12 bytes left, 20 slots are refused.
    if (position - start != kBoundsBytes || m_AnnouncedSlots > kMaxSequenceSlots ||
        m_FrameCount > left) {
        Clear();
        return false;
    }
    m_Bounds = bounds;
    ResizeSlots(m_FrameCount);
    for (std::uint32_t i = 0; i < m_FrameCount; ++i) {
        std::uint8_t present = 0;
        if (file.Read(&present, 1) != 1) {
            Clear();
            return false;
        }
        if (present == 0)
            continue;
        auto frame = std::make_unique<CFrame>();
        // One unreadable frame discards them all, so a failed read never leaves a partly filled
        // sequence.
        if (!frame->ReadRaw(file)) {
            Clear();
            return false;
        }
        m_Frames[i] = std::move(frame);
    }
    return true;
}
