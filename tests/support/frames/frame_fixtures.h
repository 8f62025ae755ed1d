// Fixtures of the frame tests: the process tables every drawing test needs, and run-coded CFrame
// blocks made from pictures (a leading size word, then the rows, each row table entry the byte
// offset of its row's first control byte).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "foundation/files/file_buf.h"
#include "foundation/files/memory_stream.h"
#include "frames/frame.h"
#include "pixels/blit_type_list.h"
#include "pixels/pixel_tables.h"
#include "support/pixels/run_coded_frame.h"

inline std::ostream& operator<<(std::ostream& out, const IRect& r) {
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace fixtures {

// Builds the pixel tables and the blit types once per test process.
class FrameTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!ArePixelTablesBuilt())
            BuildPixelTables();
        if (GetBlitTypeList().GetCount() == 0)
            RegisterBlitTypes();
    }
};

// A run-coded block of bytes: the size word, then the rows one after another.
struct RunBlock {
    std::vector<std::uint8_t> bytes{0, 0, 0, 0};
    std::vector<std::uint32_t> rows;

    void AddRow(const std::vector<std::uint8_t>& row) {
        rows.push_back(static_cast<std::uint32_t>(bytes.size()));
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    void Finish() {
        const auto size = static_cast<std::uint32_t>(bytes.size());
        std::memcpy(bytes.data(), &size, sizeof size);
    }
    void InstallIn(CFrame& frame, FrameBlock block) {
        Finish();
        auto data = std::make_unique<std::uint8_t[]>(bytes.size());
        std::memcpy(data.get(), bytes.data(), bytes.size());
        auto table = std::make_unique<std::uint32_t[]>(std::max<std::size_t>(rows.size(), 2));
        std::memcpy(table.get(), rows.data(), rows.size() * sizeof(std::uint32_t));
        frame.SetBlock(block, std::move(data), static_cast<std::uint32_t>(bytes.size()),
                       std::move(table));
    }
};

// Makes the frame a run-coded frame of the size, depth and storage kind, without blocks.
inline void MakeRunCoded(CFrame& frame, std::uint32_t bits, std::uint32_t storage,
                         std::uint32_t width, std::uint32_t height) {
    frame.Create(width, height, bits);
    frame.SetBlock(FrameBlock::Pixels, nullptr, 0, nullptr);
    frame.SetFlags(DepthFlagOfBits(bits) | storage);
    // Create keeps only the size; the blocks come from the caller.
    ASSERT_EQ(frame.GetWidth(), width);
}

// Encodes the picture's rows into the block.
inline void SetRunRows(CFrame& frame, FrameBlock block, const std::vector<RunRow>& rows) {
    RunBlock runs;
    for (const RunRow& row : rows)
        runs.AddRow(EncodeRunRow(row, static_cast<int>(frame.GetBytesPerPixel())).runs);
    runs.InstallIn(frame, block);
}

// Block 5 from translucent rows and block 4 from their alpha bytes.
inline void SetTranslucentRows(CFrame& frame, const std::vector<RunRow>& rows) {
    SetRunRows(frame, FrameBlock::Fifth, rows);
    RunBlock alpha;
    for (const RunRow& row : rows)
        alpha.AddRow(EncodeRunRow(row, static_cast<int>(frame.GetBytesPerPixel())).alpha);
    alpha.InstallIn(frame, FrameBlock::Fourth);
}

// The pixel (px, py) of a plain frame as a value of its depth.
inline std::uint32_t PixelAt(const CFrame& frame, std::int32_t px, std::int32_t py) {
    std::uint32_t value = 0;
    std::memcpy(&value, frame.PixelAddress(px, py), frame.GetBytesPerPixel());
    return value;
}

}  // namespace fixtures

namespace fixtures {

// A file object over bytes in memory, for the record and cache readers.
class MemoryFileBuf {
public:
    MemoryFileBuf() : MemoryFileBuf(std::vector<std::uint8_t>{}) {}
    explicit MemoryFileBuf(const std::vector<std::uint8_t>& bytes) {
        auto data = std::make_unique<std::uint8_t[]>(bytes.size());
        if (!bytes.empty())
            std::memcpy(data.get(), bytes.data(), bytes.size());
        auto stream = std::make_unique<MemoryStream>(std::move(data),
                                                     static_cast<std::uint32_t>(bytes.size()));
        m_Stream = stream.get();
        static_cast<void>(m_File.AttachStream(std::move(stream), 0));
    }
    CFileBuf& File() { return m_File; }
    std::vector<std::uint8_t> Bytes() const {
        return {m_Stream->GetData(), m_Stream->GetData() + m_Stream->GetSize()};
    }

private:
    CFileBuf m_File;
    MemoryStream* m_Stream = nullptr;
};

}  // namespace fixtures
