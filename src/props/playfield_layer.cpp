#include "props/playfield_layer.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/strings/dstring.h"
#include "frames/dirty/dirty_rect_frame.h"
#include "frames/frame.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/class_registry.h"
#include "pixels/color_value.h"
#include "props/owned_object_array.h"
#include "props/playfield_hooks.h"
#include "props/prop.h"
#include "props/prop_plugin_hooks.h"
#include "shapes/blits/transformed_blit.h"

namespace {

const ArrayProperty* PropArrayDescriptor = nullptr;

// The descriptor is set when the class record is built, which may not have happened yet.
const ArrayProperty& PropArray() {
    if (PropArrayDescriptor == nullptr)
        CPlayfieldLayer::SGetClassInfo();
    return *PropArrayDescriptor;
}

// The screen frame when it is a dirty-rectangle frame, whose background the layer can set.
CDirtyRectFrame* GetDirtyScreen() {
    CFrame* screen = GetPlayfieldHooks().GetScreenDrawFrame();
    if (screen == nullptr || !screen->IsKindOf(CDirtyRectFrame::SGetClassInfo()))
        return nullptr;
    return static_cast<CDirtyRectFrame*>(screen);
}

void MarkWholeScreenDirty(CDirtyRectFrame& screen) {
    screen.MarkDirty(CDirtyRectFrame::kOwnAndEveryBuffer, nullptr);
}

// The captured pictures that layers let go of last, kept for the next captures. A dialog pushed
// over the play screen hides it, which lets its background go, and two passes later captures it
// again while the dialog's own background captures the whole screen beneath it; leaving the
// dialog lets both go. Into new frames, each of those captures first faults in and zeroes a whole
// screen of fresh memory. The frames are kept for the whole program and never destroyed, as the
// stack is not.
constexpr std::size_t kSpareCaptures = 2;

std::vector<std::unique_ptr<CFrame>>& SpareCaptures() {
    static auto* spares = new std::vector<std::unique_ptr<CFrame>>();
    return *spares;
}

void KeepSpareCapture(std::unique_ptr<CFrame> frame) {
    std::vector<std::unique_ptr<CFrame>>& spares = SpareCaptures();
    if (spares.size() == kSpareCaptures)
        spares.erase(spares.begin());
    spares.push_back(std::move(frame));
}

// A frame to capture the screen into: a spare one when it has the screen's size and depth.
std::unique_ptr<CFrame> TakeCaptureFrame(const CDirtyRectFrame& screen) {
    std::vector<std::unique_ptr<CFrame>>& spares = SpareCaptures();
    while (!spares.empty()) {
        std::unique_ptr<CFrame> frame = std::move(spares.back());
        spares.pop_back();
        if (frame->GetWidth() == screen.GetWidth() && frame->GetHeight() == screen.GetHeight() &&
            frame->GetBitsPerPixel() == screen.GetBitsPerPixel() &&
            frame->GetPalette() == nullptr && screen.GetPalette() == nullptr)
            return frame;
    }
    return std::make_unique<CFrame>();
}

float SquaredDistance(const FPoint& a, const FPoint& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The name with its trailing decimal number one higher, zero-padded to at least as many digits;
// empty when the name has no trailing digits.
DString NextNumberedName(const DString& name) {
    const char* text = name.CStr();
    const size_t length = std::strlen(text);
    size_t digitsStart = length;
    while (digitsStart > 0 && std::isdigit(static_cast<unsigned char>(text[digitsStart - 1])))
        --digitsStart;
    if (digitsStart == length)
        return DString();
    std::string digits(text + digitsStart, text + length);
    // Counting up in the text itself works for any length and keeps the padding.
    size_t i = digits.size();
    while (i > 0) {
        --i;
        if (digits[i] != '9') {
            ++digits[i];
            break;
        }
        digits[i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
    }
    std::string result(text, text + digitsStart);
    result += digits;
    return DString(result.c_str());
}

constexpr char kBackgroundName[] = "background";

// Each pass reads the count afresh, as a prop may add props to its own layer.
template <typename Fn>
void ForEachProp(PropertyArray<std::unique_ptr<CProp>>& props, Fn&& fn) {
    for (uint32_t i = 0; i < props.Count(); ++i) {
        if (CProp* prop = props[i].get())
            fn(prop);
    }
}

// Polygon props draw their own outline in the editor, so they get no numbering line.
bool IsPolygonProp(const CProp& prop) {
    const ClassInfo* polygon = GetClassRegistry().FindClass("CPropPolygon");
    return polygon != nullptr && prop.IsKindOf(polygon);
}

}  // namespace

PARVEL_REGISTER(CPlayfieldLayer, 1.0f) {
    r.String<&Self::m_Name>("Name");
    ArrayProperty& array =
        r.template Array<&Self::m_Props>("Set Peices/Set Pieces", "Set Peices/Set Piece");
    array.SetMemberName("m_pPropArray");
    PropArrayDescriptor = &array;
    r.Bool<&Self::m_FlattenIfNamedBackground>("Flatten If Named Background").Default(true);
    r.Bool<&Self::m_IsVisible>("Is Visible").Default(true);
    r.Bool<&Self::m_IsSelectedInEditor>("Is Selected In Editor").Default(false);
}

CPlayfieldLayer::CPlayfieldLayer() = default;

CPlayfieldLayer::~CPlayfieldLayer() {
    Unflatten();
}

void CPlayfieldLayer::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    RemoveNullProps();
}

CProp* CPlayfieldLayer::GetProp(uint32_t index) const {
    return index < m_Props.Count() ? m_Props[index].get() : nullptr;
}

void CPlayfieldLayer::AddProp(std::unique_ptr<CProp> prop, int32_t index) {
    if (prop == nullptr)
        return;
    CProp* added = prop.get();
    const uint32_t at = index < 0 ? m_Props.Count() : static_cast<uint32_t>(index);
    InsertOwned(PropArray(), this, m_Props, std::move(prop), at);
    added->Activate();
}

void CPlayfieldLayer::DeletePropAt(uint32_t index) {
    std::unique_ptr<CProp> taken = TakeOwned(PropArray(), this, m_Props, index);
}

bool CPlayfieldLayer::DeleteProp(CProp* prop) {
    std::unique_ptr<CProp> taken = RemoveProp(prop);
    return taken != nullptr;
}

std::unique_ptr<CProp> CPlayfieldLayer::RemoveProp(CProp* prop) {
    if (prop == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < m_Props.Count(); ++i) {
        if (m_Props[i].get() == prop)
            return TakeOwned(PropArray(), this, m_Props, i);
    }
    return nullptr;
}

int32_t CPlayfieldLayer::IndexOfProp(const CProp* prop) const {
    for (uint32_t i = 0; i < m_Props.Count(); ++i)
        if (m_Props[i].get() == prop)
            return static_cast<int32_t>(i);
    return -1;
}

void CPlayfieldLayer::MovePropTo(uint32_t from, uint32_t to) {
    if (from >= m_Props.Count() || to >= m_Props.Count() || from == to)
        return;
    std::unique_ptr<CProp> taken = TakeOwned(PropArray(), this, m_Props, from);
    (void)InsertOwned(PropArray(), this, m_Props, std::move(taken), to);
}

bool CPlayfieldLayer::ContainsProp(const CProp* prop) const {
    if (prop == nullptr)
        return false;
    for (const auto& held : m_Props) {
        if (held.get() == prop)
            return true;
    }
    return false;
}

void CPlayfieldLayer::RemoveNullProps() {
    for (uint32_t i = m_Props.Count(); i > 0; --i) {
        if (m_Props[i - 1] == nullptr)
            PropArray().Remove(this, i - 1);
    }
}

CProp* CPlayfieldLayer::FindNextNumberedProp(const CProp* prop) const {
    if (prop == nullptr)
        return nullptr;
    FPoint origin;
    prop->GetCurrentPosition(origin);
    CProp* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const auto& other : m_Props) {
        if (other == nullptr || other.get() == prop || !(other->GetName() == prop->GetName()))
            continue;
        FPoint position;
        other->GetCurrentPosition(position);
        const float distance = SquaredDistance(origin, position);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = other.get();
            nearestDistance = distance;
        }
    }
    if (nearest != nullptr)
        return nearest;
    const DString next = NextNumberedName(prop->GetName());
    if (next.IsEmpty())
        return nullptr;
    for (const auto& other : m_Props) {
        if (other != nullptr && other.get() != prop && other->GetName() == next)
            return other.get();
    }
    return nullptr;
}

