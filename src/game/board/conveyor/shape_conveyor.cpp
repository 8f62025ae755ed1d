/*
 * Runs the belt on a list of items kept behind GetConveyorServices, ordered from the end of the
 * path to its entry, so index 0 is furthest along and appending means entering. Update advances
 * the generation timer and then calls MoveItems, which walks that list once and gives each item
 * the space left by those before it, so insertions must keep the order. An item's distance along
 * the path is its real state; the walk derives the screen position from it. HandleInput turns a
 * left click into at most one action, and pieces pass between list and mouse by unique_ptr.
 */
#include "game/board/conveyor/shape_conveyor.h"

#include <algorithm>
#include <cstdio>

#include "foundation/math/random.h"
#include "foundation/messages/message.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "game/board/board_services.h"
#include "game/board/conveyor/conveyor_services.h"
#include "game/board/parvel_shape.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/clone_as.h"
#include "props/playfield_hooks.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "props/plugins/movement_plugin.h"
#include "props/pointer_to_be_nulled.h"
#include "shapes/fonts/font.h"
#include "shapes/fonts/font_library.h"
#include "sound/audio.h"
#include "sound/audio_library.h"

namespace {

// An item that reaches this close to the limit in front of it counts as packed against it.
constexpr float kPackedSlack = 0.01f;
// Where the front of an item stands when it is slipped into a gap.
constexpr float kGapSlack = 0.01f;
// The unset nearest distance of a pick.
constexpr float kFarAway = 9e9f;

ConveyorServices& Services() {
    return GetConveyorServices();
}

// Needs both the level and its style sheet. MoveItems and CreatePowerUp test this before they read
// the level's settings.
bool HasLevel() {
    return GetBoardServices().HasLevel() && Services().HasLevelStyleSheet();
}

// The slot is allocated once and never deleted, so it can still be used by code that runs while
// static objects are being destroyed at exit.
PropPointer& GameConveyorSlot() {
    static auto* slot = new PropPointer;
    return *slot;
}

}  // namespace

// The downcast holds because SetGameConveyor is the one writer of the slot and accepts nothing but
// a conveyor.
CPropParvelShapeConveyor* GetGameConveyor() {
    return static_cast<CPropParvelShapeConveyor*>(GameConveyorSlot().Get());
}

void SetGameConveyor(CPropParvelShapeConveyor* conveyor) {
    GameConveyorSlot().Set(conveyor);
}

// The defaults of speed, spacing and radius repeat the member initialisers in the header; change
// both together, or a conveyor built in code will differ from one built from its properties.
PARVEL_REGISTER(CPropParvelShapeConveyor, 1.0f) {
    r.Float<&Self::m_Speed>("Speed").Default(24.0f).Units("pixels/second");
    r.Float<&Self::m_MinShapeSpacing>("Min Shape Spacing").Default(4.0f).Units("pixels");
    r.Float<&Self::m_MaxPutShapeBackOnRadius>("Max Put Shape Back On Radius")
        .Default(64.0f)
        .Units("pixels");
    r.ListItem<&Self::m_ShapeAttachedToMouseAudio>("Shape Attached To Mouse", GetAudioLibrary);
    r.ListItem<&Self::m_ShapeTargetedByFalconAudio>("Shape Targeted By Falcon", GetAudioLibrary);
    r.Object<&Self::m_SpawnOnShapeDestruction>("Spawn On Shape Destruction");
    r.ListItem<&Self::m_ShapesDestroyedAudio>("Shapes Destroyed Audio", GetAudioLibrary);
    r.ListItem<&Self::m_NoShapesToDestroyAudio>("No Shapes To Destroy Audio", GetAudioLibrary);
}

CPropParvelShapeConveyor::CPropParvelShapeConveyor() = default;
CPropParvelShapeConveyor::~CPropParvelShapeConveyor() = default;

// --- Items ---------------------------------------------------------------------------------------

bool CPropParvelShapeConveyor::IsBeltItem(const CProp& prop) {
    return prop.IsKindOf(CPropParvelShape::SGetClassInfo()) || Services().IsPowerUp(prop);
}

// A prop that is neither a piece nor a power-up gets zero extents. Above and below are measured
// from the item's position, so its full length is their sum.
CPropParvelShapeConveyor::Extent CPropParvelShapeConveyor::GetExtent(const CProp& prop) {
    if (prop.IsKindOf(CPropParvelShape::SGetClassInfo())) {
        const auto& shape = static_cast<const CPropParvelShape&>(prop);
        return {shape.GetExtentAbove(), shape.GetExtentBelow()};
    }
    if (Services().IsPowerUp(prop))
        return {Services().GetPowerUpExtentAbove(prop), Services().GetPowerUpExtentBelow(prop)};
    return {};
}

