#pragma once
// The stored forms of frames around the ".Frame" cache: the cache's path and extensions, the
// pieces of its image body (quantised, delta-coded planes in one compressed block; or JPEG colour
// with a lossless alpha plane), and the rule that loads a frame from its cache and rebuilds the
// cache from the source image when that is newer. CFrame's own members read and write the files;
// these are the parts that other readers (sequence sheets) and the frame library share.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"

class CFileBuf;
class CFrame;
class CFrameFilter;
class ClassInfo;
class ZlibBlockExpansion;

// Version byte of the raw frame record.
inline constexpr std::uint8_t kRawFrameVersion = 53;
inline constexpr std::uint32_t kRawFrameHeaderSize = 36;
// No block of a raw record may be larger; a larger one means the file is corrupt.
inline constexpr std::uint32_t kMaxRawFrameBlockSize = 16'000'000;

// Form byte of an image body.
enum class FrameCacheForm : std::uint8_t { kJpeg = 0, kLossless = 1 };

// Alpha is stored in steps of 4 so that its deltas pack well; values from 253 count as opaque.
inline constexpr std::uint32_t kCacheAlphaStep = 4;
// JPEG cache bodies of this quality are written at the next one, which looks far better.
inline constexpr std::uint32_t kJpegQualityRaisedFrom = 80;
inline constexpr std::uint32_t kJpegQualityRaisedTo = 90;

// "Cache/<folder>/<name>.Frame".
DString GetFrameCachePath(std::string_view folder, std::string_view name);
// "<folder>/<name>.txt": the frame's description file.
DString GetFrameDescriptionPath(std::string_view folder, std::string_view name);

// "FRAME" while caches are compressed; else by the default depth "frm", "frm16", "frm24",
// "frm32", or "" for any other depth.
const char* GetFrameFileExtension();
// What the frame library scans for.
inline constexpr const char* kFrameDescriptionExtension = "txt";
inline constexpr const char* kFrameSourceExtensions = "TGA,RLA";

// Every byte after the first: 0 stays 0, from 255 - step / 2 it becomes 255, else it is rounded
// down to a multiple of the step (at least the step).
void QuantiseAlphaPlane(std::span<std::uint8_t> plane, std::uint32_t step);
// byte i becomes byte i - byte i-1 (mod 256), against the values before coding; and back.
void DeltaCodeBytes(std::span<std::uint8_t> plane);
void UndoByteDeltas(std::span<std::uint8_t> plane);
// The pixels of a lossless body: planes holds the delta-coded red, green, blue and alpha planes
// of n pixels one after the other; each is undone and its bytes go to their place in the n
// 32-bit pixels, in one pass over the planes.
void InterleaveDeltaPlanes(const std::uint8_t* planes, std::uint32_t n, std::uint8_t* pixels);
// The same for the pixels from..to alone, once those before from are laid.
void InterleaveDeltaPlanes(const std::uint8_t* planes, std::uint32_t n, std::uint8_t* pixels,
                           std::uint32_t from, std::uint32_t to);

// A lossless image body read in pieces, for a reader that spreads a large picture over several
// calls: the frame that CFrame::ReadFrameCacheBody gives, from the same file. Begin reads as far
// as the body's block and its size (the file must stay open until the reading is done); each Step
// then expands the block, makes the frame or lays a slice of its pixels.
class FrameCacheBodyReading {
public:
    FrameCacheBodyReading();
    ~FrameCacheBodyReading();
    FrameCacheBodyReading(const FrameCacheBodyReading&) = delete;
    FrameCacheBodyReading& operator=(const FrameCacheBodyReading&) = delete;

    // At the body's form byte. False for a JPEG body, or one whose block or size does not hold
    // together: a caller then reads the body whole, which answers for it.
    [[nodiscard]] bool Begin(CFileBuf& file);
    // One share of the work; false once the body proves damaged.
    [[nodiscard]] bool Step();
    [[nodiscard]] bool IsDone() const { return m_Stage == Stage::kDone; }
    // The frame once done (plain 32-bit), to take.
    [[nodiscard]] std::unique_ptr<CFrame> TakeFrame();

private:
    enum class Stage { kExpand, kCreate, kInterleave, kDone, kFailed };

    std::unique_ptr<ZlibBlockExpansion> m_Expansion;
    std::unique_ptr<std::uint8_t[]> m_Planes;
    std::unique_ptr<CFrame> m_Frame;
    Stage m_Stage = Stage::kFailed;
    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    std::uint32_t m_NextPixel = 0;
};

// The lossless body after its form byte: the four planes (red, green, blue, alpha) quantised and
// delta-coded in one compressed block, then width and height. The frame is plain 32-bit.
[[nodiscard]] bool EncodeFramePlanes(const CFrame& frame, CFileBuf& file);
// The JPEG body after its form byte: a length word, the JPEG image of the colour, then the alpha
// plane as above. False when no JPEG could be made.
[[nodiscard]] bool EncodeFrameJPEG(const CFrame& frame, CFileBuf& file, std::uint32_t quality);

// Whether a JPEG body of that size is written instead of the lossless one: only when it is
// smaller by more than 5 % after 200 bytes are added to it, so that the colour loss pays.
bool PrefersJpegBody(std::uint32_t jpegSize, std::uint32_t losslessSize);

// The steps that run at every load from the cached 32-bit image: depth reduction (to the default
// depth when depth is -1), dithered or not, and run-length coding when asked.
void FinishFrameFromCache(std::int32_t depth, CFrame& frame, bool dither, bool runLength);

// A frame described by "<folder>/<name>.txt" (or a new object of the class, CFrame when null),
// rebuilt from its source; null when neither the cache nor the source gives it pixels. A
// description naming a class that is not a frame is refused.
[[nodiscard]] std::unique_ptr<CFrame> LoadFrameFromFolder(std::string_view folder,
                                                          std::string_view name,
                                                          const CFrameFilter* chain,
                                                          std::uint32_t option, OpenFlags openFlags,
                                                          const ClassInfo* frameClass);
