// Filling a sequence: from its ".Sequence" cache when that is current, else by building the
// frames from the images of its source folder, writing a new cache and reading it back.
//
// The cache is one compressed block of text (the sequence, then a CSequenceFrameInfoList) and,
// when any frame has pixels, one 32-bit sheet holding every frame as a frame-cache image body.
// Frames are laid left to right in slot order at the top of the sheet; a frame that would take a
// row past the widest frame a sheet can hold starts a further row below the tallest of the row
// before, so long sequences of wide frames still fit.

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/containers/frame_build_settings.h"
#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "foundation/files/memory_stream.h"
#include "foundation/files/zlib_codec.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/system/debug_overlay_text.h"
#include "foundation/system/fatal_error.h"
#include "frames/filters/frame_filter.h"
#include "frames/filters/image_stages.h"
#include "frames/frame.h"
#include "frames/frame_cache.h"
#include "frames/images/frame_image_io.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_cache_reading.h"
#include "frames/sequences/sequence_frame_info.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/libraries/object_file_names.h"
#include "objects/lists/referrer_name.h"
#include "objects/read_policy.h"
#include "pixels/blit_type_list.h"

namespace {

constexpr const char* kPropertiesFileName = "Properties.txt";
constexpr const char* kSequenceCacheExtension = ".Sequence";
constexpr const char* kGamePalettePath = "Cache/Palettes/GamePalette.pal";
constexpr const char* kNormalBlitTypeName = "Normal";
constexpr const char* kAmplifyLightBlitTypeName = "Blend Amplify Light";
constexpr const char* kBlackBiasBlitTypeName = "Blend Black Bias";

// A sequence takes at most this many images; further ones are ignored.
constexpr std::size_t kMaxSequenceImages = 500;
// The longest image file name the file list holds.
constexpr std::size_t kMaxImageNameLength = 199;
// The widest and tallest frame that a sheet can be: frame sizes are 16-bit.
constexpr std::int32_t kMaxSheetSide = 0xFFFF;
// With 8-bit alpha the alpha threshold stage keeps every alpha from 3 up.
constexpr std::uint32_t kEightBitAlphaThreshold = 3;

constexpr int kFrameNumberGap = -4;  // pixels: each number is drawn over the one before

bool s_PropertyChangeBusy = false;

DString Text(std::string_view view) {
    return DString(view);
}

DString SourceFolderPath(std::string_view folder, std::string_view name) {
    DString path;
    path.Format("%s/-%s/", Text(folder).CStr(), Text(name).CStr());
    return path;
}

DString PropertiesPath(std::string_view folder, std::string_view name) {
    DString path = SourceFolderPath(folder, name);
    path += kPropertiesFileName;
    return path;
}

void PrintProgress(const DString& text, bool endLine, int gap) {
    GetDebugOverlayText().Print(text.View(), endLine, gap);
}

// Collects the image names of a source folder once each (without regard to case), refusing
// names longer than the file list holds.
class ImageNameSink : public FileListSink {
public:
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }
    void Add(std::string_view name, const FileInfo*) override {
        if (name.size() > kMaxImageNameLength) {
            DString text;
            text.Format("\"%s\" is an illegal file name because it is more than %d characters long",
                        Text(name).CStr(), static_cast<int>(kMaxImageNameLength));
            ShowFatalErrorAndExit("Illegal file name", text.View());
        }
        if (!Contains(name))
            m_Names.emplace_back(name);
    }
    bool Contains(std::string_view name) const override {
        const DString wanted(name);
        return std::any_of(m_Names.begin(), m_Names.end(),
                           [&](const DString& n) { return n.CompareNoCase(wanted) == 0; });
    }
    std::vector<DString>& Names() { return m_Names; }

private:
    std::vector<DString> m_Names;
};

