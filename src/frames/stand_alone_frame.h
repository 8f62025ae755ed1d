#pragma once
// CStandAloneFrame: a single image that is a content object of its own, the item class of the
// engine's frame libraries. Its text file beside the source image ("<name>.txt") carries its
// build settings (run-length coding, cropping, dithering, depth change, lossless or JPEG cache,
// hot-spot centring, black-blend handling) and the blit type it is drawn with. The settings
// become stages of the frame filter chain each time the frame is rebuilt from its source; in the
// level editor a changed setting saves the file and rebuilds the frame at once. Its library owns
// it.

#include <cstdint>
#include <string_view>

#include "frames/frame.h"
#include "objects/properties/list_item_property.h"

class CBlitType;

class CStandAloneFrame : public CFrame {
    PARVEL_CLASS(CStandAloneFrame, CFrame);

public:
    // Bits of the build flags.
    enum BuildFlag : std::uint32_t {
        kLossLess = 0x1,           // the cache is written lossless for this frame
        kRunLengthEncode = 0x2,    // kept run-length coded in memory
        kChangeBitDepth = 0x4,     // converted to the default depth
        kCropColor0 = 0x8,         // cropped to its visible pixels
        kDoDither = 0x10,          // the depth conversion dithers
        kRleAllCopy = 0x20,        // with run-length coding: literals only, no repeats
        kCenterHotSpot = 0x40,     // hot spot in the middle
        kLoadBlackBiased = 0x80,   // prepared for and drawn with "Blend Black Bias"
        kBlendedWithBlack = 0x100  // colour blended over black is restored
    };

    // The blit type the frame is drawn with; null when the list lacks the entry.
    [[nodiscard]] CBlitType* GetBlitType() const;
    [[nodiscard]] ListIndex GetBlitTypeIndex() const { return m_BlitType; }
    [[nodiscard]] bool HasFlag(std::uint32_t mask) const { return (m_BuildFlags & mask) != 0; }
    [[nodiscard]] std::uint32_t GetBuildFlags() const { return m_BuildFlags; }
    [[nodiscard]] std::int32_t GetJpegQuality() const { return m_JpegQuality; }

    // The setters the properties run. A change saves, clears the cache and rebuilds the frame
    // while the level editor is open.
    template <std::uint32_t Mask>
    void SetBuildFlag(std::uint32_t maskedWord) {
        ChangeBuildFlag(Mask, maskedWord != 0);
    }
    void SetLoadBlackBiased(std::uint32_t maskedWord);
    void SetJpegQuality(std::int32_t quality);
    void SetBlitTypeIndex(std::uint32_t index);

    // Setters run while a file is read as well: then they only store their value, and a half-read
    // frame is never saved or rebuilt.
    void BeforeRead() override;
    void AfterRead(PointerVisitor* fixUp) override;
    // Rebuilds through the given chain (the default frame chain when null) with the stages and
    // cache switches that the frame's settings ask for, restoring the switches afterwards. Data
    // derived from the old pixels (mip-maps, largest alpha, grey and shadow copies) is dropped.
    [[nodiscard]] bool RebuildFromSource(std::string_view folder, std::string_view name,
                                         const CFrameFilter* chain, std::uint32_t option,
                                         OpenFlags openFlags) override;

    // The stages a rebuild runs: the chain's (the default frame chain's when null) with those the
    // settings add or remove.
    void MakeRebuildChain(const CFrameFilter* chain, CFrameFilter& stages) const;

private:
    void ChangeBuildFlag(std::uint32_t mask, bool set);
    void OnBuildSettingChanged();
    void DropDerivedData();

    std::uint32_t m_BuildFlags = 0;
    std::int32_t m_JpegQuality = 0;
    ListIndex m_BlitType = 0;
    bool m_Reading = false;
};

// Whether the level editor is open: the editor installs the question at start-up; until then
// the answer is no, and setting changes only change the fields.
using EditorActiveQuery = bool (*)();
void SetEditorActiveQuery(EditorActiveQuery query);
[[nodiscard]] bool IsEditorActive();
