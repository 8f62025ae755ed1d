// The supply analysis on a full board of the largest grid (the 882 cells of the equilateral
// triangles), with a play set of pieces of four, three, two and one triangle: the work one board
// change costs. And the search for the closest placement of a held piece, which the placement hint
// runs every frame. Items are the board's open primitives.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "frames/frame.h"
#include "frames/sequences/sequence.h"
#include "frames/sequences/sequence_library.h"
#include "game/board/board_records.h"
#include "game/board/board_services.h"
#include "game/board/conveyor/largest_possible_shape_magic.h"
#include "game/board/glyph_style_sheet.h"
#include "game/board/level_board_services.h"
#include "game/board/level_style_sheet.h"
#include "game/board/parvel_level.h"
#include "game/board/parvel_primitive.h"
#include "game/board/parvel_shape.h"
#include "game/board/primitive_grid.h"
#include "game/board/primitive_style_sheet.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"
#include "game/rules/game_manager.h"
#include "objects/reflection/class_registration.h"
#include "player/level_in_progress.h"
#include "props/plugins/prop_plugins.h"
#include "support/game/open_primitive_fits.h"
#include "support/props/transition_fixtures.h"

namespace {

constexpr std::uint32_t kGrid = static_cast<std::uint32_t>(GridType::kEquillaterals);
constexpr float kShapeWidth = 28.0f;
// AddPieceKind steps from 0 while below 360, so a step of 60 gives six matching angles: 0, 60,
// 120, 180, 240 and 300.
constexpr float kTurnStep = 60.0f;

// Every cell of the grid open, one glyph in play, the fit tests over them.
class FullBoard : public BoardServices {
public:
    FullBoard() {
        const PrimitiveGrid& grid = *GetPrimitiveGrid(kGrid);
        for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e) {
            const CParvelPrimitive* cell = grid.GetEntry(e);
            // Grid entries can be null, so the open count is the number of real cells and not
            // GetEntryCount().
            if (cell == nullptr)
                continue;
            auto open = CreateGridPrimitive(kGrid, static_cast<std::int32_t>(cell->GetU()),
                                            static_cast<std::int32_t>(cell->GetV()),
                                            static_cast<std::int32_t>(cell->GetW()),
                                            PrimitiveKind::kBoardOpen);
            // The new primitive takes the grid cell's own position, and its outline is rebuilt
            // only once that position is set.
            open->SetPosition(cell->GetPosition()->x, cell->GetPosition()->y);
            open->RebuildOutline();
            m_Open.push_back(std::move(open));
        }
        // Indexed once, after the last cell is in. m_Open never changes afterwards, so the index
        // keeps matching the list that SimpleTestShape passes along with it.
        m_Fits.Index(m_Open);
    }

    bool HasLevel() override { return true; }
    ListIndex GetPlaySetIndex() override { return playSet; }
    std::uint32_t GetGlyphCount() override { return 1; }
    bool IsGlyphInPlay(std::uint32_t) override { return true; }
    // The glyph argument is ignored because there is a single glyph, which owns every open cell.
    std::uint32_t GetOpenPrimitiveCount(std::uint32_t) override {
        return static_cast<std::uint32_t>(m_Open.size());
    }
    // The pointer stays owned by m_Open and lasts as long as the board. The index is not checked
    // and must be below GetOpenPrimitiveCount.
    CParvelPrimitive* GetOpenPrimitive(std::uint32_t, std::uint32_t index) override {
        return m_Open[index].get();
    }
    bool IsInGlyphClickArea(const FloatPoint&) override { return true; }
    std::uint32_t GetBoardChangeCounter() override { return counter; }
    bool SimpleTestShape(const CPropParvelShape& shape, const FloatPoint& drop,
                         float angle) override {
        return m_Fits.Fits(m_Open, shape, drop, angle);
    }

    ListIndex playSet = 0;
    // Raised by hand to announce a board change; nothing in this class moves it.
    std::uint32_t counter = 0;

private:
    std::vector<std::unique_ptr<CParvelPrimitive>> m_Open;
    fixtures::OpenPrimitiveFits m_Fits;
};