// The image names of the source folder and of its sub-folders (not those beginning with "-"),
// without their extensions, sorted without regard to case; at most kMaxSequenceImages. Sorting
// comes first, so which images are taken does not depend on the order of the folder listing.
std::vector<DString> ListSourceImages(std::string_view folder, std::string_view name) {
    FileSearchSpec search;
    const DString sourceFolder = SourceFolderPath(folder, name);
    const std::uint32_t types = GetFrameImageIOCount();
    if (types == 0)
        return {};
    search.InitFiles(sourceFolder.View(), GetFrameImageIOExtension(0));
    for (std::uint32_t i = 1; i < types; ++i)
        search.AddExtension(GetFrameImageIOExtension(i));
    search.SetMode(SearchMode::kRecursive);
    search.SetNamesOnly(true);
    ImageNameSink sink;
    EnumerateFiles(sink, search, 0);
    std::vector<DString>& names = sink.Names();
    for (DString& image : names) {
        const int dot = image.FindChar('.', image.GetLength() - 1, false);
        if (dot > 0)
            image = image.Left(dot);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const DString& a, const DString& b) { return a.CompareNoCase(b) < 0; });
    if (names.size() > kMaxSequenceImages)
        names.resize(kMaxSequenceImages);
    return names;
}

// Stage 3 keeps its threshold from construction, so a new stage replaces it.
void SetAlphaThreshold(CFrameFilter& chain, std::uint32_t threshold) {
    if (!chain.HasStage(kStageAlphaThreshold))
        return;
    constexpr float kFullAlpha = 255.0f;
    constexpr float kHalfStep = 0.5f;  // the stage truncates the fraction it is given
    std::unique_ptr<CFrameFilter> stage = std::make_unique<CAlphaThresholdStage>(
        (static_cast<float>(threshold) + kHalfStep) / kFullAlpha);
    (void)chain.RemoveStage(kStageAlphaThreshold);
    (void)chain.InsertStage(stage);
}

bool IsBlitType(ListIndex index, const char* name) {
    const int wanted = GetBlitTypeList().Find(name);
    return wanted >= 0 && index == static_cast<ListIndex>(wanted);
}

// While caches are compressed the depth conversion without dithering and the run-length coding
// run when the cache is read, not before it is written.
void DropStagesDoneAtLoad(CFrameFilter& chain) {
    if (const CFrameFilter* depth = chain.FindStage(kStageDepthConversion);
        depth != nullptr && !depth->IsDithering())
        (void)chain.RemoveStage(kStageDepthConversion);
    (void)chain.RemoveStage(kStageRunLength);
}

// Where each frame of a sequence lies in the sheet, and the sheet's size.
struct SheetLayout {
    CSequenceFrameInfoList infos;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool fits = true;
};