void CPlayfieldLayer::Flatten() {
    CDirtyRectFrame* screen = GetDirtyScreen();
    if (screen == nullptr)
        return;
    std::unique_ptr<CFrame> frame = TakeCaptureFrame(*screen);
    frame->CopyFrom(*screen);
    m_FlattenedFrame = std::move(frame);
    screen->SetBackgroundFrame(m_FlattenedFrame.get());
    MarkWholeScreenDirty(*screen);
}

void CPlayfieldLayer::Unflatten() {
    if (CDirtyRectFrame* screen = m_FlattenedFrame != nullptr ? GetDirtyScreen() : nullptr;
        screen != nullptr && screen->GetBackgroundFrame() == m_FlattenedFrame.get()) {
        screen->SetBackgroundFrame(nullptr);
        MarkWholeScreenDirty(*screen);
    }
    if (m_FlattenedFrame != nullptr)
        KeepSpareCapture(std::move(m_FlattenedFrame));
    m_FlattenCountdown = kFlattenDelay;
}

bool CPlayfieldLayer::IsSkipped(const CProp& prop, bool skipMarked) {
    if (skipMarked && prop.IsMarkedForDeletion())
        return true;
    return prop.IsRecordedForGhost() && GetPlayfieldHooks().IsGhostPlayingInPlaceOfGameplay();
}

void CPlayfieldLayer::HandleInput(const CMessage& message) {
    ForEachProp(m_Props, [&](CProp* prop) {
        if (!IsSkipped(*prop, true) && !prop->IsHidden())
            prop->HandleInput(message);
    });
}

