/*
 * Turns the build settings of a single image into filter stages and cache switches, and rebuilds
 * the image when one of them changes in the editor. The property setters store a value and end in
 * OnBuildSettingChanged, which saves the text file, deletes the caches and calls
 * RebuildFromSource. That in turn drops derived data, builds the stage chain and sets the
 * process-wide switches around the base class's rebuild. During a file read the setters only
 * store, and AfterRead brings the blit type in line with the black-bias flag.
 */
#include "frames/stand_alone_frame.h"

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_open.h"
#include "foundation/files/path_text.h"
#include "frames/filters/frame_filter.h"
#include "frames/filters/run_length_stage.h"
#include "frames/frame_cache.h"
#include "frames/properties/frame_properties.h"
#include "frames/properties/mip_map_frame_property.h"
#include "objects/files/object_file_access.h"
#include "objects/libraries/object_file_names.h"
#include "objects/properties/dynamic_properties.h"
#include "objects/properties/property_kinds.h"
#include "objects/reflection/class_registration.h"
#include "pixels/blit_type_list.h"

namespace {

constexpr const char* kBlackBiasBlitTypeName = "Blend Black Bias";
// "RLE All Copy": a repeat code needs more equal pixels than a row part can hold.
constexpr std::uint32_t kNoRepeatsMinimumRunLength = 64;
// The rebuild from the editor passes this option, as every caller does.
constexpr std::uint32_t kRebuildOption = 1;
// The editor also removes this older cache name, which tools of the artists still look at.
constexpr const char* kEditorCacheExtension = ".frm16";

EditorActiveQuery s_EditorActiveQuery = nullptr;
// Editor rebuilds change process-wide switches, so they must not nest.
bool s_EditorRebuildRunning = false;

// A name the list lacks gives index 0, so the result is always usable as an index but doesn't tell
// whether the name was found.
std::uint32_t IndexOfBlitTypeName(const char* name) {
    const int index = GetBlitTypeList().Find(name);
    return index < 0 ? 0 : static_cast<std::uint32_t>(index);
}

}  // namespace

void SetEditorActiveQuery(EditorActiveQuery query) {
    s_EditorActiveQuery = query;
}

bool IsEditorActive() {
    return s_EditorActiveQuery != nullptr && s_EditorActiveQuery();
}

// The members start at zero; the usual settings come from the defaults given here. The flags that
// default to true add up to 0x11E: run-length coding, depth change, cropping, dithering and black
// unblending.
PARVEL_REGISTER(CStandAloneFrame, 9.0f) {
    r.BitFlag<&Self::m_BuildFlags>("Run Length Encode", kRunLengthEncode)
        .Default(true)
        .Setter<&Self::SetBuildFlag<kRunLengthEncode>>()
        .Help(
            "This controls if the image is held in memory in a compressed format.  Images with "
            "tanslucency must be RLE to see the tanslucency.           Images that are designed "
            "to wrap (like window background textures) or that draw directly to the screen (like "
            "a load spinner) cannont be RLE encoded.");
    r.BitFlag<&Self::m_BuildFlags>("RLE All Copy", kRleAllCopy)
        .Default(false)
        .Setter<&Self::SetBuildFlag<kRleAllCopy>>()
        .Help(
            "This forces a frame that is RLEed to have no Fills in it.  Fills are   when the same "
            "pixel is repeated many times.  Things like JWindow Skin Alpha channels should set "
            "this so that they get the correct texture.   ");
    r.BitFlag<&Self::m_BuildFlags>("Crop Color 0", kCropColor0)
        .Default(true)
        .Setter<&Self::SetBuildFlag<kCropColor0>>();
    r.BitFlag<&Self::m_BuildFlags>("Do Dither", kDoDither)
        .Default(true)
        .Setter<&Self::SetBuildFlag<kDoDither>>();
    r.BitFlag<&Self::m_BuildFlags>("Change Bit Depth", kChangeBitDepth).Default(true).Hidden();
    r.BitFlag<&Self::m_BuildFlags>("Loss Less 2", kLossLess)
        .Default(false)
        .Setter<&Self::SetBuildFlag<kLossLess>>()
        .Help(
            "This controls if the image is saved with lossy or loss less   compression.  Lossy "
            "compression makes a lower quality image   and a smaller file size, Loss Less is "
            "perfect quality but a   larger file size.");
    r.Int<&Self::m_JpegQuality>("JPEG Quality 2")
        .Default(80)
        .Range(0, 100)
        .Setter<&Self::SetJpegQuality>()
        .Help(
            "This controls the quality of the lossy compression.  A higher number makes a higher "
            "quality image with a larger file size.  A lower number will make a lower quality "
            "image with a smaller file size.");
    r.BitFlag<&Self::m_BuildFlags>("Center Hot Spot", kCenterHotSpot)
        .Default(false)
        .Setter<&Self::SetBuildFlag<kCenterHotSpot>>();
    r.BitFlag<&Self::m_BuildFlags>("Blended With Black", kBlendedWithBlack)
        .Default(true)
        .Setter<&Self::SetBuildFlag<kBlendedWithBlack>>();
    // The blit type comes before "Load Black Biased", which sets it: a frame given both keeps the
    // black-bias blend either way.
    r.ListItem<&Self::m_BlitType>("Blit Type", GetBlitTypeList)
        .Default(kDefaultBlitTypeName)
        .Setter<&Self::SetBlitTypeIndex>();
    r.BitFlag<&Self::m_BuildFlags>("Load Black Biased", kLoadBlackBiased)
        .Default(false)
        .Setter<&Self::SetLoadBlackBiased>();
    // These names have no field behind them; they are registered as obsolete only.
    for (const char* obsolete : {"Loss Less", "JPEG Quality", "Quality", "Image Quality", "Dither",
                                 "Remove Dead Alpha", "Remove Black Blending", "Final Bit Depth"})
        r.ObsoleteProperty(obsolete);
}