void LayOutSheet(const CSequence& sequence, SheetLayout& layout) {
    std::int32_t x = 0;
    std::int32_t rowTop = 0;
    std::int32_t rowHeight = 0;
    for (std::uint32_t i = 0; i < sequence.GetFrameCount(); ++i) {
        const CFrame* frame = sequence.GetFrame(i);
        if (frame == nullptr) {
            layout.infos.Append(nullptr);
            continue;
        }
        const IRect rect = frame->GetRect();
        const std::int32_t w = rect.Width();
        const std::int32_t h = rect.Height();
        if (x > 0 && x + w > kMaxSheetSide) {
            rowTop += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        auto info = std::make_unique<CFrameInfo>();
        info->m_Left = x;
        info->m_Top = rowTop;
        info->m_Right = x + w;
        info->m_Bottom = rowTop + h;
        info->m_UpperLeftXOffset = frame->GetOriginX();
        info->m_UpperLeftYOffset = frame->GetOriginY();
        layout.infos.Append(std::move(info));
        x += w;
        rowHeight = std::max(rowHeight, h);
        layout.width = std::max(layout.width, x);
        layout.height = std::max(layout.height, rowTop + h);
    }
    layout.fits = layout.width <= kMaxSheetSide && layout.height <= kMaxSheetSide;
}

bool WriteSheet(const CSequence& sequence, const SheetLayout& layout, CFileBuf& file,
                std::uint32_t jpegQuality, bool lossless) {
    const CBlitType* normal = FindBlitType(kNormalBlitTypeName);
    if (normal == nullptr)
        return false;
    CFrame sheet;
    constexpr std::uint32_t kSheetDepth = 32;
    sheet.Create(static_cast<std::uint32_t>(layout.width),
                 static_cast<std::uint32_t>(layout.height), kSheetDepth);
    for (std::uint32_t i = 0; i < sequence.GetFrameCount(); ++i) {
        const CFrame* frame = sequence.GetFrame(i);
        const CFrameInfo* info = layout.infos.GetInfo(i);
        if (frame == nullptr || info == nullptr)
            continue;
        sheet.BlitAt(*frame, info->m_Left - frame->GetOriginX(), info->m_Top - frame->GetOriginY(),
                     *normal);
    }
    return sheet.WriteFrameCacheBody(file, jpegQuality, lossless);
}

// An entry's rectangle must lie within the sheet; anything else is a damaged cache.
bool IsWithinSheet(const CFrameInfo& info, const CFrame& sheet) {
    const auto width = static_cast<std::int32_t>(sheet.GetWidth());
    const auto height = static_cast<std::int32_t>(sheet.GetHeight());
    return info.m_Left >= 0 && info.m_Top >= 0 && info.m_Left <= info.m_Right &&
           info.m_Top <= info.m_Bottom && info.m_Right <= width && info.m_Bottom <= height;
}

bool IsWholeSheet(const CFrameInfo& info, const CFrame& sheet) {
    return info.m_Left == 0 && info.m_Top == 0 &&
           info.m_Right == static_cast<std::int32_t>(sheet.GetWidth()) &&
           info.m_Bottom == static_cast<std::int32_t>(sheet.GetHeight());
}

bool IsInt16(std::int32_t value) {
    return value >= INT16_MIN && value <= INT16_MAX;
}

bool IsFrameOfSheet(const CFrameInfo& info, const CFrame& sheet) {
    return IsWithinSheet(info, sheet) && IsInt16(info.m_UpperLeftXOffset) &&
           IsInt16(info.m_UpperLeftYOffset);
}

std::unique_ptr<CFrame> CutFrame(const CFrameInfo& info, CFrame& sheet, bool alone) {
    auto frame = std::make_unique<CFrame>();
    // A lone frame that fills its sheet, as a background does, takes the sheet's image instead
    // of a copy of it.
    if (alone && IsWholeSheet(info, sheet))
        frame->TakeImageFrom(sheet);
    else
        frame->CopyRect(sheet, {info.m_Left, info.m_Top, info.m_Right, info.m_Bottom});
    return frame;
}

// The steps every load runs on a frame cut from the cached 32-bit sheet.
void FinishCutFrame(const CFrameInfo& info, CFrame& frame, bool dither, bool runLength) {
    FinishFrameFromCache(-1, frame, dither, runLength);
    frame.SetOrigin(info.m_UpperLeftXOffset, info.m_UpperLeftYOffset);
}

// Reads a cache's text, the sequence and then its frame list, and takes the build record.
bool ReadCacheText(CSequence& sequence, std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t size,
                   CSequenceFrameInfoList& infos) {
    CObjectFileBuf text(false);
    if (!text.OpenMemory(std::make_unique<MemoryStream>(std::move(bytes), size), kOpenRead,
                         ObjectIdMode::kNoIds))
        return false;
    {
        // A damaged cache is rebuilt, so its text fails the read instead of ending the program.
        ReadPolicy policy(ReadPolicy::OnFault::kFailRead);
        ReadPolicyScope scope(policy);
        if (!ReadAscii(sequence, text) || !ReadAscii(infos, text) || policy.HasFailed())
            return false;
    }
    sequence.SetBuildRecord(static_cast<std::uint32_t>(infos.m_Flags),
                            static_cast<ListIndex>(infos.m_BlitType), infos.m_FPS);
    return true;
}

}  // namespace

DString GetSequenceCachePath(std::string_view folder, std::string_view name) {
    DString path;
    path.SetPath(GetCacheFolderName(), Text(folder).CStr());
    path += "/";
    path += Text(name);
    path += kSequenceCacheExtension;
    return path;
}

const char* GetSequenceCacheExtension() {
    if (GetFrameBuildSettings().compression)
        return "SEQUENCE";
    switch (GetDefaultBitDepth()) {
    case 8:
        return "seq";
    case 16:
        return "seq16";
    case 24:
        return "seq24";
    case 32:
        return "seq32";
    default:
        return "";
    }
}

