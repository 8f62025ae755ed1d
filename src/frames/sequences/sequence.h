#pragma once
// CSequence: an animated sequence, an ordered list of frames shown one after another at a frame
// rate, with the rectangle that bounds them all, the blit type they are drawn with, an offset that
// moves every frame and the options that decide how its frames are built from source images.
// Sequences are content: the sequence library creates and names them, each one is filled from its
// ".Sequence" cache or built from the images of its source folder (sequence_cache.cpp), props play
// them and game code draws their frames by index, by fraction or by the clock. The sequence owns
// its frames.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/strings/dstring.h"
#include "objects/properties/list_item_property.h"
#include "objects/reflection/object.h"
#include "pixels/frame_pixels.h"

class CBlitType;
class CFrame;
class CFrameFilter;

// The build options of a sequence's flags word.
enum SequenceFlag : std::uint32_t {
    kSequenceCenterHotSpot = 0x1,
    kSequenceBlendedWithBlack = 0x2,
    kSequenceCropColor0 = 0x4,
    kSequenceUse8BitAlpha = 0x8,
    kSequenceRunLengthEncode = 0x10,
    kSequenceDoDither = 0x20,
    kSequenceLossLess = 0x40,
};
// What a freshly constructed sequence holds, and what its property defaults give.
inline constexpr std::uint32_t kNewSequenceFlags = kSequenceCenterHotSpot;
inline constexpr std::uint32_t kDefaultSequenceFlags =
    kSequenceCenterHotSpot | kSequenceBlendedWithBlack | kSequenceCropColor0 |
    kSequenceRunLengthEncode | kSequenceDoDither;
inline constexpr float kDefaultSequenceFramesPerSecond = 15.0f;
inline constexpr std::uint32_t kDefaultSequenceJpegQuality = 80;
// The most frame slots a sequence takes. Folders give at most 500 frames; a count beyond this
// cap can only come from a damaged record or a stray edit, and must not become an allocation.
inline constexpr std::uint32_t kMaxSequenceSlots = 0xFFFF;

// Raised while sequence properties are being read, so that the values a reader sets start no
// rebuild. One flag for all sequences; SequenceLoadingScope raises it and puts it back.
bool& SequenceLoadingFlag();

class SequenceLoadingScope {
public:
    SequenceLoadingScope() : m_Previous(SequenceLoadingFlag()) { SequenceLoadingFlag() = true; }
    ~SequenceLoadingScope() { SequenceLoadingFlag() = m_Previous; }
    SequenceLoadingScope(const SequenceLoadingScope&) = delete;
    SequenceLoadingScope& operator=(const SequenceLoadingScope&) = delete;

private:
    bool m_Previous;
};

class CSequence : public CObject {
    PARVEL_CLASS(CSequence, CObject);

public:
    using ChangeHandler = void (*)(CSequence& sequence);

    CSequence();
    ~CSequence() override;

    // --- CObject ----------------------------------------------------------------------------
    // "Load Black Bias" with a non-zero value selects "Blend Black Bias".
    void ReadCustomProperties(const char* name, const char* value, CObjectFileBuf& stream) override;
    // The bounds, then per slot a presence byte and, when present, the frame's raw record.
    void WriteCustomPropBin(CFileBuf& file) const override;
    [[nodiscard]] bool ReadCustomPropBin(CFileBuf& file) override;
    void ResetToDefaults() override;
    std::uint32_t GetMemoryUsage() const override;
    // Adds the editor's preview row below the properties.
    void AddEditorPreview(CJPropertyWindow& window) override;

    // --- Building and caches (sequence_cache.cpp) --------------------------------------------
    // Builds the frames from the images of "<folder>/-<name>/" through the chain (the default
    // sequence chain when null), writes the cache and takes the frames read back from it. False
    // when the folder holds no image.
    [[nodiscard]] virtual bool BuildFromSource(std::string_view folder, std::string_view name,
                                               const CFrameFilter* chain);
    // Exports every frame as a bitmap under "AVIs/" with the text of a conversion batch file.
    virtual void SaveAsAVI();
    // Reads the cache file; false when it is missing or damaged.
    [[nodiscard]] virtual bool LoadCache(std::string_view folder, std::string_view name);
    [[nodiscard]] virtual bool WriteCache(std::string_view folder, std::string_view name,
                                          std::uint32_t jpegQuality, bool lossless,
                                          bool runLength) const;
    virtual ChangeHandler GetChangeHandler() const;

    // From the cache when it is current (or stored in an archive), else built from the sources.
    [[nodiscard]] bool Load(std::string_view folder, std::string_view name,
                            const CFrameFilter* chain);
    [[nodiscard]] bool IsCacheStale(std::string_view folder, std::string_view name) const;
    // Reads "Properties.txt" of the source folder, or writes one of the defaults when it is
    // missing.
    void ReadProperties(std::string_view folder, std::string_view name);
    // Saves the properties and rebuilds the sequence; what the property setters call.
    static void OnPropertyChanged(CSequence& sequence);

