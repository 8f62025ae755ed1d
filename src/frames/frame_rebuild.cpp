// Loading a frame from its ".Frame" cache, and rebuilding the cache from the source image when
// the source or the description file is newer, or when the cache cannot be read. Depth reduction
// and run-length coding are not cached: they run at every load from the cached 32-bit image.

#include <string>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_open.h"
#include "foundation/system/debug_overlay_text.h"
#include "frames/filters/depth_conversion_stage.h"
#include "frames/filters/frame_filter.h"
#include "frames/frame.h"
#include "frames/frame_cache.h"
#include "frames/images/frame_image_io.h"
#include "objects/files/object_file_access.h"

namespace {

// What the chain asks of every load: a dithered depth stage, run-length coding.
struct FinishingSteps {
    bool dither = false;
    bool runLength = false;
};

FinishingSteps FinishingStepsOf(const CFrameFilter* chain) {
    FinishingSteps steps;
    if (!chain)
        return steps;
    const CFrameFilter* depth = chain->FindStage(kStageDepthConversion);
    steps.dither = depth && depth->IsDithering();
    steps.runLength = chain->HasStage(kStageRunLength) || chain->HasStage(kStageRunLengthAlpha);
    return steps;
}

std::int32_t DepthOfChain(const CFrameFilter* chain) {
    return chain ? chain->GetOwnBitDepth() : static_cast<std::int32_t>(GetDefaultBitDepth());
}

// The source image, preferring the one whose name starts with "-".
std::unique_ptr<CFrameImageIO> FindSource(std::string_view folder, std::string_view name,
                                          OpenFlags openFlags) {
    const std::string folderText(folder);
    std::string hidden = "-";
    hidden += name;
    std::unique_ptr<CFrameImageIO> reader =
        FindSourceImageIO(folderText.c_str(), hidden, openFlags);
    return reader ? std::move(reader) : FindSourceImageIO(folderText.c_str(), name, openFlags);
}

void AnnounceBuild(std::string_view name) {
    DString text;
    text.Format("Building Frame \"%s\" from Source File", std::string(name).c_str());
    GetDebugOverlayText().Print(text.View(), true, 0);
}

}  // namespace

void FinishFrameFromCache(std::int32_t depth, CFrame& frame, bool dither, bool runLength) {
    CFrameFilter chain;
    std::unique_ptr<CFrameFilter> stage = CreateDepthConversionStage(
        dither, depth == -1 ? GetDefaultBitDepth() : static_cast<std::uint32_t>(depth));
    chain.InsertStage(stage);
    if (runLength)
        chain.AddStage(kStageRunLength);
    chain.ApplyAll(frame);
}

void CFrame::TakeImageFrom(CFrame& other) {
    for (int i = 0; i < kBlockCount; ++i)
        m_Blocks[i] = std::move(other.m_Blocks[i]);
    m_Width = other.m_Width;
    m_Height = other.m_Height;
    m_WidthLog2 = other.m_WidthLog2;
    m_HeightLog2 = other.m_HeightLog2;
    m_Flags = other.m_Flags;
    m_OriginX = other.m_OriginX;
    m_OriginY = other.m_OriginY;
    other.Free();
}

bool CFrame::BuildFromSource(CFrameImageIO& reader, std::string_view folder, std::string_view name,
                             const CFrameFilter* chain, OpenFlags openFlags) {
    AnnounceBuild(name);
    CFrameFilter stages;
    const CFrameFilter* buildChain = chain;
    FinishingSteps steps;
    if (GetFrameBuildSettings().compression) {
        // The cache holds the image before depth reduction and run-length coding.
        (chain ? *chain : GetDefaultFrameFilterChain()).CopyStagesTo(stages);
        steps = FinishingStepsOf(&stages);
        stages.RemoveStage(kStageDepthConversion);
        stages.RemoveStage(kStageRunLength);
        stages.RemoveStage(kStageRunLengthAlpha);
        buildChain = &stages;
    }
    if (!reader.Load(*this, buildChain, openFlags))
        return false;
    // The frame becomes exactly what a later load reads; when the cache cannot be written or
    // read back, the frame just built stays.
    CFrame built;
    built.TakeImageFrom(*this);
    const FrameBuildSettings& settings = GetFrameBuildSettings();
    const bool cached =
        built.WriteFrameCache(folder, name, settings.jpegQuality, settings.forceLossless) &&
        ReadFrameCache(folder, name);
    if (!cached) {
        Free();
        TakeImageFrom(built);
    }
    FinishFrameFromCache(DepthOfChain(chain), *this, steps.dither, steps.runLength);
    return true;
}