// Builds a piece from the first `cells` triangles (w = 0, 1, ...) of the grid position u 3, v 4,
// adds it to the shape library under the name and answers its index there. The grid's triangle
// style must already be loaded, which StartContent sees to.
ListIndex AddPieceKind(const char* name, std::uint32_t cells) {
    auto sheet = std::make_unique<CPropParvelShapeStyleSheet>();
    sheet->ResetToDefaults();
    FloatPoint centre;
    for (std::uint32_t w = 0; w < cells; ++w) {
        const GridPosition cell{kGrid, 3, 4, w};
        sheet->AddPrimitive(cell);
        GridCellPlacement placement;
        (void)PlaceGridCell(kGrid, 3, 4, static_cast<std::int32_t>(w), placement);
        // Dividing each term by the count sums straight to the mean: two cells at x 100 and 114
        // add 50 and 57, which gives 107.
        centre.x += placement.position.x / static_cast<float>(cells);
        centre.y += placement.position.y / static_cast<float>(cells);
    }
    // The offset is stored in shape widths, not pixels: a centre at x 140 becomes 140 / 28 = 5.
    sheet->SetOffsetToOrigin({centre.x / kShapeWidth, centre.y / kShapeWidth});
    std::vector<float> angles;
    for (float angle = 0; angle < 360.0f; angle += kTurnStep)
        angles.push_back(angle);
    sheet->SetMatchingAngles(angles);
    return static_cast<ListIndex>(
        GetShapeStyleSheetLibrary().AddLoadedItem(std::move(sheet), name));
}

// The triangles' content, the pieces and their play set, made once; answers the set.
ListIndex StartContent() {
    // A function-local static runs the lambda on the first call only, so later benchmarks and
    // repeated runs get the same index without adding the content twice.
    static const ListIndex playSet = [] {
        BuildClassRecords();
        RegisterPropPlugins();
        auto triangle = std::make_unique<CPropParvelShapePrimitiveStyleSheet>();
        triangle->ResetToDefaults();
        // All three points share one y, so as plain x and y they would lie on a line; they are an
        // angle in degrees and a distance, a third of a turn apart.
        const FloatPoint corners[] = {{0, .58f}, {120, .58f}, {240, .58f}};
        triangle->SetPoints(corners);
        triangle->SetRotationalSymmetryOrder(3);
        CShapePrimitiveStyleSheetLibrary& primitives = GetShapePrimitiveStyleSheetLibrary();
        // Find answers a negative index for an unknown name, so the style is added only where it
        // is not loaded yet.
        if (primitives.Find("Triangle Equillateral B") < 0)
            (void)primitives.AddLoadedItem(std::move(triangle), "Triangle Equillateral B");
        if (GetShapeStyleSheetLibrary().Find("!None") < 0) {
            auto none = std::make_unique<CPropParvelShapeStyleSheet>();
            none->ResetToDefaults();
            (void)GetShapeStyleSheetLibrary().AddLoadedItem(std::move(none), "!None");
        }
        auto set = std::make_unique<CPropParvelShapePlaySet>();
        set->ResetToDefaults();
        set->SetGridType(kGrid);
        const char* names[] = {"Bench Four", "Bench Three", "Bench Two", "Bench One"};
        // One group for each size, largest first: size 4 takes names[0], size 1 takes names[3].
        // The loop stops when the unsigned size reaches 0, before it could wrap. The order
        // matters, as BM_AnalysisOfAFullBoard reads the piece of four as group 0, style 0.
        for (std::uint32_t size = 4; size >= 1; --size)
            set->AppendGroup().AppendStyle(AddPieceKind(names[4 - size], size));
        auto unset = std::make_unique<CPropParvelShapePlaySet>();
        unset->ResetToDefaults();
        (void)GetShapePlaySetManager().AddLoadedItem(std::move(unset), "!None");
        return static_cast<ListIndex>(
            GetShapePlaySetManager().AddLoadedItem(std::move(set), "Bench Triangles"));
    }();
    return playSet;
}

