/*
 * Recognises when pieces placed on a glyph form a given figure, wherever it lies and however it is
 * turned, and answers with flashes, a statement and a spawned prop. The display draws the figure
 * with pieces of its own and searches from Update until it is found. The search fits the figure's
 * first element onto each placed piece of that type and lets WalkFigure test the rest; the glyph,
 * origin and angle it stores then serve FlashMatchedShapes and SpawnReward. The completed flag
 * stops further searches until GetMetaShape sees the board ask for another figure.
 */
#include "game/board/meta_shapes.h"

#include <cmath>

#include "foundation/math/fast_trig.h"
#include "game/board/board_services.h"
#include "game/board/parvel_shape.h"
#include "game/board/shape_play_set.h"
#include "game/board/shape_style_sheet.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/clone_as.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;
constexpr const char* kElementsName = "Shapes";

// Takes degrees. With y growing downwards, a positive angle turns against the clock: (10, 0)
// turned by 90 becomes about (0, -10), straight up.
FloatPoint Turned(const FloatPoint& offset, float angle) {
    float sine = 0;
    float cosine = 0;
    FastSinCos(angle * kRadiansPerDegree, &sine, &cosine);
    return {offset.x * cosine + offset.y * sine, offset.y * cosine - offset.x * sine};
}

// An order of n means the piece looks the same after each 360/n degrees. A piece without a style
// sheet counts as order 1, which matches only at its own angle.
std::uint32_t SymmetryOrderOf(const CPropParvelShape& shape) {
    const CPropParvelShapeStyleSheet* sheet = shape.GetStyleSheet();
    return sheet != nullptr ? sheet->GetRotationalSymmetryOrder() : 1;
}

// Whether the piece's angle is the wanted one up to its symmetry.
bool AngleMatches(const CPropParvelShape& shape, float wanted) {
    const std::uint32_t order = SymmetryOrderOf(shape);
    const float step = kFullTurn / static_cast<float>(order);
    const float d = shape.GetAngle() - wanted;
    // Adding a half turn before fmod and taking it off after gives the shortest way round, so 359
    // degrees apart counts as 1. With order 4, an angle of 275 and 5 wanted, d is 270: k = 0
    // leaves 90 degrees, and k = 1 makes 360, which leaves 0 and matches.
    for (std::uint32_t k = 0; k < order; ++k)
        if (std::fabs(
                std::fmod(std::fabs(d + static_cast<float>(k) * step) + kHalfTurn, kFullTurn) -
                kHalfTurn) < CPropParvelMetaShapeDisplay::kMatchDegrees)
            return true;
    return false;
}

}  // namespace

PARVEL_REGISTER(CParvelMetaShapeElement, 1.0f) {
    r.ListItem<&Self::m_ShapeType>("Shape Type", GetShapeStyleSheetLibrary);
    r.Float<&Self::m_ShapeAngle>("Shape Angle").Default(0).Range(-360, 360).Units("degrees");
    r.FloatPoint<&Self::m_ShapeOffset>("Shape Offset").Default(0, 0);
}

PARVEL_REGISTER(CParvelMetaShapeStyleSheet, 1.0f) {
    r.FloatPoint<&Self::m_PositionOffset>("Position Offset").Default(0, 0);
    r.Float<&Self::m_ShapeScale>("Shape Scale").Default(1.0f).Range(0, 1.0f).Step(0.01f);
    r.Array<&Self::m_pMetaShapeElements>(kElementsName, "Shape")
        .SetMemberName("m_pMetaShapeElements");
}

CParvelMetaShapeStyleSheet::CParvelMetaShapeStyleSheet() = default;
CParvelMetaShapeStyleSheet::~CParvelMetaShapeStyleSheet() = default;

void CParvelMetaShapeStyleSheet::AfterRead(PointerVisitor* fixUp) {
    const auto& elements =
        *static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty(kElementsName));
    // Runs from the end, so a removal shifts only entries already looked at. The test comes before
    // the decrement, so an empty array ends at once without the unsigned index being used.
    for (std::uint32_t i = m_pMetaShapeElements.Count(); i-- > 0;)
        if (m_pMetaShapeElements[i] == nullptr)
            elements.Remove(this, i);
    CObject::AfterRead(fixUp);
}