// Uses the same sum of origin, vertical offset and path point as MoveItems; the two must stay in
// step for this answer to match where items are really put.
FPoint CPropParvelShapeConveyor::GetItemPosition(float distance) const {
    FPoint origin;
    GetCurrentPosition(origin);
    FPoint along;
    GetPointAtDistance(distance, along);
    return {origin.x + along.x, origin.y + m_VerticalOffset + along.y};
}

// Takes the last outline point as the bottom of the belt and measures up to the jam line. With
// that point at y 500, an origin at y 10 and no offset, the result is 500 + 10 - 14 = 496. It can
// be zero or negative, so callers test it before dividing.
float CPropParvelShapeConveyor::GetUsableHeight() const {
    const Polygon2D& path = GetOutline();
    if (path.IsEmpty())
        return 0;
    FPoint origin;
    GetCurrentPosition(origin);
    return path.GetPoint(path.GetCount() - 1).y + origin.y + m_VerticalOffset - kJamLine;
}

// Reads the packed length left by the last MoveItems pass, so it is as old as that pass. The
// packed length includes the spacing between items, and the clamp covers a run longer than the
// usable height.
float CPropParvelShapeConveyor::GetFullness() const {
    if (!(m_PackedLength > 0))
        return 0;
    const float height = GetUsableHeight();
    if (!(height > 0))
        return 1.0f;
    return std::clamp(m_PackedLength / height, 0.0f, 1.0f);
}

// Adds up bare extents without the spacing, whether or not the items are packed. It is therefore
// not directly comparable with GetFullness, and it may exceed 1 on an overfull belt.
float CPropParvelShapeConveyor::GetItemFill() const {
    const float height = GetUsableHeight();
    float length = 0;
    for (std::uint32_t i = 0; i < Services().GetItemCount(); ++i)
        if (const CProp* item = Services().GetItem(i); item != nullptr && IsBeltItem(*item)) {
            const Extent extent = GetExtent(*item);
            length += extent.above + extent.below;
        }
    // A belt of no height is full of whatever it holds.
    if (!(height > 0))
        return length > 0 ? 1.0f : 0.0f;
    return length / height;
}

float CPropParvelShapeConveyor::GetPowerUpFill() const {
    const float height = GetUsableHeight();
    float length = 0;
    for (std::uint32_t i = 0; i < Services().GetItemCount(); ++i)
        if (const CProp* item = Services().GetItem(i);
            item != nullptr && Services().IsPowerUp(*item)) {
            const Extent extent = GetExtent(*item);
            length += extent.above + extent.below;
        }
    if (!(height > 0))
        return length > 0 ? 1.0f : 0.0f;
    return std::clamp(length / height, 0.0f, 1.0f);
}

// Built on first use and then kept for the life of the conveyor, so the returned reference must
// not outlive the prop.
LargestPossibleShapeMagic& CPropParvelShapeConveyor::GetShapeAnalysis() {
    if (m_Analysis == nullptr)
        m_Analysis = std::make_unique<LargestPossibleShapeMagic>();
    return *m_Analysis;
}

std::uint32_t CPropParvelShapeConveyor::CountShapesOnMice(ListIndex style) const {
    std::uint32_t count = 0;
    for (std::uint32_t mouse = 0; mouse < Services().GetPlayerMouseCount(); ++mouse) {
        if (!Services().IsPlayerMouseAssigned(mouse))
            continue;
        // A mouse may be assigned and hold nothing, so the null test comes before the style is
        // read.
        const CPropParvelShape* held = Services().GetShapeOnMouse(mouse);
        if (held != nullptr && (style == 0 || held->GetStyleSheetIndex() == style))
            ++count;
    }
    return count;
}

bool CPropParvelShapeConveyor::IsPointOnAnyShape(const IPoint& point) const {
    for (std::uint32_t i = 0; i < Services().GetItemCount(); ++i) {
        // The cast gives null for an empty entry as well as for a power-up, so one test skips
        // both.
        auto* shape = dynamic_cast<CPropParvelShape*>(Services().GetItem(i));
        if (shape != nullptr && shape->ContainsPoint(point))
            return true;
    }
    return false;
}

// --- Adding and removing -------------------------------------------------------------------------

