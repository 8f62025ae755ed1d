/*
 * Moves and draws one mallet around a home point taken from the trash can. Its position is the sum
 * of home, a signed distance and a jiggle offset; PlaceAt combines them, and Update calls it again
 * whenever the offset changes. AttachToTrashCan has to come before PlaceAt, which builds on the
 * home it finds.
 */
#include "game/rules/gadgets/mallet.h"

#include <cmath>

#include "foundation/math/random.h"
#include "frames/sequences/sequence_library.h"
#include "game/rules/gadgets/screen_side.h"
#include "game/rules/gadgets/trash_can.h"
#include "objects/reflection/class_registration.h"
#include "pixels/color_value.h"
#include "props/playfield_stack.h"

namespace {

const ColorValue kOpaqueWhite{255, 255, 255, 255};

// A mallet at rest sits half a pixel off its home, so that it draws on whole pixels.
float SettleTowardRest(float offset) {
    // Halves the offset and drops the fraction, so 5 goes to 2.5, 1.5 and then 0.5, where it
    // stays; -3 goes to -0.5 and then 0.5.
    return std::trunc(std::trunc(offset) / 2) + 0.5f;
}

}  // namespace

PARVEL_REGISTER(CPropParvelMallet, 1.0f) {
    r.ListItem<&Self::m_MalletSequence>("Mallet Sequence", GetSequenceLibrary);
    r.Bool<&Self::m_StartReady>("Should Mallet Start Ready").Default(false);
    r.ListItem<&Self::m_Side>("Comes From Side Of Screen", GetScreenSideList);
    r.Float<&Self::m_TimeToJiggle>("Time To Jiggle").Default(0.75f).Units("Seconds");
    r.Int<&Self::m_JiggleSpread>("Distance Jiggle Spreads").Default(1);
}

CPropParvelMallet::CPropParvelMallet() = default;
CPropParvelMallet::~CPropParvelMallet() = default;

void CPropParvelMallet::Update(float dt) {
    CProp::Update(dt);
    FPoint offset = m_JiggleOffset;
    if (m_Jiggling && m_JiggleTime < m_TimeToJiggle) {
        m_JiggleTime += dt;
        // The random range needs its lower bound first, so a negative spread is made positive.
        const std::int32_t spread = m_JiggleSpread < 0 ? -m_JiggleSpread : m_JiggleSpread;
        offset.x = static_cast<float>(GetRandom().Range(-spread, spread));
        offset.y = static_cast<float>(GetRandom().Range(-spread, spread));
    } else if (m_Jiggling) {
        // The last offset is kept for this update; settling begins with the next one.
        m_Jiggling = false;
    } else {
        offset = {SettleTowardRest(offset.x), SettleTowardRest(offset.y)};
    }
    // At rest the offset stays at 0.5, so no area is marked for redrawing here.
    if (offset.x != m_JiggleOffset.x || offset.y != m_JiggleOffset.y) {
        m_JiggleOffset = offset;
        PlaceAt(m_Distance);
    }
}

void CPropParvelMallet::Draw() {
    CProp::Draw();
    if (m_MalletSequence == 0)
        return;
    FPoint at;
    GetCurrentPosition(at);
    // The pixel that the mallet stands in: an upright copy, not a resampling in every frame that
    // something moves over it.
    DrawSequenceFrame(m_MalletSequence, 0, std::floor(at.x), std::floor(at.y), 0, 1.0f,
                      kOpaqueWhite, 0);
}

void CPropParvelMallet::PlaceAt(float distance) {
    // With home x 400, offset 0.5 and distance 160, the right mallet stands at 560.5 and the left
    // one at 240.5.
    const float side = static_cast<ScreenSide>(m_Side) == ScreenSide::kRight ? distance : -distance;
    const FPoint at{m_Home.x + m_JiggleOffset.x + side, m_Home.y + m_JiggleOffset.y};
    // Marked before and after the move, so that both the old and the new area are redrawn.
    MarkDrawAreaDirty();
    SetCurrentPosition(at);
    MarkDrawAreaDirty();
    m_Distance = distance;
}

void CPropParvelMallet::AttachToTrashCan() {
    m_TrashCan.Set(GetPlayfieldStack().FindPropByClass(CPropParvelTrashCan::SGetClassInfo()));
    if (m_TrashCan.Get() == nullptr)
        return;
    m_Home = GetTrashCanPosition();
    SetCurrentPosition(m_Home);
    MarkDrawAreaDirty();
}

void CPropParvelMallet::StartJiggle() {
    m_Jiggling = true;
    m_JiggleTime = 0;
}

void CPropParvelMallet::StopJiggle() {
    m_Jiggling = false;
    m_JiggleTime = 0;
}