const CParvelMetaShapeElement* CParvelMetaShapeStyleSheet::GetFirstElement() const {
    // Null entries are skipped here as in WalkFigure, so the element that anchors a match is the
    // first one the walk tests.
    for (const auto& element : m_pMetaShapeElements)
        if (element != nullptr)
            return element.get();
    return nullptr;
}

void CParvelMetaShapeStyleSheet::AddElement(ListIndex type, float angle, const FloatPoint& offset) {
    const auto& elements =
        *static_cast<const ArrayProperty*>(SGetClassInfo()->FindProperty(kElementsName));
    const std::uint32_t at = m_pMetaShapeElements.Count();
    elements.SetCount(this, at + 1);
    m_pMetaShapeElements[at] = std::make_unique<CParvelMetaShapeElement>();
    // The defaults go in before Set, which then puts the given values over them.
    m_pMetaShapeElements[at]->ResetToDefaults();
    m_pMetaShapeElements[at]->Set(type, angle, offset);
}

std::int32_t CParvelMetaShapeStyleSheet::GetGridType() const {
    // The figure is judged by entry 0 alone, and -1 means that no grid type could be found.
    if (m_pMetaShapeElements.IsEmpty() || m_pMetaShapeElements[0] == nullptr)
        return -1;
    const ListIndex kind = m_pMetaShapeElements[0]->GetShapeType();
    ShapePlaySetManager& sets = GetShapePlaySetManager();
    for (std::uint32_t s = 0; s < sets.GetCount(); ++s) {
        const CPropParvelShapePlaySet* set = sets.GetByIndex(s);
        if (set == nullptr)
            continue;
        for (std::uint32_t i = 0; i < set->GetStyleCount(); ++i)
            if (set->GetStyleByPosition(i) == kind)
                return static_cast<std::int32_t>(set->GetGridType());
    }
    return -1;
}

MetaShapeStyleSheetLibrary& GetMetaShapeStyleSheetLibrary() {
    // Built on the first call, so the library is ready even for code that asks for it during
    // static initialisation.
    static MetaShapeStyleSheetLibrary library;
    return library;
}

void RegisterMetaShapeStyleSheetLibrary() {
    GetMetaShapeStyleSheetLibrary().RegisterInList(MetaShapeStyleSheetLibrary::kListName,
                                                   MetaShapeStyleSheetLibrary::kFolder);
}

// --- The display ---------------------------------------------------------------------------------

PARVEL_REGISTER(CPropParvelMetaShapeDisplay, 1.0f) {
    r.Bool<&Self::m_DrawWhenCompleted>("Draw When Completed").Default(true);
    r.Enum<&Self::m_NumberOfFlashes>("Number Of Flashes When Completed").Default(3);
    r.Float<&Self::m_SecondsPerFlash>("Seconds Per Flash When Completed")
        .Default(1.0f)
        .Range(0, 60.0f)
        .Units("seconds");
    r.Object<&Self::m_ObjectToSpawn>("Object To Spawn When Completed");
    r.Object<&Self::m_CompletionStatement>("Completion Statement");
    r.ListItem<&Self::m_OptionalMetaShape>("Optional MetaShape To Display",
                                           GetMetaShapeStyleSheetLibrary);
}

PARVEL_REGISTER(CStatementSetDoDrawWhenCompleted, 1.0f) {
    r.Category("Parvel");
    r.Bool<&Self::m_DrawWhenCompleted>("Draw when completed").Default(true);
}

CPropParvelMetaShapeDisplay::CPropParvelMetaShapeDisplay() = default;
CPropParvelMetaShapeDisplay::~CPropParvelMetaShapeDisplay() = default;

ListIndex CPropParvelMetaShapeDisplay::GetMetaShapeIndex() const {
    if (m_OptionalMetaShape != 0)
        return m_OptionalMetaShape;
    BoardServices& board = GetBoardServices();
    // Without a level the last index is given again, so the display keeps its figure and
    // GetMetaShape sees no change.
    return board.HasLevel() ? board.GetCurrentMetaShape() : m_LastIndex;
}