void CPropParvelShapeConveyor::AddToConveyor(std::unique_ptr<CProp> prop) {
    if (prop == nullptr)
        return;
    // Distance 0 is the entry, and the item goes to the end of the list to match. The position set
    // here lasts until MoveItems next derives one from the distance.
    SetPropDistanceAlongPath(*prop, 0);
    FPoint origin;
    GetCurrentPosition(origin);
    prop->SetCurrentPosition(origin);
    Services().InsertItem(Services().GetItemCount(), std::move(prop));
    // The timer restarts for whatever is added, so a power-up appended here also delays the next
    // timed piece.
    Services().SetSecondsSinceGeneration(0);
}

// Walks from the front while items stand packed and stops at the first one with room before it.
// The new item's own extents are not consulted: it is placed at the edge of the gap, and the next
// MoveItems pass pulls it back to fit and pushes the followers towards the entry if the gap was
// too small.
void CPropParvelShapeConveyor::InsertIntoFirstGap(std::unique_ptr<CProp> prop) {
    if (prop == nullptr)
        return;
    float limit = GetLength();
    std::uint32_t at = 0;
    for (; at < Services().GetItemCount(); ++at) {
        const CProp* item = Services().GetItem(at);
        if (item == nullptr || !IsBeltItem(*item))
            continue;
        const Extent extent = GetExtent(*item);
        const float d = GetPropDistanceAlongPath(*item);
        // For a length of 500 and a spacing of 4, an item at 481 reaching 15 below gives 500.01,
        // which is not under 500, so it is packed. At 470 it gives 489.01 and the gap is found.
        // Without the slack, a rounding error in a packed item would look like a gap.
        if (d + m_MinShapeSpacing + extent.below + kPackedSlack < limit)
            break;
        // The next item is measured against the top edge of this one.
        limit = d - extent.above;
    }
    // If no gap was found, at equals the item count and this point lies behind the last item, so
    // the new one joins the tail.
    const float distance = limit - kGapSlack;
    SetPropDistanceAlongPath(*prop, distance);
    FPoint along;
    GetPointAtDistance(distance, along);
    prop->SetCurrentPosition(along);
    Services().InsertItem(at, std::move(prop));
}

// Works on the caller's copies of the distances and inserts the new item into all three lists. It
// first pushes items behind the new one towards the entry, then those ahead towards the end, and
// pulls back once if the front item leaves the path. On -1 the lists are left half moved and must
// be thrown away.
std::int32_t CPropParvelShapeConveyor::MakeRoomForInsertion(std::vector<float>& dist,
                                                            std::vector<float>& above,
                                                            std::vector<float>& below, float d,
                                                            float a, float b, float spacing,
                                                            float pathLength) {
    // Finds the first item strictly behind d; an item at exactly d stays ahead of the new one.
    std::size_t k = 0;
    while (k < dist.size() && !(dist[k] < d))
        ++k;
    dist.insert(dist.begin() + static_cast<std::ptrdiff_t>(k), d);
    above.insert(above.begin() + static_cast<std::ptrdiff_t>(k), a);
    below.insert(below.begin() + static_cast<std::ptrdiff_t>(k), b);
    const std::size_t n = dist.size();
    // How far item i + 1 reaches into item i.
    auto overlap = [&](std::size_t i) {
        return (dist[i + 1] + below[i + 1] + spacing) - (dist[i] - above[i]);
    };
    // Runs from the new item towards the entry, because each correction may create an overlap with
    // the next item behind.
    auto pushBack = [&] {
        for (std::size_t i = k; i + 1 < n; ++i)
            if (const float o = overlap(i); o > 0)
                dist[i + 1] -= o;
    };
    pushBack();
    bool shiftedForward = false;
    // The last item was pushed out past the entry. The new item and everything behind it move
    // forward together, which keeps their gaps and puts the last one at exactly 0.
    if (dist[n - 1] < 0) {
        const float shift = -dist[n - 1];
        for (std::size_t i = k; i < n; ++i)
            dist[i] += shift;
        shiftedForward = true;
    }
    // Resolves overlaps from the new item towards the front, each item pushing the one ahead. This
    // is needed even without a shift, since the new item may itself reach into its neighbour.
    for (std::size_t i = k; i-- > 0;)
        if (const float o = overlap(i); o > 0)
            dist[i] += o;
    if (!(dist[0] + below[0] > pathLength))
        return static_cast<std::int32_t>(k);
    // The tail already stands at the entry and the front is past the end, so there is no slack
    // left on either side.
    if (shiftedForward)
        return -1;
    // Path 100, spacing 4, extents 10, items at 90 and 50, new one at 70: the first push gives 46
    // for the last item, the forward pass 94 for the front. The front edge is then at 104, so the
    // excess is 4; the front two return to 90 and 66, and the second push leaves the last at 42.
    const float excess = dist[0] + below[0] - pathLength;
    for (std::size_t i = 0; i <= k; ++i)
        dist[i] -= excess;
    pushBack();
    // The second push may drive the last item past the entry, which is the final way to fail.
    return dist[n - 1] < 0 ? -1 : static_cast<std::int32_t>(k);
}

