// A run-coded frame in memory for the pixel tests, and the encoder that makes one from a picture:
// rows of skip, literal and fill runs in up to five blocks, each with its own row table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pixels/frame_pixels.h"

// One row of a layer: a value per pixel, or nothing where the layer is transparent, with the
// pixel's alpha byte for translucent rows.
struct RunPixel {
    std::optional<std::uint32_t> value;
    std::uint8_t alpha = 255;
};
using RunRow = std::vector<RunPixel>;

struct EncodedRow {
    std::vector<std::uint8_t> runs;
    std::vector<std::uint8_t> alpha;  // one per literal pixel, one per fill run
};

// Skips of up to 127, fills of three or more equal pixels (equal alpha too), literals otherwise,
// runs of up to 63. With emptyRuns, each row starts with an empty literal and an empty fill.
inline EncodedRow EncodeRunRow(const RunRow& row, int valueBytes, bool emptyRuns = false) {
    EncodedRow out;
    const auto putValue = [&](std::uint32_t value) {
        for (int k = 0; k < valueBytes; ++k)
            out.runs.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    };
    if (emptyRuns) {
        out.runs.push_back(0x40);
        out.runs.push_back(0x00);
        putValue(0xabcdef);
        out.alpha.push_back(0x77);
    }
    const auto same = [&](std::size_t a, std::size_t b) {
        return row[a].value && row[b].value && *row[a].value == *row[b].value &&
               row[a].alpha == row[b].alpha;
    };
    std::size_t x = 0;
    while (x < row.size()) {
        if (!row[x].value) {
            std::size_t n = 0;
            while (x + n < row.size() && !row[x + n].value && n < 127)
                ++n;
            out.runs.push_back(static_cast<std::uint8_t>(0x80 | n));
            x += n;
            continue;
        }
        std::size_t repeat = 1;
        while (x + repeat < row.size() && repeat < 63 && same(x, x + repeat))
            ++repeat;
        if (repeat >= 3) {
            out.runs.push_back(static_cast<std::uint8_t>(repeat));
            putValue(*row[x].value);
            out.alpha.push_back(row[x].alpha);
            x += repeat;
            continue;
        }
        std::size_t n = 0;
        while (x + n < row.size() && row[x + n].value && n < 63 &&
               !(x + n + 2 < row.size() && same(x + n, x + n + 1) && same(x + n, x + n + 2)))
            ++n;
        if (n == 0)
            n = 1;
        out.runs.push_back(static_cast<std::uint8_t>(0x40 | n));
        for (std::size_t i = 0; i < n; ++i) {
            putValue(*row[x + i].value);
            out.alpha.push_back(row[x + i].alpha);
        }
        x += n;
    }
    return out;
}

class RunCodedFrame final : public CFramePixels {
public:
    RunCodedFrame(std::uint32_t bits, std::uint32_t storage, std::uint32_t width,
                  std::uint32_t height)
        : m_Flags(DepthFlagOfBits(bits) | storage), m_Width(width), m_Height(height) {}

    // A layer or run block from its rows.
    void SetBlock(FrameBlock block, const std::vector<RunRow>& rows, bool emptyRuns = false) {
        Block& runs = m_Blocks[Index(block)];
        runs = {};
        for (const RunRow& row : rows) {
            runs.rowTable.push_back(static_cast<std::uint32_t>(runs.data.size()));
            const EncodedRow encoded = EncodeRunRow(row, BytesPerValue(), emptyRuns);
            runs.data.insert(runs.data.end(), encoded.runs.begin(), encoded.runs.end());
        }
    }
    // Block 5 from translucent rows and block 4 from their alpha bytes.
    void SetTranslucent(const std::vector<RunRow>& rows, bool emptyRuns = false) {
        SetBlock(FrameBlock::Fifth, rows, emptyRuns);
        Block& alpha = m_Blocks[Index(FrameBlock::Fourth)];
        alpha = {};
        for (const RunRow& row : rows) {
            alpha.rowTable.push_back(static_cast<std::uint32_t>(alpha.data.size()));
            const EncodedRow encoded = EncodeRunRow(row, BytesPerValue(), emptyRuns);
            alpha.data.insert(alpha.data.end(), encoded.alpha.begin(), encoded.alpha.end());
        }
    }
    // A block of hand-written run bytes, one row each.
    void SetRawBlock(FrameBlock block, const std::vector<std::vector<std::uint8_t>>& rows) {
        Block& runs = m_Blocks[Index(block)];
        runs = {};
        for (const auto& row : rows) {
            runs.rowTable.push_back(static_cast<std::uint32_t>(runs.data.size()));
            runs.data.insert(runs.data.end(), row.begin(), row.end());
        }
    }

    std::uint32_t GetFlags() const override { return m_Flags; }
    std::uint32_t GetWidth() const override { return m_Width; }
    std::uint32_t GetHeight() const override { return m_Height; }
    std::uint32_t GetPitch() const override { return m_Width; }
    std::uint8_t* GetPixels() const override { return Data(FrameBlock::Pixels); }
    const std::uint32_t* GetRowTable() const override { return Rows(FrameBlock::Pixels); }
    const std::uint8_t* GetBlockData(FrameBlock block) const override { return Data(block); }
    const std::uint32_t* GetBlockRowTable(FrameBlock block) const override { return Rows(block); }

    IRect Rect() const {
        return {0, 0, static_cast<std::int32_t>(m_Width), static_cast<std::int32_t>(m_Height)};
    }

private:
    struct Block {
        std::vector<std::uint8_t> data;
        std::vector<std::uint32_t> rowTable;
    };

    static std::size_t Index(FrameBlock block) { return static_cast<std::size_t>(block) - 1; }
    int BytesPerValue() const { return static_cast<int>(BitsPerPixelOfFlags(m_Flags) / 8); }
    std::uint8_t* Data(FrameBlock block) const {
        const Block& b = m_Blocks[Index(block)];
        return b.rowTable.empty() ? nullptr : const_cast<std::uint8_t*>(b.data.data());
    }
    const std::uint32_t* Rows(FrameBlock block) const {
        const Block& b = m_Blocks[Index(block)];
        return b.rowTable.empty() ? nullptr : b.rowTable.data();
    }

    std::uint32_t m_Flags;
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::array<Block, 5> m_Blocks;
};