// More than a getter: when the board's figure changes, say from index 3 to 5, it also clears the
// completed flag. Update therefore calls it before testing that flag.
CParvelMetaShapeStyleSheet* CPropParvelMetaShapeDisplay::GetMetaShape() {
    // A figure fixed by the property returns before that step, so a change of the board's figure
    // does not make it completable again.
    if (m_OptionalMetaShape != 0)
        return GetMetaShapeStyleSheetLibrary().GetByIndex(m_OptionalMetaShape);
    const ListIndex index = GetMetaShapeIndex();
    if (index != m_LastIndex) {
        m_LastIndex = index;
        m_Completed = false;
    }
    return GetMetaShapeStyleSheetLibrary().GetByIndex(index);
}

// Copies each piece's type and position once, because a search goes over the same pieces for many
// trial placements. The shape pointers are borrowed, and the lists are dropped within the call
// that made them.
std::vector<CPropParvelMetaShapeDisplay::PlacedPiece> CPropParvelMetaShapeDisplay::PlacedPiecesOf(
    std::uint32_t glyph) {
    BoardServices& board = GetBoardServices();
    std::vector<PlacedPiece> pieces;
    const std::uint32_t count = board.GetPlacedShapeCount(glyph);
    pieces.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CPropParvelShape* shape = board.GetPlacedShape(glyph, i);
        if (shape == nullptr)
            continue;
        PlacedPiece& piece =
            pieces.emplace_back(PlacedPiece{shape, shape->GetStyleSheetIndex(), {}});
        shape->GetCurrentPosition(piece.at);
    }
    return pieces;
}

// True when each element of the figure has at least one placed piece of its type, near its target
// and at its angle. The callback gets the matching pieces and returns true to be given more for
// the same element, false to go on to the next. The walk stops at the first element without a
// match, by which time the callback may already have run for earlier ones.
template <typename Found>
bool CPropParvelMetaShapeDisplay::WalkFigure(const CParvelMetaShapeStyleSheet& figure,
                                             std::span<const PlacedPiece> pieces,
                                             const FloatPoint& origin, float angle,
                                             Found&& found) const {
    for (const auto& element : figure.GetElements()) {
        if (element == nullptr)
            continue;
        // The element's offset and angle are relative to the figure, so both take on the figure's
        // turn. At 90 degrees, an element with offset (10, 0) and angle 30 is looked for 10 above
        // the origin at 120 degrees.
        const FloatPoint offset = Turned(element->GetShapeOffset(), angle);
        const FloatPoint target{origin.x + offset.x, origin.y + offset.y};
        const float wanted = angle + element->GetShapeAngle();
        bool any = false;
        for (const PlacedPiece& piece : pieces) {
            if (piece.type != element->GetShapeType())
                continue;
            const float dx = piece.at.x - target.x;
            const float dy = piece.at.y - target.y;
            // Comparing squares saves the root, and a piece exactly at the limit does not match.
            // The distance is tested first, which spares far pieces the loop over symmetry steps.
            if (dx * dx + dy * dy >= kMatchDistanceSquared || !AngleMatches(*piece.shape, wanted))
                continue;
            any = true;
            if (!found(*piece.shape))
                break;
        }
        if (!any)
            return false;
    }
    return true;
}

bool CPropParvelMetaShapeDisplay::MatchesAt(const CParvelMetaShapeStyleSheet& figure,
                                            std::span<const PlacedPiece> pieces,
                                            const FloatPoint& origin, float angle) const {
    // One fitting piece per element is enough for the test, so the callback stops at the first.
    return WalkFigure(figure, pieces, origin, angle, [](CPropParvelShape&) { return false; });
}

void CPropParvelMetaShapeDisplay::FlashMatchedShapes(const CParvelMetaShapeStyleSheet& figure,
                                                     std::uint32_t glyph, const FloatPoint& origin,
                                                     float angle) const {
    // Returning true flashes each piece that fits an element, not only the first. The pieces are
    // read from the board again, because the completion statement may have run since the match was
    // found.
    WalkFigure(figure, PlacedPiecesOf(glyph), origin, angle, [&](CPropParvelShape& shape) {
        shape.Flash(m_NumberOfFlashes, m_SecondsPerFlash);
        return true;
    });
}

