// Paths and polygons as object files store them: the first byte chooses a shape path's text
// form (read, printed, read again, measured and trimmed) or a polygon's binary record
// (read, then asked the questions the game asks of outlines).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/files/file_buf.h"
#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"
#include "shapes/paths/shape2d_path.h"
#include "shapes/polygons/polygon2d.h"
#include "support/fuzz_input.h"
#include "support/fuzz_setup.h"

namespace {

void ReadPathText(std::span<const uint8_t> bytes) {
    const std::string text(bytes.begin(), bytes.end());
    Shape2DPath path;
    path.ReadText(text.c_str());
    DString printed;
    path.FormatText(printed);
    Shape2DPath again;
    again.ReadText(printed.CStr());
    // What the editor and the drawing of part of a path ask of it.
    float t = 0;
    (void)again.FindNearestSegment({10, 10}, t, nullptr);
    for (uint32_t i = 0; i < again.GetCommandCount(); ++i)
        (void)again.PointAt(i, 0.5f);
    (void)again.IsClosed();
    again.TrimEndByLength(5);
    again.TrimStart(0.5f);
}

void ReadPolygon(std::span<const uint8_t> bytes) {
    CFileBuf file;
    if (!fuzzing::FillMemoryFile(file, bytes))
        return;
    Polygon2D polygon;
    if (!polygon.ReadBinary(file))
        return;
    FloatPoint mean;
    (void)polygon.GetMeanPoint(mean);
    (void)polygon.IsClosed();
    (void)polygon.IsConcave();
    (void)polygon.ContainsPoint(mean.x, mean.y);
    (void)polygon.ContainsPointWithMargin(mean.x, mean.y, 2.0f);
    (void)polygon.Overlaps({0, 0}, polygon, {1, 1});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = fuzzing::StartQuietProcess();
    (void)started;
    std::span<const uint8_t> bytes = fuzzing::AsBytes(data, size);
    if (fuzzing::TakeMode(bytes, 2) == 0)
        ReadPathText(bytes);
    else
        ReadPolygon(bytes);
    return 0;
}