// Nothing on the belt changes until room is certain, because the moves are computed on copies. On
// every false return the caller still owns the piece.
bool CPropParvelShapeConveyor::PutShapeBack(std::unique_ptr<CPropParvelShape>& shape) {
    if (shape == nullptr)
        return false;
    FPoint at;
    shape->GetCurrentPosition(at);
    const IPoint& own = *GetPositionInt();
    // The outline is relative to the prop, so the piece's position is brought into the same frame
    // first.
    const FloatPoint relative{at.x - static_cast<float>(own.x), at.y - static_cast<float>(own.y)};
    float d = 0;
    if (!GetOutline().GetDistanceAlongOutline(relative, m_MaxPutShapeBackOnRadius, d))
        return false;
    ConveyorServices& services = Services();
    // Remembers the list index of each belt item, since entries that are skipped make positions in
    // the distance lists differ from those in the services' list.
    std::vector<std::uint32_t> items;
    std::vector<float> dist;
    std::vector<float> above;
    std::vector<float> below;
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i) {
        const CProp* item = services.GetItem(i);
        if (item == nullptr || !IsBeltItem(*item))
            continue;
        const Extent extent = GetExtent(*item);
        items.push_back(i);
        dist.push_back(GetPropDistanceAlongPath(*item));
        above.push_back(extent.above);
        below.push_back(extent.below);
    }
    std::uint32_t insertAt = services.GetItemCount();
    if (!items.empty()) {
        const std::int32_t k =
            MakeRoomForInsertion(dist, above, below, d, shape->GetExtentAbove(),
                                 shape->GetExtentBelow(), m_MinShapeSpacing, GetLength());
        if (k < 0)
            return false;
        const auto slot = static_cast<std::size_t>(k);
        // The result has one more entry than items, so those from the slot on are read one further
        // along. With slot 1 and two items, entries 0 and 2 are written back, and entry 1 is the
        // new piece.
        for (std::size_t i = 0; i < items.size(); ++i)
            SetPropDistanceAlongPath(*services.GetItem(items[i]), dist[i < slot ? i : i + 1]);
        d = dist[slot];
        // Inserting before the item that held this slot keeps the list in falling order of
        // distance.
        insertAt = slot < items.size() ? items[slot] : services.GetItemCount();
    }
    SetPropDistanceAlongPath(*shape, d);
    services.InsertItem(insertAt, std::move(shape));
    return true;
}

void CPropParvelShapeConveyor::SpawnAtDestroyedShape(const CProp& shape) {
    if (m_SpawnOnShapeDestruction == nullptr)
        return;
    CPlayfieldLayout* layout = GetPlayfieldStack().GetCurrentLayout();
    if (layout == nullptr)
        return;
    // A clone is placed, so the configured prop stays available for the next destroyed piece.
    std::unique_ptr<CProp> prop = CloneAs<CProp>(*m_SpawnOnShapeDestruction);
    if (prop == nullptr)
        return;
    FPoint at;
    shape.GetCurrentPosition(at);
    prop->SetCurrentPosition(at);
    layout->AddPropToLayer(std::move(prop), "hud");
}

bool CPropParvelShapeConveyor::DestroyLastShape() {
    ConveyorServices& services = Services();
    // Searches from the high end because the last index is nearest the entry.
    for (std::uint32_t i = services.GetItemCount(); i-- > 0;) {
        const CProp* item = services.GetItem(i);
        if (item == nullptr || !item->IsKindOf(CPropParvelShape::SGetClassInfo()))
            continue;
        // Must come before the item is taken, while its position can still be read.
        SpawnAtDestroyedShape(*item);
        [[maybe_unused]] std::unique_ptr<CProp> destroyed = services.TakeItem(i);
        return true;
    }
    return false;
}

void CPropParvelShapeConveyor::DestroyAllShapes() {
    bool destroyed = false;
    // Ends because each success removes one piece. Power-ups stay on the belt, and one sound is
    // played for the whole sweep rather than one per piece.
    while (DestroyLastShape())
        destroyed = true;
    PlayAudio(destroyed ? m_ShapesDestroyedAudio : m_NoShapesToDestroyAudio);
}