CBlitType* CStandAloneFrame::GetBlitType() const {
    return GetBlitTypeAt(static_cast<int>(m_BlitType));
}

// An unchanged flag returns early, which spares the editor a save and a rebuild. The test treats
// the mask as one bit: with several bits, HasFlag is true as soon as one is set.
void CStandAloneFrame::ChangeBuildFlag(std::uint32_t mask, bool set) {
    if (HasFlag(mask) == set)
        return;
    m_BuildFlags = set ? (m_BuildFlags | mask) : (m_BuildFlags & ~mask);
    OnBuildSettingChanged();
}

void CStandAloneFrame::SetLoadBlackBiased(std::uint32_t maskedWord) {
    const bool set = maskedWord != 0;
    if (HasFlag(kLoadBlackBiased) == set)
        return;
    // While a file is read the fields are stored as they stand; AfterRead reconciles them.
    if (m_Reading) {
        // Toggling is enough here, as the check above has shown that the bit differs from the
        // wanted value.
        m_BuildFlags ^= kLoadBlackBiased;
        return;
    }
    // The blit type is written first because ChangeBuildFlag may save and rebuild at once, and the
    // file must hold the matching pair. Clearing the flag returns the frame to the default blit
    // type.
    m_BlitType = IndexOfBlitTypeName(set ? kBlackBiasBlitTypeName : kDefaultBlitTypeName);
    ChangeBuildFlag(kLoadBlackBiased, set);
}

void CStandAloneFrame::SetJpegQuality(std::int32_t quality) {
    if (quality == m_JpegQuality)
        return;
    m_JpegQuality = quality;
    OnBuildSettingChanged();
}

// The reverse of SetLoadBlackBiased: the blit type decides the flag. With flags 0x11E, choosing
// "Blend Black Bias" gives 0x19E, and choosing another type afterwards gives 0x11E again. The flag
// is written directly, so the two setters don't call each other and one change causes one rebuild.
void CStandAloneFrame::SetBlitTypeIndex(std::uint32_t index) {
    if (index == m_BlitType)
        return;
    m_BlitType = index;
    if (m_Reading)
        return;
    const CBlitType* chosen = GetBlitTypeAt(static_cast<int>(index));
    // The null test matters: if neither lookup found a blit type, two nulls would compare equal
    // and set the flag.
    const bool blackBiased = chosen != nullptr && chosen == FindBlitType(kBlackBiasBlitTypeName);
    m_BuildFlags = blackBiased ? (m_BuildFlags | kLoadBlackBiased)
                               : (m_BuildFlags & ~std::uint32_t{kLoadBlackBiased});
    OnBuildSettingChanged();
}

void CStandAloneFrame::BeforeRead() {
    CFrame::BeforeRead();
    m_Reading = true;
}

// Both fields are known only now, whatever order the file gave them in. A set black-bias flag wins
// over the blit type that was read.
void CStandAloneFrame::AfterRead(PointerVisitor* fixUp) {
    CFrame::AfterRead(fixUp);
    m_Reading = false;
    if (HasFlag(kLoadBlackBiased))
        m_BlitType = IndexOfBlitTypeName(kBlackBiasBlitTypeName);
}

// These properties were computed from the pixels about to be replaced. They are removed before the
// rebuild starts, so they are gone even when it fails.
void CStandAloneFrame::DropDerivedData() {
    DynamicPropertyStore* store = GetDynamicPropertyStore();
    if (store == nullptr)
        return;
    (void)store->Remove(CMipMapFrameProperty::Descriptor());
    (void)store->Remove(CMaxAlphaFrameProperty::Descriptor());
    (void)store->Remove(CGrayscaleFrameProperty::Descriptor());
    (void)store->Remove(CWithShadowFrameProperty::Descriptor());
}

