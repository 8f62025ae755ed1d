/*
 * Runs a conveyor on a straight downward path, registered as the game's conveyor for the life of
 * the object. The constructor lays the path and installs the services before registering the belt,
 * and the destructor unregisters it before restoring the earlier services. Fill advances the
 * belt's time itself.
 */
#include "support/game/test_belt.h"

#include "game/board/conveyor/conveyor_services.h"
#include "game/board/parvel_shape.h"
#include "shapes/polygons/polygon2d.h"

namespace fixtures {

namespace {

constexpr float kStep = 1.0f / 60;
constexpr float kForever = 1e9f;
constexpr float kLongestFill = 120;  // seconds
constexpr int kPieces = 40;

}  // namespace

void LayBeltDownTheLeft(CPropParvelShapeConveyor& conveyor) {
    conveyor.ResetToDefaults();
    Polygon2D path;
    path.InsertPoint(55, -100);
    path.InsertPoint(55, 530);
    conveyor.SetPolygon(path);
    conveyor.SetPosition(FPoint{0, 0});
    conveyor.SetCurrentPosition(FPoint{0, 0});
}

TestBelt::TestBelt() {
    LayBeltDownTheLeft(m_Conveyor);
    m_Previous = SetConveyorServices(std::make_unique<ConveyorServices>());
    m_Conveyor.SetPauseTime(kForever);
    SetGameConveyor(&m_Conveyor);
}

TestBelt::~TestBelt() {
    SetGameConveyor(nullptr);
    (void)SetConveyorServices(std::move(m_Previous));
}

bool TestBelt::Fill(ListIndex kind) {
    for (int i = 0; i < kPieces; ++i) {
        auto piece = std::make_unique<CPropParvelShape>();
        piece->ResetToDefaults();
        piece->SetStyleSheetIndex(kind);
        piece->SetAngleAndPosition(0, {0, 0});
        m_Conveyor.AddToConveyor(std::move(piece));
    }
    // Pieces are queued first and then moved in steps of 1/60 second, stopping once fullness
    // reaches 1. The limit of 120 seconds allows about 7200 steps, after which a belt still short
    // of full gives false.
    for (float t = 0; t < kLongestFill && m_Conveyor.GetFullness() < 1.0f; t += kStep)
        m_Conveyor.Update(kStep);
    return m_Conveyor.GetFullness() >= 1.0f;
}

void TestBelt::Empty() {
    while (m_Conveyor.DestroyLastShape()) {
    }
}

}  // namespace fixtures
