// Drawing a worm, which the board does for every worm in every frame: the body's path through its
// waypoints, trimmed to the body, the textured band and the two sprites. The waypoints find their
// cells on a full board whose cell lookup walks the list, as a glyph's records do; with the board
// unchanged they keep the cells they found, and the second benchmark shows what a lookup of every
// waypoint in every frame would cost. Items are waypoints drawn.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_services.h"
#include "game/board/parvel_primitive.h"
#include "game/rules/worms/parvel_worm.h"
#include "game/rules/worms/worm_style_sheet.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_hooks.h"

namespace {

constexpr std::uint32_t kBoardCells = 600;
constexpr std::uint32_t kWormCells = 12;

// A board of many cells whose lookup by grid position walks them all, as the records' lists do.
class WalkedBoard final : public BoardServices {
public:
    WalkedBoard() {
        for (std::uint32_t i = 0; i < kBoardCells; ++i) {
            auto cell = std::make_unique<CParvelPrimitive>();
            cell->SetGridPosition(0, i % 30, i / 30, 0);
            const float t = static_cast<float>(i % 30);
            cell->SetPosition(100 + 24 * t,
                              100 + 20 * static_cast<float>(i / 30) + 30 * std::sin(t * 0.6f));
            m_Cells.push_back(std::move(cell));
        }
    }
    CParvelPrimitive* FindOpenBoardPrimitive(std::uint32_t, std::uint32_t u, std::uint32_t v,
                                             std::uint32_t w) override {
        for (const auto& cell : m_Cells)
            if (cell->IsAtGridPosition(u, v, w))
                return cell.get();
        return nullptr;
    }
    std::uint32_t GetBoardChangeCounter() override { return counter; }
    CParvelPrimitive& Cell(std::uint32_t i) { return *m_Cells[i]; }

    std::uint32_t counter = 0;

private:
    std::vector<std::unique_ptr<CParvelPrimitive>> m_Cells;
};

class BenchScreen final : public PlayfieldHooks {
public:
    BenchScreen() { frame.Create(800, 600, 32); }
    CFrame* GetScreenDrawFrame() override { return &frame; }
    CFrame frame;
};

std::unique_ptr<CFrame> SolidFrame(std::uint32_t width, std::uint32_t height) {
    auto frame = std::make_unique<CFrame>();
    frame->Create(width, height, 32);
    const std::uint32_t word = 0xFFC8A064;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            std::memcpy(
                frame->PixelAddress(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                &word, sizeof word);
    frame->SetOrigin(-static_cast<std::int32_t>(width / 2), -static_cast<std::int32_t>(height / 2));
    return frame;
}

// The default sequences and a kind of the defaults, made once.
ListIndex StartContent() {
    static const ListIndex kind = [] {
        BuildClassRecords();
        // Entry 0 of the sequences stands for none.
        if (GetSequenceLibrary().GetCount() == 0)
            (void)GetSequenceLibrary().AddLoadedItem(std::make_unique<CSequence>(), "!None");
        const struct {
            const char* name;
            std::uint32_t width;
            std::uint32_t height;
        } sequences[] = {{"Default Snake Body", 32, 16},
                         {"Default Snake Head", 26, 26},
                         {"Default Snake Tail", 28, 18}};
        for (const auto& s : sequences)
            if (GetSequenceLibrary().Find(s.name) < 0) {
                auto sequence = std::make_unique<CSequence>();
                sequence->AppendFrame(SolidFrame(s.width, s.height));
                (void)GetSequenceLibrary().AddLoadedItem(std::move(sequence), s.name);
            }
        auto sheet = std::make_unique<CParvelWormStyleSheet>();
        sheet->ResetToDefaults();
        return static_cast<ListIndex>(
            GetWormStyleSheetLibrary().AddLoadedItem(std::move(sheet), "Bench Worm"));
    }();
    return kind;
}

struct DrawnWorm {
    DrawnWorm() {
        const ListIndex kind = StartContent();
        board = new WalkedBoard;
        previousBoard = SetBoardServices(std::unique_ptr<BoardServices>(board));
        previousScreen = SetPlayfieldHooks(std::make_unique<BenchScreen>());
        worm.SetStyleSheetIndex(kind);
        // Along the board's last row, so that every lookup walks most of the board.
        for (std::uint32_t i = kWormCells; i-- > 0;)
            worm.AppendWaypoint(CParvelWormWaypoint::MakeOn(board->Cell(kBoardCells - 30 + i), 0));
        worm.SetOffset(0.4f);
        worm.SetLength(static_cast<float>(kWormCells) - 1.6f);
        for (int step = 0; step < 60; ++step)
            worm.TurnBody(1.0f / 60);
    }
    ~DrawnWorm() {
        (void)SetPlayfieldHooks(std::move(previousScreen));
        (void)SetBoardServices(std::move(previousBoard));
    }
    DrawnWorm(const DrawnWorm&) = delete;
    DrawnWorm& operator=(const DrawnWorm&) = delete;

    WalkedBoard* board = nullptr;
    std::unique_ptr<BoardServices> previousBoard;
    std::unique_ptr<PlayfieldHooks> previousScreen;
    CParvelWorm worm;
};

void BM_DrawAWormOnAnUnchangedBoard(benchmark::State& state) {
    DrawnWorm drawn;
    for (auto _ : state)
        drawn.worm.Draw();
    state.SetItemsProcessed(state.iterations() * kWormCells);
}
BENCHMARK(BM_DrawAWormOnAnUnchangedBoard)->Unit(benchmark::kMicrosecond);

void BM_DrawAWormWhileTheBoardChangesEveryFrame(benchmark::State& state) {
    DrawnWorm drawn;
    for (auto _ : state) {
        ++drawn.board->counter;
        drawn.worm.Draw();
    }
    state.SetItemsProcessed(state.iterations() * kWormCells);
}
BENCHMARK(BM_DrawAWormWhileTheBoardChangesEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