// Works on a copy, leaving the given chain as it was. Stages the settings govern are added or
// removed explicitly, so the flags override what the chain held. Flags 0x11E ask for unblending,
// dithered depth conversion, run-length coding and cropping, and take hot-spot centring out.
void CStandAloneFrame::MakeRebuildChain(const CFrameFilter* chain, CFrameFilter& stages) const {
    (chain != nullptr ? *chain : GetDefaultFrameFilterChain()).CopyStagesTo(stages);
    (void)stages.RemoveStage(kStageRunLength);
    (void)stages.RemoveStage(kStageDepthConversion);
    if (HasFlag(kBlendedWithBlack))
        (void)stages.AddStage(kStageUnblendBlack);
    else
        (void)stages.RemoveStage(kStageUnblendBlack);
    if (HasFlag(kLoadBlackBiased)) {
        (void)stages.RemoveStage(kStageUnblendBlack);
        // Brings unblending back unless the frames are 8-bit, as no depth stage is present yet.
        (void)stages.AddStage(kStageBlackBias);
    }
    // The dither flag only picks the variant; without the depth-change flag it has no effect.
    if (HasFlag(kChangeBitDepth))
        (void)stages.AddStage(HasFlag(kDoDither) ? kStageDepthConversionDithered
                                                 : kStageDepthConversion);
    if (HasFlag(kRunLengthEncode))
        (void)stages.AddStage(kStageRunLength);

    if (HasFlag(kCenterHotSpot))
        (void)stages.AddStage(kStageCenterHotSpot);
    else
        (void)stages.RemoveStage(kStageCenterHotSpot);
    if (HasFlag(kCropColor0))
        (void)stages.AddStage(kStageCropColor0);
    else
        (void)stages.RemoveStage(kStageCropColor0);
}

// The base class reads the lossless, quality and run-length switches from process-wide state, so
// they are set just before its call and put back right after it. A return added in between would
// leave this frame's settings in force for the next one.
bool CStandAloneFrame::RebuildFromSource(std::string_view folder, std::string_view name,
                                         const CFrameFilter* chain, std::uint32_t option,
                                         OpenFlags openFlags) {
    DropDerivedData();
    CFrameFilter stages;
    MakeRebuildChain(chain, stages);
    FrameBuildSettings& settings = GetFrameBuildSettings();
    settings.forceLossless = HasFlag(kLossLess);
    settings.jpegQuality = static_cast<std::uint32_t>(m_JpegQuality);
    // The run length is put back to the value found here, whereas the lossless and quality
    // switches go back to fixed defaults.
    const std::uint32_t minimumRunLength = GetMinimumRunLength();
    if (HasFlag(kRunLengthEncode) && HasFlag(kRleAllCopy))
        SetMinimumRunLength(kNoRepeatsMinimumRunLength);

    const bool rebuilt = CFrame::RebuildFromSource(folder, name, &stages, option, openFlags);

    SetMinimumRunLength(minimumRunLength);
    settings.forceLossless = false;
    settings.jpegQuality = kDefaultFrameWriteQuality;
    return rebuilt;
}

// Does nothing during a file read, outside the editor, or while another editor rebuild is running;
// the field keeps its new value in each case.
void CStandAloneFrame::OnBuildSettingChanged() {
    if (m_Reading || !IsEditorActive() || s_EditorRebuildRunning)
        return;
    DString path;
    // A frame without a file name has nowhere to save to and no source to rebuild from.
    if (!GetObjectFileName(*this, &path))
        return;
    s_EditorRebuildRunning = true;
    // The settings live in the text file beside the image, never in the image itself.
    SetFileExtension(path, ".txt");
    (void)SaveToFile(*this, path.View(), 0);
    // A path "Resources/Icons/Coin.txt" splits into the folder "Resources/Icons" and the name
    // "Coin", and the older cache is then "-Coin.frm16" in that folder below the cache folder.
    DString folder;
    DString name;
    path.SplitPath(&folder, &name);
    SetFileExtension(name, "");
    DString oldCache;
    oldCache.Format("%s/%s/-%s%s", GetCacheFolderName(), folder.CStr(), name.CStr(),
                    kEditorCacheExtension);
    (void)DeleteDataFile(oldCache.View(), 0);
    // The cache itself goes too, so that a save within the file times' resolution still rebuilds.
    (void)DeleteDataFile(GetFrameCachePath(folder.View(), name.View()).View(), 0);
    (void)RebuildFromSource(folder.View(), name.View(), nullptr, kRebuildOption, 0);
    // Reached whether or not the rebuild succeeded, so a failed one doesn't block later changes.
    s_EditorRebuildRunning = false;
}