CFrameFilter& ApplySequenceFlagsToChain(const CSequence& sequence, CFrameFilter* chain) {
    CFrameFilter& stages = chain != nullptr ? *chain : GetDefaultSequenceChain();
    if (sequence.HasFlag(kSequenceDoDither)) {
        (void)stages.RemoveStage(kStageDepthConversion);
        (void)stages.AddStage(kStageDepthConversionDithered);
    }
    if (sequence.HasFlag(kSequenceUse8BitAlpha)) {
        (void)stages.RemoveStage(kStageRunLength);
        (void)stages.AddStage(kStageRunLengthAlpha);
        SetAlphaThreshold(stages, kEightBitAlphaThreshold);
    }
    if (!sequence.HasFlag(kSequenceRunLengthEncode))
        (void)stages.RemoveStage(kStageRunLength);
    if (sequence.HasFlag(kSequenceCenterHotSpot))
        (void)stages.AddStage(kStageCenterHotSpot);
    if (!sequence.HasFlag(kSequenceBlendedWithBlack))
        (void)stages.RemoveStage(kStageUnblendBlack);
    if (IsBlitType(sequence.GetBlitTypeIndex(), kBlackBiasBlitTypeName)) {
        (void)stages.RemoveStage(kStageUnblendBlack);
        (void)stages.AddStage(kStageBlackBias);
    }
    if (IsBlitType(sequence.GetBlitTypeIndex(), kAmplifyLightBlitTypeName)) {
        (void)stages.RemoveStage(kStageUnblendBlack);
        (void)stages.AddStage(kStageAmplifyLight);
    }
    if (!sequence.HasFlag(kSequenceCropColor0))
        (void)stages.RemoveStage(kStageCropColor0);
    return stages;
}

bool CSequence::Load(std::string_view folder, std::string_view name, const CFrameFilter* chain) {
    const DString cachePath = GetSequenceCachePath(folder, name);
    bool loaded = false;
    if (FileExistsInArchives(cachePath.View(), 0) || !IsCacheStale(folder, name))
        loaded = LoadCache(folder, name);
    if (!loaded) {
        DString text;
        text.Format("Building sequence \"%s/%s\" from Images", Text(folder).CStr(),
                    Text(name).CStr());
        PrintProgress(text, true, 0);
        Clear();
        loaded = BuildFromSource(folder, name, chain) || LoadCache(folder, name);
    }
    m_CacheFolder = loaded ? Text(folder) : DString();
    m_CacheName = loaded ? Text(name) : DString();
    return loaded;
}

bool CSequence::ReleaseFrames() {
    if (m_FramesReleased)
        return true;
    if (m_CacheName.IsEmpty() || m_Frames.empty() ||
        !DataFileExists(GetSequenceCachePath(m_CacheFolder.View(), m_CacheName.View()).View(), 0))
        return false;
    for (const std::unique_ptr<CFrame>& frame : m_Frames) {
        if (frame)
            frame->Free();
    }
    m_FramesReleased = true;
    return true;
}

bool CSequence::ReadReleasedFrames() const {
    if (!m_FramesReleased)
        return true;
    m_FramesReleased = false;
    CSequence cached;
    if (!cached.LoadCache(m_CacheFolder.View(), m_CacheName.View()) ||
        cached.m_Frames.size() != m_Frames.size())
        return false;
    for (std::size_t i = 0; i < m_Frames.size(); ++i) {
        if (m_Frames[i] && cached.m_Frames[i])
            m_Frames[i]->TakeImageFrom(*cached.m_Frames[i]);
    }
    return true;
}

bool CSequence::IsCacheStale(std::string_view folder, std::string_view name) const {
    const DString cachePath = GetSequenceCachePath(folder, name);
    const DString sourceFolder = SourceFolderPath(folder, name);
    for (std::uint32_t i = 0; i < GetFrameImageIOCount(); ++i) {
        DString pattern = sourceFolder;
        pattern += "*";
        pattern += GetFrameImageIOExtension(i);
        if (IsNewer(pattern.View(), 0, cachePath.View(), 0))
            return true;
    }
    if (IsNewer(PropertiesPath(folder, name).View(), 0, cachePath.View(), 0))
        return true;
    constexpr std::uint32_t kPalettedDepth = 8;
    return GetDefaultBitDepth() == kPalettedDepth &&
           IsNewer(kGamePalettePath, 0, cachePath.View(), 0);
}

void CSequence::ReadProperties(std::string_view folder, std::string_view name) {
    const DString path = PropertiesPath(folder, name);
    if (DataFileExists(path.View(), 0)) {
        SequenceLoadingScope loading;
        (void)LoadFromFile(*this, path.View(), kOpenRead | kOpenIntoMemory);
        return;
    }
    ResetToDefaults();
    if (SaveToFile(*this, path.View(), 0))
        return;
    DString text;
    text.Format(
        "The sequence \"%s/%s\" has no Properties.txt or it is unreadable and one cannot be "
        "created!\nIt has most likely been zipped without first being tested in the game.\nUnzip "
        "it and test it, then zip it back up.  Or delete the properties.txt and let the game "
        "build a new one.",
        Text(folder).CStr(), Text(name).CStr());
    ShowFatalErrorAndExit("Can't Read Or Save Properties", text.View());
}