bool CPropParvelMetaShapeDisplay::IsMetaShapeCompleted() {
    BoardServices& board = GetBoardServices();
    if (!board.HasLevel())
        return false;
    const CParvelMetaShapeStyleSheet* figure = GetMetaShape();
    const CParvelMetaShapeElement* first = figure != nullptr ? figure->GetFirstElement() : nullptr;
    // A figure without elements is never complete; WalkFigure alone would call it a match.
    if (first == nullptr)
        return false;
    for (std::uint32_t glyph = 0; glyph < board.GetGlyphCount(); ++glyph) {
        if (!board.IsGlyphInPlay(glyph))
            continue;
        const std::vector<PlacedPiece> pieces = PlacedPiecesOf(glyph);
        for (const PlacedPiece& piece : pieces) {
            if (piece.type != first->GetShapeType())
                continue;
            const CPropParvelShape& shape = *piece.shape;
            const std::uint32_t order = SymmetryOrderOf(shape);
            const float step = kFullTurn / static_cast<float>(order);
            // A piece's angle is the figure's plus the element's, so this solves for the figure: a
            // piece at 120 whose element has angle 30 puts the figure at 90.
            float angle = shape.GetAngle() - first->GetShapeAngle();
            const FPoint& at = piece.at;
            // A symmetrical piece looks the same in several positions, and each would turn the
            // rest of the figure another way, so all are tried. Order 4 from 90 tries 90, 0, -90
            // and -180.
            for (std::uint32_t turn = 0; turn < order; ++turn, angle -= step) {
                const FloatPoint offset = Turned(first->GetShapeOffset(), angle);
                // Turns WalkFigure's sum round: the piece is at origin plus offset. A piece at
                // (200, 100) with offset (10, 0) turned by 90 gives an origin of about (200, 110).
                const FloatPoint origin{at.x - offset.x, at.y - offset.y};
                if (MatchesAt(*figure, pieces, origin, angle)) {
                    // Written only on success, so these three hold a match only after a true
                    // result.
                    m_MatchGlyph = glyph;
                    m_MatchOrigin = origin;
                    m_MatchAngle = angle;
                    return true;
                }
            }
        }
    }
    return false;
}

void CPropParvelMetaShapeDisplay::SpawnReward(const CParvelMetaShapeStyleSheet& figure) {
    CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
    if (m_ObjectToSpawn == nullptr || layout == nullptr || layout->GetLayerCount() == 0)
        return;
    // A clone is handed over, so the template stays with the display for the next completion.
    std::unique_ptr<CProp> reward = CloneAs<CProp>(*m_ObjectToSpawn);
    if (reward == nullptr)
        return;
    const FloatPoint offset = Turned(figure.GetPositionOffset(), m_MatchAngle);
    // The display adds this offset to its own position when it places its pieces. Taking it off
    // here, turned with the match, finds the point of the formed figure that corresponds to the
    // display's position at scale 1. An origin of (200, 110) and an offset of (-5, 0) at angle 0
    // give (205, 110).
    const FPoint at{m_MatchOrigin.x - offset.x, m_MatchOrigin.y - offset.y};
    reward->SetPosition(at);
    reward->SetCurrentPosition(at);
    // The last layer by index; the count was checked above, so the subtraction cannot wrap.
    layout->GetLayer(layout->GetLayerCount() - 1)->AddProp(std::move(reward));
}

void CPropParvelMetaShapeDisplay::Update(float dt) {
    // Play redraws only what is marked: a figure that changes, or goes once it is formed, leaves
    // its old place to be redrawn, and a new one is marked where it comes.
    CParvelMetaShapeStyleSheet* shown = GetMetaShape();
    if (!AreDisplayPiecesCurrent(shown)) {
        // Marked with the old pieces still in place; after the rebuild their area could no longer
        // be worked out.
        MarkPiecesArea();
        RebuildDisplayPieces(shown);
        MarkPiecesArea();
    }
    // The flag is tested first, which spares the search over the glyphs once the figure has been
    // found.
    if (!m_Completed && IsMetaShapeCompleted()) {
        // Has to come before m_Completed is set: from then on DrawPieces draws nothing with this
        // option off, and there would be no area to mark.
        if (!m_DrawWhenCompleted)
            MarkPiecesArea();
        if (m_CompletionStatement != nullptr)
            CStatement::ExecuteImmediately(m_CompletionStatement.get(), this, dt);
        for (const auto& piece : m_DisplayShapes)
            piece->Flash(m_NumberOfFlashes, m_SecondsPerFlash);
        const CParvelMetaShapeStyleSheet* figure = GetMetaShape();
        if (figure != nullptr) {
            FlashMatchedShapes(*figure, m_MatchGlyph, m_MatchOrigin, m_MatchAngle);
            SpawnReward(*figure);
        }
        m_Completed = true;
    }
    for (const auto& piece : m_DisplayShapes)
        piece->Update(dt);
}