bool CFrame::LoadFromCache(std::string_view folder, std::string_view name,
                           const CFrameFilter* chain) {
    const bool read = ReadFrameCache(folder, name);
    const FinishingSteps steps = FinishingStepsOf(chain);
    if (read)
        FinishFrameFromCache(chain ? chain->GetOwnBitDepth() : -1, *this, steps.dither,
                             steps.runLength);
    return read;
}

bool CFrame::RebuildFromSource(std::string_view folder, std::string_view name,
                               const CFrameFilter* chain, std::uint32_t /*option*/,
                               OpenFlags openFlags) {
    RemovePalette();
    Free();
    const DString cache = GetFrameCachePath(folder, name);
    // Caches inside archives are read-only: they are never rebuilt.
    if (AreArchivesOn() && FileExistsInArchives(cache.View(), 0))
        return LoadFromCache(folder, name, chain);
    std::unique_ptr<CFrameImageIO> reader = FindSource(folder, name, openFlags);
    const DString description = GetFrameDescriptionPath(folder, name);
    const bool stale = (reader && IsNewer(reader->GetPath().View(), openFlags, cache.View(), 0)) ||
                       IsNewer(description.View(), 0, cache.View(), 0);
    if (!reader)
        return LoadFromCache(folder, name, chain);
    if (!stale && !reader->WantsRebuild() && LoadFromCache(folder, name, chain))
        return true;
    // Stale, asked for, or a current cache that cannot be read: the source makes it again.
    Free();
    return BuildFromSource(*reader, folder, name, chain, openFlags);
}

std::unique_ptr<CFrame> LoadFrameFromFolder(std::string_view folder, std::string_view name,
                                            const CFrameFilter* chain, std::uint32_t option,
                                            OpenFlags openFlags, const ClassInfo* frameClass) {
    const ClassInfo* frameKind = CFrame::SGetClassInfo();
    if (!frameClass)
        frameClass = frameKind;
    if (!frameClass->IsKindOf(frameKind))
        return nullptr;
    const DString description = GetFrameDescriptionPath(folder, name);
    const bool described = DataFileExists(description.View(), 0);
    std::unique_ptr<CObject> object;
    if (described) {
        object = CreateObjectFromFile(description, 0, true, nullptr, false);
        // A description naming some other kind of object does not make a frame.
        if (object && !object->IsKindOf(frameKind))
            return nullptr;
    }
    if (!object) {
        object = frameClass->CreateObject();
        if (!object)
            return nullptr;
        object->ResetToDefaults();
    }
    std::unique_ptr<CFrame> frame(static_cast<CFrame*>(object.release()));
    // A subclass's settings get a description file. It is written before the rebuild as well as
    // after it, so that the cache built now is newer than the description: written only after,
    // it would make the next start rebuild the frame once more. The second save writes nothing
    // unless the rebuild changed a setting.
    const bool describes = !described && frame->GetClass() != frameKind;
    if (describes)
        static_cast<void>(SaveToFile(*frame, description.View(), 0));
    const bool ok = frame->RebuildFromSource(folder, name, chain, option, openFlags);
    if (describes)
        static_cast<void>(SaveToFile(*frame, description.View(), 0));
    return ok ? std::move(frame) : nullptr;
}