bool CSequence::BuildFromSource(std::string_view folder, std::string_view name,
                                const CFrameFilter* chain) {
    const DString cachePath = GetSequenceCachePath(folder, name);
    if (FileExistsInArchives(cachePath.View(), 0)) {
        DString text;
        text.Format("Sequence \"%s\" could not be re-built because it is storred in an achive",
                    cachePath.CStr());
        ShowFatalErrorAndExit("Fatal Error loading a sequence", text.View());
    }
    const std::vector<DString> images = ListSourceImages(folder, name);
    if (images.empty())
        return false;
    ReadProperties(folder, name);

    CFrameFilter stages;
    (chain != nullptr ? *chain : GetDefaultSequenceChain()).CopyStagesTo(stages);
    ApplySequenceFlagsToChain(*this, &stages);
    if (DataFileExists(cachePath.View(), 0))
        (void)DeleteDataFile(cachePath.View(), 0);
    PrintProgress(DString(" : Seq Frm(?]: "), false, 0);
    const bool runLength = stages.HasStage(kStageRunLength);
    if (GetFrameBuildSettings().compression)
        DropStagesDoneAtLoad(stages);

    Clear();
    DString sourceFolder = SourceFolderPath(folder, name);
    sourceFolder = sourceFolder.Left(sourceFolder.GetLength() - 1);  // without its "/"
    for (std::size_t i = 0; i < images.size(); ++i) {
        DString number;
        number.Format("%04d", static_cast<int>(i + 1));
        PrintProgress(number, false, kFrameNumberGap * static_cast<int>(number.GetLength()));
        auto frame = std::make_unique<CFrame>();
        std::unique_ptr<CFrameImageIO> reader =
            FindSourceImageIO(sourceFolder.CStr(), images[i].View(), 0);
        if (!reader || !reader->Load(*frame, &stages, 0))
            frame.reset();
        m_Frames.push_back(std::move(frame));
        m_FrameCount = static_cast<std::uint32_t>(m_Frames.size());
    }
    ApplyOffset();

    // The frames in memory become the ones read back from the cache; when the cache cannot be
    // written or read back, the built frames stay.
    if (m_FrameCount > 0 &&
        WriteCache(folder, name, m_JpegQuality, HasFlag(kSequenceLossLess), runLength)) {
        CSequence reread;
        if (reread.LoadCache(folder, name))
            TakeFramesFrom(reread);
    }
    return true;
}

bool CSequence::WriteCache(std::string_view folder, std::string_view name,
                           std::uint32_t jpegQuality, bool lossless, bool runLength) const {
    // What was read ahead from the file this replaces would give the frames of before.
    DropPreparedSequenceCache();
    ++SequenceCacheWrites();
    SheetLayout layout;
    layout.infos.m_WasRLE = runLength;
    layout.infos.m_Flags = static_cast<std::int32_t>(m_Flags);
    layout.infos.m_BlitType = static_cast<std::int32_t>(m_BlitType);
    layout.infos.m_FPS = m_FramesPerSecond;
    LayOutSheet(*this, layout);
    if (!layout.fits)
        return false;

    CObjectFileBuf text(false);
    if (!text.OpenMemory(std::make_unique<MemoryStream>(), kOpenCreateWrite | kOpenRead,
                         ObjectIdMode::kNoIds))
        return false;
    WriteAscii(*this, text, true);
    WriteAscii(layout.infos, text, true);
    const std::uint32_t textSize = text.GetSize();
    (void)text.Seek(0);
    const std::uint8_t* bytes = text.MapBytes(textSize);

    const DString path = GetSequenceCachePath(folder, name);
    CFileBuf file;
    if (bytes == nullptr || !CFile_Open(file, path.View(), kOpenCreateWrite | kOpenCreateFolders))
        return false;
    ZlibCodec codec;
    bool written = codec.WriteCompressed(file, bytes, textSize, kCacheCompressionLevel);
    if (written && layout.width > 0 && layout.height > 0)
        written = WriteSheet(*this, layout, file, jpegQuality, lossless);
    const bool closed = file.Close();
    if (!written || !closed) {
        (void)DeleteDataFile(path.View(), 0);
        return false;
    }
    return true;
}