std::unique_ptr<CProp> CPropParvelShapeConveyor::CreatePowerUp(std::int32_t kind) {
    if (!HasLevel())
        return nullptr;
    ConveyorServices& services = Services();
    if (kind != -1)
        return services.CreatePowerUp(kind);
    const std::vector<PowerUpWeight>& entries = services.GetSettings().powerUpProbabilities;
    std::vector<std::int32_t> onBelt;
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i) {
        const CProp* item = services.GetItem(i);
        if (item == nullptr || !services.IsPowerUp(*item))
            continue;
        const std::int32_t held = services.GetPowerUpKind(*item);
        if (std::find(onBelt.begin(), onBelt.end(), held) == onBelt.end())
            onBelt.push_back(held);
    }
    // Kinds already on the belt are left out, unless the belt holds every kind twice over.
    const bool anyKind = onBelt.size() >= 2 * entries.size();
    auto eligible = [&](const PowerUpWeight& entry) {
        return anyKind || std::find(onBelt.begin(), onBelt.end(), entry.kind) == onBelt.end();
    };
    // The total and the running sum below use the same eligibility test; if they differed, a draw
    // could fall past the last entry or favour some kinds.
    std::uint32_t total = 0;
    for (const PowerUpWeight& entry : entries)
        if (eligible(entry))
            total += entry.weight;
    // Also guards the draw, which has no valid result below 0.
    if (total == 0)
        return nullptr;
    // A draw below the running sum, so that a kind of weight 0 is never drawn.
    const std::uint32_t r = GetRandom().Below(total);
    std::uint32_t sum = 0;
    // With weights 3, 0 and 2 the total is 5. A draw of 2 picks the first kind; a draw of 3 passes
    // sums 3 and 3 and picks the third at 5.
    for (const PowerUpWeight& entry : entries) {
        if (!eligible(entry))
            continue;
        sum += entry.weight;
        if (r < sum)
            return services.CreatePowerUp(entry.kind);
    }
    return nullptr;
}

CProp* CPropParvelShapeConveyor::AddRandomPowerUp() {
    std::unique_ptr<CProp> powerUp = CreatePowerUp(-1);
    // The raw pointer is taken before ownership moves to the belt. The caller gets a view of the
    // item and must not delete it.
    CProp* added = powerUp.get();
    if (powerUp != nullptr)
        InsertIntoFirstGap(std::move(powerUp));
    return added;
}

// --- Attempts ------------------------------------------------------------------------------------

void CPropParvelShapeConveyor::ResetForNewAttempt() {
    ConveyorServices& services = Services();
    // The elapsed time is set so high that any interval up to kNever has passed when the pause
    // ends. A frame in which generation is not running sets it back to 0 and so cancels this.
    services.SetSecondsSinceGeneration(kNever);
    m_PowerUpRequested = false;
    // Removing from the back keeps the remaining indices valid. Power-ups go too, with none of the
    // sounds or spawned props of DestroyAllShapes.
    for (std::uint32_t i = services.GetItemCount(); i-- > 0;)
        [[maybe_unused]] std::unique_ptr<CProp> item = services.TakeItem(i);
    ResetForResume();
}

// Leaves the generation timer and any power-up request as they were; only ResetForNewAttempt
// clears those.
void CPropParvelShapeConveyor::ResetForResume() {
    m_Generating = true;
    m_PauseTime = kResetPause;
    m_MinChainLightningPercent = 0;
}

// --- The frame -----------------------------------------------------------------------------------

void CPropParvelShapeConveyor::Update(float dt) {
    // Marked here and again after MoveItems, because the items may have changed place in between.
    MarkDrawAreaDirty();
    ConveyorServices& services = Services();
    // This flag governs movement as well as generation: with generating switched off, items take
    // no steps.
    const bool running =
        m_Generating && GetBoardServices().HasLevel() && !services.IsGlyphTransitionActive();
    if (running) {
        // The timer stands still during the pause while the belt keeps moving. Time left over in
        // the frame that ends the pause is not credited to the timer.
        if (m_PauseTime > 0) {
            m_PauseTime -= dt;
        } else {
            services.SetSecondsSinceGeneration(services.GetSecondsSinceGeneration() + dt);
            if (GetSecondsBetweenShapes() <= services.GetSecondsSinceGeneration())
                TryAddNextShape();
        }
    } else {
        // After an interruption a full interval has to pass again.
        services.SetSecondsSinceGeneration(0);
    }
    MoveItems(dt, running);
    MarkDrawAreaDirty();
}