void CPropParvelMetaShapeDisplay::SetDrawWhenCompleted(bool draw) {
    // Once the figure is completed, one of the two settings draws nothing. Marking on both sides
    // of the change catches the area whichever way it goes.
    MarkPiecesArea();
    m_DrawWhenCompleted = draw;
    MarkPiecesArea();
}

bool CPropParvelMetaShapeDisplay::AreDisplayPiecesCurrent(
    const CParvelMetaShapeStyleSheet* figure) const {
    // With the level editor open the pieces always count as out of date, because an edit can
    // change offsets or scale, which the comparison below does not look at.
    if (GetPlayfieldHooks().IsLevelEditorOpen() || GetMetaShapeIndex() != m_BuiltForIndex)
        return false;
    std::size_t shown = 0;
    if (figure != nullptr)
        for (const auto& element : figure->GetElements()) {
            if (element == nullptr)
                continue;
            if (shown >= m_DisplayShapes.size())
                return false;
            // shown counts only the elements that are not null, as RebuildDisplayPieces makes no
            // piece for the others. The sizes compared at the end catch a figure that has lost
            // elements.
            const CPropParvelShape& piece = *m_DisplayShapes[shown++];
            if (piece.GetStyleSheetIndex() != element->GetShapeType() ||
                piece.GetAngle() != element->GetShapeAngle())
                return false;
        }
    return shown == m_DisplayShapes.size();
}

void CPropParvelMetaShapeDisplay::RebuildDisplayPieces(const CParvelMetaShapeStyleSheet* figure) {
    m_DisplayShapes.clear();
    FPoint origin;
    GetCurrentPosition(origin);
    if (figure != nullptr) {
        const float scale = figure->GetShapeScale();
        const FloatPoint& offset = figure->GetPositionOffset();
        for (const auto& element : figure->GetElements()) {
            if (element == nullptr)
                continue;
            auto piece = std::make_unique<CPropParvelShape>();
            piece->ResetToDefaults();
            piece->SetStyleSheetIndex(element->GetShapeType());
            piece->SetDrawScale(scale);
            // The scale shrinks the distances between pieces but not the position offset: origin x
            // 100, scale 0.5, element offset 20 and position offset 4 give 114.
            piece->SetAngleAndPosition(element->GetShapeAngle(),
                                       {origin.x + scale * element->GetShapeOffset().x + offset.x,
                                        origin.y + scale * element->GetShapeOffset().y + offset.y});
            m_DisplayShapes.push_back(std::move(piece));
        }
    }
    // Noted even when there is no figure, so an index without a style sheet is not rebuilt on each
    // call.
    m_BuiltForIndex = GetMetaShapeIndex();
}

void CPropParvelMetaShapeDisplay::Draw() {
    const CParvelMetaShapeStyleSheet* figure = GetMetaShape();
    // Update normally does this first; the check here covers a Draw that comes before any Update
    // or after a later change.
    if (!AreDisplayPiecesCurrent(figure))
        RebuildDisplayPieces(figure);
    DrawPieces();
}

void CPropParvelMetaShapeDisplay::DrawPieces() {
    if (!m_DrawWhenCompleted && m_Completed)
        return;
    // Plainly, as the belt shows its pieces: the centre picture at the figure's scale, with the
    // completion flashes over it.
    for (const auto& piece : m_DisplayShapes)
        piece->DrawPlain();
}

void CPropParvelMetaShapeDisplay::MarkPiecesArea() {
    // Uses DrawPieces and not Draw, which would rebuild outdated pieces first and so lose the old
    // area that Update wants marked.
    MarkAreaOf([this] { DrawPieces(); });
}

void CStatementSetDoDrawWhenCompleted::Execute(ScriptContext& /*context*/) {
    // The static_cast rests on the search being for this very class. Only the one display it
    // returns is changed.
    auto* display = static_cast<CPropParvelMetaShapeDisplay*>(
        GetPlayfieldStack().FindPropByClass(CPropParvelMetaShapeDisplay::SGetClassInfo()));
    if (display != nullptr)
        display->SetDrawWhenCompleted(m_DrawWhenCompleted);
}