bool CSequence::LoadCache(std::string_view folder, std::string_view name) {
    const DString path = GetSequenceCachePath(folder, name);
    // A cache read ahead in pieces gives its text and finished frames in place of the file's.
    std::unique_ptr<PreparedSequenceCache> prepared = TakePreparedSequenceCache(path);
    CFileBuf file;
    if (!prepared && !CFile_Open(file, path.View(), kOpenRead | kOpenIntoMemory))
        return false;
    ReferrerNameScope referrer(path);
    SequenceLoadingScope loading;
    Clear();

    std::unique_ptr<std::uint8_t[]> textBytes;
    std::uint32_t textSize = 0;
    if (prepared) {
        textBytes = std::move(prepared->text);
        textSize = prepared->textSize;
    } else if (ZlibCodec codec;
               codec.ReadCompressed(file, textBytes, textSize) != CompressedBlockResult::kBlock) {
        return false;
    }
    CSequenceFrameInfoList infos;
    if (!ReadCacheText(*this, std::move(textBytes), textSize, infos))
        return false;

    const std::uint32_t count = infos.GetCount();
    if (prepared) {
        if (prepared->frames.size() != count)
            return false;
        for (std::unique_ptr<CFrame>& frame : prepared->frames)
            AppendFrame(std::move(frame));
        return true;
    }
    if (count == 0)
        return true;
    CFrame sheet;
    if (infos.AllEmpty() || !sheet.ReadFrameCacheBody(file)) {
        for (std::uint32_t i = 0; i < count; ++i)
            AppendFrame(nullptr);
        // A sheet that should be there but cannot be read is a damaged cache: the slots keep
        // the sequence usable, and the answer lets the loader rebuild it.
        return infos.AllEmpty();
    }
    const bool dither = HasFlag(kSequenceDoDither);
    for (std::uint32_t i = 0; i < count; ++i) {
        const CFrameInfo* info = infos.GetInfo(i);
        if (info == nullptr) {
            AppendFrame(nullptr);
            continue;
        }
        if (!IsFrameOfSheet(*info, sheet)) {
            Clear();
            return false;
        }
        std::unique_ptr<CFrame> frame = CutFrame(*info, sheet, count == 1);
        FinishCutFrame(*info, *frame, dither, infos.m_WasRLE);
        AppendFrame(std::move(frame));
    }
    return true;
}

void CSequence::OnPropertyChanged(CSequence& sequence) {
    if (SequenceLoadingFlag() || s_PropertyChangeBusy)
        return;
    s_PropertyChangeBusy = true;
    DString path;
    if (GetObjectFileName(sequence, &path) && SaveToFile(sequence, path.View(), 0)) {
        DString sourceFolder;
        path.SplitPath(&sourceFolder, nullptr);
        DString parent;
        DString dashedName;
        sourceFolder.SplitPath(&parent, &dashedName);
        const DString name = dashedName.Mid(1);
        sequence.Clear();
        (void)sequence.Load(parent.View(), name.View(), nullptr);
    }
    s_PropertyChangeBusy = false;
}

// --- Reading ahead in pieces ---------------------------------------------------------------------

std::uint32_t& SequenceCacheWrites() {
    static std::uint32_t writes = 0;
    return writes;
}

namespace {

// About a third of a millisecond of cutting or finishing frames a step.
constexpr std::uint64_t kFramePixelsPerStep = 256 * 1024;

std::unique_ptr<PreparedSequenceCache>& OfferedCache() {
    static std::unique_ptr<PreparedSequenceCache> offered;
    return offered;
}

}  // namespace

void OfferPreparedSequenceCache(std::unique_ptr<PreparedSequenceCache> prepared) {
    OfferedCache() = std::move(prepared);
}

std::unique_ptr<PreparedSequenceCache> TakePreparedSequenceCache(const DString& path) {
    std::unique_ptr<PreparedSequenceCache>& offered = OfferedCache();
    if (!offered || offered->path != path)
        return nullptr;
    return std::move(offered);
}

void DropPreparedSequenceCache() {
    OfferedCache().reset();
}