// The full board stands in for the level while a benchmark runs.
struct InstalledBoard {
    // The content comes first: the grid's cells take their kinds from it.
    InstalledBoard() {
        const ListIndex playSet = StartContent();
        // The services own the board from SetBoardServices on; this raw pointer only lets the
        // benchmark reach playSet and counter, and is valid while the board is installed.
        board = new FullBoard;
        board->playSet = playSet;
        previous = SetBoardServices(std::unique_ptr<BoardServices>(board));
    }
    // Putting the earlier services back hands out the FullBoard, and dropping that result deletes
    // it.
    ~InstalledBoard() { (void)SetBoardServices(std::move(previous)); }
    InstalledBoard(const InstalledBoard&) = delete;
    InstalledBoard& operator=(const InstalledBoard&) = delete;

    FullBoard* board = nullptr;
    std::unique_ptr<BoardServices> previous;
};

void BM_AnalysisOfAFullBoard(benchmark::State& state) {
    InstalledBoard installed;
    FullBoard& board = *installed.board;
    LargestPossibleShapeMagic analysis;
    for (auto _ : state) {
        // The counter moves before every Refresh, so each pass meets a board that reports a change
        // and has its analysis to do again.
        ++board.counter;
        analysis.Refresh();
        benchmark::DoNotOptimize(analysis.GetLargestTally().data());
    }
    state.SetItemsProcessed(state.iterations() * board.GetOpenPrimitiveCount(0));
    // Every triangle is covered by the largest piece.
    state.counters["largest"] = static_cast<double>(
        CountOf(analysis.GetLargestTally(),
                GetShapePlaySetManager().GetByIndex(board.playSet)->GetGroupStyle(0, 0)));
}
BENCHMARK(BM_AnalysisOfAFullBoard)->Unit(benchmark::kMillisecond);

void BM_ClosestPlacementOfAHeldPiece(benchmark::State& state) {
    InstalledBoard installed;
    FullBoard& board = *installed.board;
    LargestPossibleShapeMagic analysis;
    CPropParvelShape held;
    held.ResetToDefaults();
    // The lookup by name relies on InstalledBoard having loaded the pieces; before that, Find
    // would answer a negative index.
    held.SetStyleSheetIndex(static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Bench Four")));
    held.SetAngleAndPosition(0, {300, 250});
    bool found = false;
    for (auto _ : state) {
        // The results are declared inside the loop so that no search starts from the answer of the
        // one before. The board's counter stays still here, unlike in the analysis benchmark.
        FloatPoint position;
        float angle = 0;
        float cost = 0;
        found = analysis.FindClosest(held, position, 0.5f, angle, 100, cost);
        benchmark::DoNotOptimize(found);
    }
    // Tells whether the last pass found a place, so that a fast time from a search that found
    // nothing can be recognised.
    state.counters["found"] = found ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * board.GetOpenPrimitiveCount(0));
}
BENCHMARK(BM_ClosestPlacementOfAHeldPiece)->Unit(benchmark::kMillisecond);

// The same board played by the level prop itself: its own fit tests and records.
struct PlayedBoard {
    static constexpr std::uint32_t kBoardColour = 0xFF203040;
    CPropParvelLevelStyleSheet level;
    // Declared after the style sheet, so it is destroyed before it.
    CPropParvelLevel board;
    std::unique_ptr<BoardServices> previous;

    PlayedBoard() {
        const ListIndex playSet = StartContent();
        previous = InstallLevelBoardServices();
        const PrimitiveGrid& grid = *GetPrimitiveGrid(kGrid);
        auto glyph = std::make_unique<CPropParvelGlyphStyleSheet>();
        glyph->ResetToDefaults();
        for (std::uint32_t e = 0; e < grid.GetEntryCount(); ++e) {
            const CParvelPrimitive* cell = grid.GetEntry(e);
            if (cell != nullptr)
                glyph->AddPrimitive(CreateGridPrimitive(
                    kGrid, static_cast<std::int32_t>(cell->GetU()),
                    static_cast<std::int32_t>(cell->GetV()),
                    static_cast<std::int32_t>(cell->GetW()), PrimitiveKind::kNothing));
        }
        level.ResetToDefaults();
        // The play set is given through the property system as text, so index 1 is passed as "1".
        CPropParvelLevelStyleSheet::SGetClassInfo()
            ->FindProperty("Shape Set To Play")
            ->SetValueFromText(&level, std::to_string(playSet).c_str(), nullptr);
        level.AddGlyph(std::move(glyph));
        // The global keeps a pointer to this object's member, which is why the destructor clears
        // it.
        SetCurrentLevelStyleSheet(&level);
        board.ResetToDefaults();
        board.SetPlayMode(true);
        board.SetBoardSequence(BoardPicture());
        board.SetPositionInt({static_cast<std::int32_t>(grid.GetOrigin().x),
                              static_cast<std::int32_t>(grid.GetOrigin().y)});
        board.StoreCurrentPosition();
        // The manager gets the level before the attempt is reset, and by then the board has its
        // picture and its stored position.
        CParvelGameManager::Get().SetLevel(&board);
        board.ResetForNewAttempt();
    }
    ~PlayedBoard() {
        // The manager and the level in progress go first, while the board and style sheet they
        // were set up with still exist as members. The earlier services come back last.
        CParvelGameManager::Destroy();
        DestroyLevelInProgress();
        SetCurrentLevelStyleSheet(nullptr);
        (void)SetBoardServices(std::move(previous));
    }
    PlayedBoard(const PlayedBoard&) = delete;
    PlayedBoard& operator=(const PlayedBoard&) = delete;