void CPropParvelShapeConveyor::MoveItems(float dt, bool running) {
    if (!HasLevel())
        return;
    ConveyorServices& services = Services();
    m_Jammed = false;
    // The modifier is a percentage: speed 24 at 150 percent over 0.05 seconds gives a step of 1.8
    // pixels.
    const float step = m_Speed * (services.GetSettings().speedModifier * 0.01f) * dt;
    FPoint origin;
    GetCurrentPosition(origin);
    origin.y += m_VerticalOffset;
    const float length = GetLength();
    // Starts as the whole path and shrinks by each item's length and spacing. The limit for an
    // item is thus where it would stand if all items ahead were packed, not where the one ahead is
    // now; moving items keep their distance by taking equal steps.
    m_FreeLength = length;
    m_PackedLength = 0;
    bool packedFromFront = true;

    // All scripts run before the first item moves, so whatever they change is in place when
    // extents are read.
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i)
        if (CProp* item = services.GetItem(i); item != nullptr && IsBeltItem(*item))
            item->RunScript(dt);

    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i) {
        CProp* item = services.GetItem(i);
        if (item == nullptr || !IsBeltItem(*item))
            continue;
        const Extent extent = GetExtent(*item);
        const bool hasExtent = extent.above > 0 || extent.below > 0;
        float d = GetPropDistanceAlongPath(*item);
        auto limitReached = [&] {
            return !(m_FreeLength > d + m_MinShapeSpacing + extent.below + kPackedSlack);
        };
        if (running) {
            // An item still above the screen comes down at once, step by step; a visible one
            // takes one step. A step that moves nothing ends the walk.
            for (;;) {
                const float before = d;
                if (d + m_MinShapeSpacing + extent.below < m_FreeLength)
                    d += step;
                // An item without extents takes one step only. The last test ends the walk when
                // the step is zero or too small to change the distance, which would otherwise loop
                // forever.
                if (!hasExtent || limitReached() || !(d > before))
                    break;
                FPoint along;
                GetPointAtDistance(d, along);
                // On a straight downward path with its origin at y -60, an item reaching 20 below
                // is carried to a distance of at least 50 in one frame.
                if (origin.y + along.y + extent.below >= kVisibleLine)
                    break;
            }
        }
        // Undoes an overshooting step and also applies when the belt is not running. With 100
        // free, spacing 4 and 10 below, a step to 86.7 is set back to 86. Nothing stops the result
        // at 0, so an overfull belt drives items behind the entry.
        if (m_FreeLength < d + m_MinShapeSpacing + extent.below + kPackedSlack)
            d = m_FreeLength - extent.below - m_MinShapeSpacing;
        else
            packedFromFront = false;
        SetPropDistanceAlongPath(*item, d);
        FPoint along;
        GetPointAtDistance(d, along);
        const FPoint position{origin.x + along.x, origin.y + along.y};
        item->SetCurrentPosition(position);
        // Looks at the top edge alone, so an item still coming in sets this as well as one that is
        // stuck.
        if (position.y - extent.above < kJamLine)
            m_Jammed = true;
        item->Update(dt);
        m_FreeLength -= extent.below + m_MinShapeSpacing + extent.above;
        // Grows only while every item so far was at its limit. The first one that is not ends the
        // run, and packed items behind it do not count.
        if (packedFromFront)
            m_PackedLength = length - m_FreeLength;
    }
}

void CPropParvelShapeConveyor::Draw() {
    CPropMovePath::Draw();
    ConveyorServices& services = Services();
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i)
        if (CProp* item = services.GetItem(i); item != nullptr && IsBeltItem(*item))
            item->Draw();
}

void CPropParvelShapeConveyor::DrawOverlay() {
    ConveyorServices& services = Services();
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i)
        if (CProp* item = services.GetItem(i); item != nullptr && services.IsPowerUp(*item))
            services.DrawPowerUpOverlay(*item);
    DrawDebugReadout();
}

void CPropParvelShapeConveyor::PlayAudio(ListIndex audio) const {
    if (audio == 0)
        return;
    const AudioPlayParams params;
    GetAudioLibrary().PlayAudio(audio, &params);
}

// --- Input ---------------------------------------------------------------------------------------

bool CPropParvelShapeConveyor::IsInputBlocked(const CMouseDownMessage& message) const {
    ConveyorServices& services = Services();
    return services.IsAnyGlyphCompleting() || services.HasTrapBegunFiring() ||
           !services.IsAnyGlyphInPlay() || (message.GetButtons() & kMouseLeft) == 0;
}