void CPlayfieldLayer::RunScripts(float dt) {
    ForEachProp(m_Props, [&](CProp* prop) {
        if (!IsSkipped(*prop, false))
            prop->RunScript(dt);
    });
}

void CPlayfieldLayer::Update(float dt) {
    ForEachProp(m_Props, [&](CProp* prop) {
        if (!IsSkipped(*prop, true))
            prop->Update(dt);
    });
}

void CPlayfieldLayer::UpdateParticles(float dt) {
    ForEachProp(m_Props, [&](CProp* prop) {
        if (!IsSkipped(*prop, false))
            prop->UpdateParticles(dt);
    });
}

void CPlayfieldLayer::UpdateCachedFrames(float dt) {
    ForEachProp(m_Props, [&](CProp* prop) {
        if (!IsSkipped(*prop, true))
            prop->UpdateCachedFrame(dt);
    });
    // The picture about to be captured must be drawn whole.
    if (m_FlattenCountdown == 1) {
        if (CDirtyRectFrame* screen = GetDirtyScreen())
            MarkWholeScreenDirty(*screen);
    }
}

void CPlayfieldLayer::Activate() {
    Unflatten();
    ForEachProp(m_Props, [&](CProp* prop) { prop->Activate(); });
}

void CPlayfieldLayer::OnShown() {
    Unflatten();
    ForEachProp(m_Props, [&](CProp* prop) { prop->OnPlayfieldShown(); });
}

void CPlayfieldLayer::OnHidden() {
    Unflatten();
    ForEachProp(m_Props, [&](CProp* prop) { prop->OnPlayfieldHidden(); });
}

bool CPlayfieldLayer::CountDownToCapture() {
    if (GetPlayfieldHooks().IsLevelEditorOpen()) {
        Unflatten();
        return false;
    }
    if (m_FlattenedFrame != nullptr || !m_FlattenIfNamedBackground)
        return false;
    --m_FlattenCountdown;
    return m_FlattenCountdown < 1 && m_Name.CompareNoCase(kBackgroundName) == 0;
}

void CPlayfieldLayer::Draw() {
    if (!m_IsVisible)
        return;
    const bool capture = CountDownToCapture();
    if (capture)
        SmoothBlitLayerSwitch = 1;
    if (m_FlattenedFrame != nullptr) {
        // The captured picture stands in for the props, and the screen is redrawn whole when it
        // becomes the background. After that, the marks alone say what to erase and copy: on
        // the menus the screen marks whatever is drawn, in play the props mark what they
        // change, so an unchanging screen costs little.
        if (CDirtyRectFrame* screen = GetDirtyScreen()) {
            const bool becomesBackground = screen->GetBackgroundFrame() != m_FlattenedFrame.get();
            if (becomesBackground)
                screen->SetBackgroundFrame(m_FlattenedFrame.get());
            if (becomesBackground)
                MarkWholeScreenDirty(*screen);
        }
        return;
    }
    DrawProps();
    if (capture) {
        Flatten();
        SmoothBlitLayerSwitch = 0;
    }
}

void CPlayfieldLayer::DrawProps() {
    PropPluginHooks& plugins = GetPropPluginHooks();
    ForEachProp(m_Props, [&](CProp* prop) {
        if (IsSkipped(*prop, false) || prop->IsHidden())
            return;
        plugins.DrawParticlesBeforeProp(*prop);
        if (!prop->IsMarkedForDeletion())
            prop->Draw();
        plugins.DrawParticlesAfterProp(*prop);
    });
}

void CPlayfieldLayer::DrawOverlay() {
    if (!m_IsVisible)
        return;
    ForEachProp(m_Props, [&](CProp* prop) {
        if (!IsSkipped(*prop, true) && !prop->IsHidden())
            prop->DrawOverlay();
    });
}

void CPlayfieldLayer::DrawEditor() {
    PlayfieldHooks& hooks = GetPlayfieldHooks();
    if (!m_IsVisible || hooks.WasEditorHideKeyPressed())
        return;
    CFrame* screen = hooks.GetScreenDrawFrame();
    const bool editorOpen = hooks.IsLevelEditorOpen();
    const bool overlay = hooks.IsEditorOverlayHeld();
    PropPluginHooks& plugins = GetPropPluginHooks();
    ForEachProp(m_Props, [&](CProp* prop) {
        FPoint position;
        prop->GetCurrentPosition(position);
        if (screen != nullptr && editorOpen && !IsPolygonProp(*prop)) {
            if (const CProp* next = FindNextNumberedProp(prop)) {
                FPoint from;
                next->GetCurrentPosition(from);
                screen->DrawSmoothLine(from.x, from.y, position.x, position.y,
                                       ColorValue(255, 190, 0, 80), 1.0f);
            }
        }
        if (screen != nullptr && overlay) {
            if (const CProp* target = plugins.GetTargetProp(*prop)) {
                FPoint from;
                target->GetCurrentPosition(from);
                screen->DrawSmoothLine(from.x, from.y, position.x, position.y,
                                       ColorValue(0, 190, 255, 120), 1.0f);
            }
        }
        prop->DrawEditor();
        plugins.DrawParticlesEditor(*prop);
    });
}