    // A picture as large as the whole grid, so that every cell lies on the board.
    static ListIndex BoardPicture() {
        constexpr const char* kName = "Bench Board";
        CSequenceLibrary& library = GetSequenceLibrary();
        // Entry 0 is no picture.
        if (library.GetCount() == 0)
            (void)library.AddLoadedItem(std::make_unique<CSequence>(), "!None");
        int index = library.Find(kName);
        // The picture outlives the PlayedBoard that made it, so later ones find it by name instead
        // of adding another.
        if (index < 0) {
            auto sequence = std::make_unique<CSequence>();
            auto frame = std::make_unique<CFrame>();
            fixtures::MakeSolidFrame(*frame, 800, 600, kBoardColour);
            sequence->AppendFrame(std::move(frame));
            index = library.AddLoadedItem(std::move(sequence), kName);
        }
        return static_cast<ListIndex>(index);
    }
};

void BM_AnalysisOfAFullBoardPlayedByTheLevel(benchmark::State& state) {
    PlayedBoard played;
    LargestPossibleShapeMagic analysis;
    std::uint32_t counter = 0;
    // `++counter & 1` runs 1, 0, 1, 0, so from the second pass on the scroll always differs from
    // the pass before, yet never drifts away.
    for (auto _ : state) {
        // A change of the scroll stands for a change of the board.
        GetLevelInProgress().verticalScroll = static_cast<std::int32_t>(++counter & 1);
        analysis.Refresh();
        benchmark::DoNotOptimize(analysis.GetLargestTally().data());
    }
    state.SetItemsProcessed(state.iterations() * GetOpenPrimitiveCount(0));
    state.counters["open"] = static_cast<double>(GetOpenPrimitiveCount(0));
    // An empty tally has no first entry to read, so it is reported as 0.
    state.counters["largest"] =
        analysis.GetLargestTally().empty() ? 0 : analysis.GetLargestTally()[0].count;
}
BENCHMARK(BM_AnalysisOfAFullBoardPlayedByTheLevel)->Unit(benchmark::kMillisecond);

// The obelisk's search for the tightest place of a piece of four over the same board, played by
// the level: every open primitive, primitive of the piece and turn is one tighter-fit test.
void BM_TightestPlacementPlayedByTheLevel(benchmark::State& state) {
    PlayedBoard played;
    LargestPossibleShapeMagic analysis;
    CPropParvelShape held;
    held.ResetToDefaults();
    held.SetStyleSheetIndex(static_cast<ListIndex>(GetShapeStyleSheetLibrary().Find("Bench Four")));
    held.SetAngleAndPosition(0, {300, 250});
    bool found = false;
    for (auto _ : state) {
        // Fresh results for each pass, as in the closest-placement benchmark; the board itself is
        // left unchanged between passes.
        FloatPoint position;
        float angle = 0;
        found = analysis.FindTightest(held, position, angle);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * GetOpenPrimitiveCount(0));
}
BENCHMARK(BM_TightestPlacementPlayedByTheLevel)->Unit(benchmark::kMillisecond);

}  // namespace