// A mouse does one thing at a time: an attached falcon comes first, then a held piece, and only an
// empty mouse picks. A failed action leaves the message unhandled and does not fall through to
// another branch.
void CPropParvelShapeConveyor::HandleInput(const CMessage& message) {
    if (!message.IsOfType(CMouseDownMessage::TypeId()))
        return;
    const auto& down = static_cast<const CMouseDownMessage&>(message);
    if (IsInputBlocked(down))
        return;
    ConveyorServices& services = Services();
    const std::uint32_t mouse = down.GetMouseIndex();
    const IPoint point{down.GetPoint().x, down.GetPoint().y};
    bool handled = false;
    if (services.IsFalconAttachedToMouse(mouse)) {
        handled = SendFalcon(point, mouse);
    } else if (services.GetShapeOnMouse(mouse) != nullptr) {
        std::unique_ptr<CPropParvelShape> held = services.TakeShapeOnMouse(mouse);
        // Read before the attempt, because on success the piece has moved to the belt and held is
        // null.
        const ListIndex style = held->GetStyleSheetIndex();
        if (PutShapeBack(held)) {
            services.RecordShapeAction(kShapeActionPutBack, static_cast<std::int32_t>(style));
            handled = true;
        } else {
            services.SetShapeOnMouse(std::move(held), mouse);
        }
    } else {
        handled = PickExactHit(point, mouse) || PickNearest(point, mouse);
    }
    if (handled)
        const_cast<CMessage&>(message).SetHandled(1);
}

bool CPropParvelShapeConveyor::SendFalcon(const IPoint& point, std::uint32_t mouse) {
    ConveyorServices& services = Services();
    if (!services.HasFalconGenerator())
        return false;
    // Takes the first piece under the point that has no falcon after it yet. On a miss the falcon
    // stays attached to the mouse.
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i) {
        auto* shape = dynamic_cast<CPropParvelShape*>(services.GetItem(i));
        if (shape == nullptr || !shape->ContainsPoint(point) || services.IsTargetedByFalcon(*shape))
            continue;
        services.SendFalconAfterShape(*this, *shape);
        PlayAudio(m_ShapeTargetedByFalconAudio);
        services.SetFalconAttachedToMouse(false, mouse);
        services.SetMouseCursor("Menu Cursor");
        return true;
    }
    return false;
}

// The index must name a piece, as the cast is unchecked; both callers find it by dynamic_cast.
// HandleInput has made sure that the mouse is empty.
void CPropParvelShapeConveyor::PickShape(std::uint32_t index, std::uint32_t mouse) {
    ConveyorServices& services = Services();
    // Done while the piece is still on the belt, before it is taken from the list.
    services.GetItem(index)->MarkDrawAreaDirty();
    std::unique_ptr<CProp> item = services.TakeItem(index);
    services.SetShapeOnMouse(
        std::unique_ptr<CPropParvelShape>(static_cast<CPropParvelShape*>(item.release())), mouse);
    PlayAudio(m_ShapeAttachedToMouseAudio);
}

bool CPropParvelShapeConveyor::PickExactHit(const IPoint& point, std::uint32_t mouse) {
    ConveyorServices& services = Services();
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i) {
        CProp* item = services.GetItem(i);
        if (item == nullptr)
            continue;
        if (auto* shape = dynamic_cast<CPropParvelShape*>(item)) {
            if (shape->ContainsPoint(point)) {
                PickShape(i, mouse);
                return true;
            }
            continue;
        }
        if (!services.IsPowerUp(*item))
            continue;
        if (HitTestPowerUp(point, *item)) {
            // Taking the item shifts the indices, so the loop must end here.
            services.OnPowerUpSelected(services.TakeItem(i));
            services.RecordShapeAction(kShapeActionPowerUpUsed, -1);
            return true;
        }
    }
    return false;
}

bool CPropParvelShapeConveyor::HitTestPowerUp(const IPoint& point, const CProp& powerUp) {
    FPoint at;
    powerUp.GetCurrentPosition(at);
    const Extent extent = GetExtent(powerUp);
    const auto y = static_cast<float>(point.y);
    // Both edges are exclusive: at y 200 with 20 above and 25 below, rows 181 to 224 hit.
    return point.x < kStripRight && point.y < kStripBottom && at.y - extent.above < y &&
           y < at.y + extent.below;
}