SequenceCacheReading::SequenceCacheReading(std::string_view folder, std::string_view name)
    : m_Folder(folder), m_Name(name) {}

SequenceCacheReading::~SequenceCacheReading() = default;

bool SequenceCacheReading::Start() {
    m_WritesAtStart = SequenceCacheWrites();
    const DString path = GetSequenceCachePath(m_Folder.View(), m_Name.View());
    m_Properties = std::make_unique<CSequence>();
    // The load reads a stale cache's sources instead.
    if (!FileExistsInArchives(path.View(), 0) &&
        m_Properties->IsCacheStale(m_Folder.View(), m_Name.View()))
        return false;
    m_File = std::make_unique<CFileBuf>();
    if (!CFile_Open(*m_File, path.View(), kOpenRead | kOpenIntoMemory))
        return false;
    ReferrerNameScope referrer(path);
    SequenceLoadingScope loading;
    ZlibCodec codec;
    std::unique_ptr<std::uint8_t[]> textBytes;
    std::uint32_t textSize = 0;
    if (codec.ReadCompressed(*m_File, textBytes, textSize) != CompressedBlockResult::kBlock)
        return false;
    m_Prepared = std::make_unique<PreparedSequenceCache>();
    m_Prepared->path = path;
    m_Prepared->textSize = textSize;
    m_Prepared->text = std::make_unique<std::uint8_t[]>(std::size_t{textSize} + 1);
    std::copy_n(textBytes.get(), textSize, m_Prepared->text.get());
    m_Infos = std::make_unique<CSequenceFrameInfoList>();
    if (!ReadCacheText(*m_Properties, std::move(textBytes), textSize, *m_Infos))
        return false;
    // A cache without pixels reads at once.
    if (m_Infos->GetCount() == 0 || m_Infos->AllEmpty())
        return false;
    m_Body = std::make_unique<FrameCacheBodyReading>();
    return m_Body->Begin(*m_File);
}

bool SequenceCacheReading::CutNextFrames() {
    const bool dither = m_Properties->HasFlag(kSequenceDoDither);
    std::vector<std::unique_ptr<CFrame>>& frames = m_Prepared->frames;
    std::uint64_t pixels = 0;
    while (m_NextFrame < m_Infos->GetCount() && pixels < kFramePixelsPerStep) {
        const CFrameInfo* info = m_Infos->GetInfo(m_NextFrame);
        if (info == nullptr) {
            frames.push_back(nullptr);
            ++m_NextFrame;
            continue;
        }
        // Cutting a frame and finishing it are a share each.
        if (!m_FrameCut) {
            if (!IsFrameOfSheet(*info, *m_Sheet))
                return false;
            frames.push_back(CutFrame(*info, *m_Sheet, m_Infos->GetCount() == 1));
            m_FrameCut = true;
        } else {
            FinishCutFrame(*info, *frames.back(), dither, m_Infos->m_WasRLE);
            m_FrameCut = false;
            ++m_NextFrame;
        }
        pixels += std::uint64_t{frames.back()->GetWidth()} * frames.back()->GetHeight();
    }
    return true;
}

bool SequenceCacheReading::Step() {
    bool goesOn = true;
    switch (m_Stage) {
    case Stage::kStart:
        goesOn = Start();
        m_Stage = Stage::kSheet;
        break;
    case Stage::kSheet:
        goesOn = m_Body->Step();
        if (goesOn && m_Body->IsDone()) {
            m_Sheet = m_Body->TakeFrame();
            m_Body.reset();
            m_File.reset();
            m_Stage = Stage::kFrames;
        }
        break;
    case Stage::kFrames:
        goesOn = CutNextFrames();
        if (goesOn && m_NextFrame == m_Infos->GetCount()) {
            m_Sheet.reset();
            m_Stage = Stage::kDone;
        }
        break;
    case Stage::kDone:
        break;
    }
    if (!goesOn) {
        m_Prepared.reset();
        m_Body.reset();
        m_File.reset();
        m_Sheet.reset();
        m_Stage = Stage::kDone;
    }
    return m_Stage == Stage::kDone;
}

std::unique_ptr<PreparedSequenceCache> SequenceCacheReading::TakePrepared() {
    // A cache written since the reading began may no longer be the file it read.
    if (m_Stage != Stage::kDone || SequenceCacheWrites() != m_WritesAtStart)
        return nullptr;
    return std::move(m_Prepared);
}