    // --- Frames -----------------------------------------------------------------------------
    // Moves the origin of every frame by (-dx, -dy).
    virtual void OffsetFrames(std::int32_t dx, std::int32_t dy);
    virtual CFrame* GetFrameByIndex(std::uint32_t index) const { return GetFrame(index); }
    // Null when the index is at or past the frame count.
    virtual CFrame* GetFrame(std::uint32_t index) const;
    // The frame the clock points at: the tick count's low 24 bits times the frame rate.
    virtual CFrame* GetFrameForClock() const;
    // The frame at that fraction of the length; out of range gives the last frame.
    virtual CFrame* GetFrameAtFraction(float fraction) const;
    virtual std::uint32_t GetFrameCount() const { return m_FrameCount; }
    virtual float GetFramesPerSecond() const { return m_FramesPerSecond; }
    // The first slot holding the frame; 0 when it is absent.
    virtual std::uint32_t IndexOfFrame(const CFrame* frame) const;
    virtual IRect* GetBounds(IRect* out) const;
    // The union of every frame's rectangle, its origin included.
    virtual void RecomputeBounds();
    // Called before a browser reads the frames or bounds; nothing needs doing here.
    virtual void OnBeforeAccess() {}
    // Moves the frames by the X and Y offset, then recomputes the bounds.
    virtual void ApplyOffset();

    // The blit type at the stored index of the blit-type list; null for none.
    CBlitType* GetBlitType() const;
    // Deletes every frame; the properties and the bounds stay.
    void Clear();

    // --- Letting go of the pixels -------------------------------------------------------------
    // Frees the pixels of every frame while the frames themselves, their count, the bounds and
    // the properties stay, so that whoever holds the sequence or one of its frames still holds a
    // live object (an empty frame until it is read again). The next access to a frame through
    // the sequence reads the pixels back from the cache they were loaded from. Only a sequence
    // that Load filled and whose cache is still there can do this; answers whether it did.
    bool ReleaseFrames();
    bool HasReleasedFrames() const { return m_FramesReleased; }
    // Reads released frames back into the same frame objects now; nothing when none are
    // released. False when the cache no longer reads as the same frames: they then stay empty.
    bool ReadReleasedFrames() const;
    // Appends a slot (null for an empty one) and recomputes the bounds.
    void AppendFrame(std::unique_ptr<CFrame> frame);
    // Takes over the frames and bounds of another sequence, leaving it empty.
    void TakeFramesFrom(CSequence& other);

    std::uint32_t GetFlags() const { return m_Flags; }
    bool HasFlag(std::uint32_t flag) const { return (m_Flags & flag) != 0; }
    ListIndex GetBlitTypeIndex() const { return m_BlitType; }
    std::uint32_t GetJpegQuality() const { return m_JpegQuality; }
    std::int32_t GetOffsetX() const { return m_OffsetX; }
    std::int32_t GetOffsetY() const { return m_OffsetY; }

    // The setters that the properties run; the flag setters take the masked word.
    void SetBlitTypeIndex(ListIndex index);
    void SetOffsetX(std::int32_t x);
    void SetOffsetY(std::int32_t y);
    void SetJpegQuality(std::uint32_t quality);
    // The slots become that many (at most kMaxSequenceSlots); frames past the end are deleted,
    // new slots are empty.
    void SetFrameCount(std::uint32_t count);
    // What a cache records of the build; no change handler runs.
    void SetBuildRecord(std::uint32_t flags, ListIndex blitType, float framesPerSecond);

private:
    template <std::uint32_t Mask>
    void SetFlagBit(std::uint32_t maskedWord);
    void ChangeStoredValue(std::uint32_t& field, std::uint32_t value);
    void ResizeSlots(std::uint32_t count);

    std::vector<std::unique_ptr<CFrame>> m_Frames;
    IRect m_Bounds;
    std::uint32_t m_Flags = kNewSequenceFlags;
    ListIndex m_BlitType = kNoItem;
    float m_FramesPerSecond = kDefaultSequenceFramesPerSecond;
    std::uint32_t m_FrameCount = 0;
    std::int32_t m_OffsetX = 0;
    std::int32_t m_OffsetY = 0;
    std::uint32_t m_JpegQuality = kDefaultSequenceJpegQuality;
    // The count last given to SetFrameCount, before the cap: a binary record that announces more
    // slots than a sequence takes is damaged.
    std::uint32_t m_AnnouncedSlots = 0;
    // Where Load found the frames, so that released frames can be read again.
    DString m_CacheFolder;
    DString m_CacheName;
    mutable bool m_FramesReleased = false;
};

// The ".Sequence" cache of a sequence: "Cache/<folder>/<name>.Sequence".
DString GetSequenceCachePath(std::string_view folder, std::string_view name);
// The extension the sequence library looks for in the cache folder: "SEQUENCE" while caches are
// compressed, else by the default depth "seq", "seq16", "seq24", "seq32", or "" for another.
const char* GetSequenceCacheExtension();
// Adjusts the chain (the default sequence chain when null) by the sequence's flags and blit type,
// and answers it.
CFrameFilter& ApplySequenceFlagsToChain(const CSequence& sequence, CFrameFilter* chain);