// A fallback for near misses inside the strip, measured to each piece's position rather than its
// outline. Power-ups are not considered.
bool CPropParvelShapeConveyor::PickNearest(const IPoint& point, std::uint32_t mouse) {
    if (point.x >= kStripRight || point.y >= kStripBottom)
        return false;
    ConveyorServices& services = Services();
    float nearest = kFarAway;
    std::int32_t found = -1;
    for (std::uint32_t i = 0; i < services.GetItemCount(); ++i) {
        const auto* shape = dynamic_cast<const CPropParvelShape*>(services.GetItem(i));
        if (shape == nullptr)
            continue;
        FPoint at;
        shape->GetCurrentPosition(at);
        const float dx = at.x - static_cast<float>(point.x);
        const float dy = at.y - static_cast<float>(point.y);
        // A later piece wins a tie.
        if (dx * dx + dy * dy <= nearest) {
            nearest = dx * dx + dy * dy;
            found = static_cast<std::int32_t>(i);
        }
    }
    // Compares squares to avoid a root, so the radius is 100 pixels. An offset of 60 and 79 gives
    // 9841 and picks; 60 and 80 gives 10000 and does not.
    if (found < 0 || !(nearest < kPickRadiusSquared))
        return false;
    PickShape(static_cast<std::uint32_t>(found), mouse);
    return true;
}

// --- The debug readout ---------------------------------------------------------------------------

namespace {

constexpr float kReadoutLineWidth = 3.0f;
constexpr std::int32_t kReadoutLeft = 10;
constexpr std::int32_t kReadoutMargin = 10;
// Intervals longer than this show no progress.
constexpr float kLongestShownInterval = 999.0f;
constexpr std::uint32_t kReadoutFont = 1;

}  // namespace

void CPropParvelShapeConveyor::DrawDebugReadout() {
    if (!Services().ShowsDebugReadout())
        return;
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr)
        return;
    const float length = GetLength();
    const float fullness = GetFullness();
    const float fill = GetItemFill();
    FPoint origin;
    GetCurrentPosition(origin);
    FPoint start;
    FPoint packedEnd;
    FPoint fillEnd;
    GetPointAtDistance(0, start);
    GetPointAtDistance(fullness * length, packedEnd);
    GetPointAtDistance(fill * length, fillEnd);
    auto onScreen = [&](const FPoint& p) { return FloatPoint{p.x + origin.x, p.y + origin.y}; };
    const ColorValue white{255, 255, 255, 255};
    screen->DrawSmoothLineBetween(onScreen(start), onScreen(packedEnd), white, kReadoutLineWidth);
    screen->DrawSmoothLineBetween(onScreen(packedEnd), onScreen(fillEnd), white, kReadoutLineWidth);

    // The frame's draw mode is saved, changed for the text and restored at the end, so no return
    // may be added in between.
    auto* dirty = dynamic_cast<CDirtyRectFrame*>(screen);
    const CDirtyRectFrame::DrawMode mode =
        dirty != nullptr ? dirty->GetDrawMode() : CDirtyRectFrame::DrawMode::kDrawAndMark;
    if (dirty != nullptr)
        dirty->SetDrawMode(CDirtyRectFrame::DrawMode::kDrawAndMark);
    const float seconds = Services().GetSecondsSinceGeneration();
    const float interval = GetSecondsBetweenShapes();
    char text[128];
    std::snprintf(text, sizeof text, "Spawn: %0.1f of %g - Fullness: %.2f/%.2f",
                  static_cast<double>(seconds), static_cast<double>(interval),
                  static_cast<double>(fullness), static_cast<double>(fill));
    // An interval that is zero or over the limit counts as no progress, which also avoids dividing
    // by zero.
    const float progress = interval > 0 && interval <= kLongestShownInterval
                               ? std::min(seconds / interval, 1.0f)
                               : 0.0f;
    CFont* font = GetFontLibrary().GetByIndex(kReadoutFont);
    if (font != nullptr) {
        const auto width = static_cast<std::int32_t>(font->GetTextWidthA(text));
        const auto height = static_cast<std::int32_t>(font->GetPointSize()) + kReadoutMargin;
        // Progress tints the background through the third colour component: 3 of 12 seconds gives
        // 0.25 * 255, cut to 63.
        screen->FillRectLTRB(kReadoutLeft, 0, kReadoutLeft + width, height,
                             ColorValue{0, 0, static_cast<int>(progress * 255.0f), 255});
        font->DrawTextA(*screen, kReadoutLeft, kReadoutMargin, text);
    }
    if (dirty != nullptr)
        dirty->SetDrawMode(mode);
}
