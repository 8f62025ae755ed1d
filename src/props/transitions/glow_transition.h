#pragma once
// CABGlowTransition: the parts of the picture that change light up. Frame A cross-fades into a
// glowing version of itself, that glow into a glowing version of frame B, and the glow fades
// away to reveal frame B. The glowing versions are built once per run, one full pass over the
// picture per frame: a mask of where a picture differs from the empty board and from the other
// picture, blurred across and then down, then tinted from an inner to an outer glow colour.
// Timings, fade curves, colours and thresholds come from a glow style sheet.

#include <cstdint>
#include <limits>
#include <memory>

#include "objects/libraries/object_library.h"
#include "pixels/color_value.h"
#include "props/transitions/ab_transition.h"

class CFrame;
class VirtualArray;

// The curves of a fade phase, in the order files name them.
enum class FadeWay : ListIndex { kLinear = 0, kBendIn = 1, kBendOut = 2, kSine = 3 };
VirtualArray& GetFadeWayList();

class CABGlowTransitionStyleSheet : public CObject {
    PARVEL_CLASS(CABGlowTransitionStyleSheet, CObject);

public:
    // The three fades, in the order they run.
    enum Phase : std::uint32_t { kToGlowA = 0, kToGlowB = 1, kToFrameB = 2, kPhases = 3 };
    struct Fade {
        float time;
        ListIndex way;
    };

    Fade GetFade(Phase phase) const;
    void SetFade(Phase phase, float seconds, FadeWay way);
    // The three colour differences, each 0 to leave its factor out.
    std::int32_t GetBoardDiffForFullGlow() const { return m_BoardDiffForFullGlow; }
    std::int32_t GetTransitionsDiffForFullGlow() const { return m_TransitionsDiffForFullGlow; }
    std::int32_t GetBoardDiffToUseInBetween() const { return m_BoardDiffToUseInBetween; }
    void SetDifferences(std::int32_t board, std::int32_t transitions, std::int32_t inBetween) {
        m_BoardDiffForFullGlow = board;
        m_TransitionsDiffForFullGlow = transitions;
        m_BoardDiffToUseInBetween = inBetween;
    }
    std::int32_t GetFilterKernelSize() const { return m_FilterKernelSize; }
    void SetFilterKernelSize(std::int32_t radius) { m_FilterKernelSize = radius; }
    const ColorValue& GetInnerGlowColor() const { return m_InnerGlowColor; }
    const ColorValue& GetOuterGlowColor() const { return m_OuterGlowColor; }
    void SetGlowColors(const ColorValue& inner, const ColorValue& outer) {
        m_InnerGlowColor = inner;
        m_OuterGlowColor = outer;
    }

private:
    float m_TimeToFadeToGlowA = 0.7f;
    ListIndex m_WayToFadeToGlowA = 0;
    float m_TimeToFadeToGlowB = 1.0f;
    ListIndex m_WayToFadeToGlowB = 0;
    float m_TimeToFadeToB = 0.7f;
    ListIndex m_WayToFadeToB = 0;
    std::int32_t m_BoardDiffForFullGlow = 24;
    std::int32_t m_TransitionsDiffForFullGlow = 48;
    std::int32_t m_BoardDiffToUseInBetween = 48;
    std::int32_t m_FilterKernelSize = 16;
    ColorValue m_InnerGlowColor{255, 255, 240, 255};
    ColorValue m_OuterGlowColor{255, 200, 32, 255};
};

class GlowTransitionStyleSheetLibrary final : public ObjectLibraryOf<CABGlowTransitionStyleSheet> {
public:
    static constexpr const char* kTypeName = "ABGlowTransitionStyleSheet";
    GlowTransitionStyleSheetLibrary() : ObjectLibraryOf(kTypeName) {}
};

GlowTransitionStyleSheetLibrary& GetGlowTransitionStyleSheetLibrary();

// The widest blur radius, in pixels.
inline constexpr std::int32_t kMaximumGlowBlurRadius = 27;

// Blurs the alpha bytes of a 32-bit frame along its rows (or down its columns) with the binomial
// kernel of the radius (at most kMaximumGlowBlurRadius), repeating each line's end values past
// its ends; red, green and blue are left alone. A radius below 1 changes nothing.
void BlurAlphaHorizontal(CFrame& frame, std::int32_t radius);
void BlurAlphaVertical(CFrame& frame, std::int32_t radius);

// A share of a picture's lines, first to last but one: rows, or for the blur down columns.
struct GlowBand {
    std::int32_t first = 0;
    std::int32_t end = std::numeric_limits<std::int32_t>::max();
};
// The blurs of the lines of the band alone; every line is blurred on its own.
void BlurAlphaHorizontal(CFrame& frame, std::int32_t radius, GlowBand rows);
void BlurAlphaVertical(CFrame& frame, std::int32_t radius, GlowBand columns);

class CABGlowTransition : public CABTransition {
    PARVEL_CLASS(CABGlowTransition, CABTransition);

public:
    // A building step of a picture up to this many pixels is done in one Update; a larger one
    // is shared out over as many Updates as it takes, so that no frame does much more (the
    // board is drawn into the two glow frames in two).
    static constexpr std::int64_t kPixelsPerBuildingUpdate = 800 * 160;

    // The states of a run: the building steps (each done by the Updates of its pieces and left
    // by the Draw after the last, once per glow frame), then the three fades.
    enum class State : std::int32_t {
        kPrepare = 0,
        kMask = 1,
        kBlurAcross = 2,
        kBlurDown = 3,
        kColorize = 4,
        kFadeToGlowA = 5,
        kFadeToGlowB = 6,
        kFadeToFrameB = 7,
        kDone = 8,
    };

    CABGlowTransition();
    ~CABGlowTransition() override;

    void Update(float dt) override;
    bool IsDone() const override { return m_State == State::kDone; }
    void Draw(CFrameInterface& destination) override;
    void Restart() override;
    void ReleaseWorkingMemory() override;
    // The kept pair of glow frames, made at the size one frame a call.
    bool MakeWorkingMemoryAhead(std::uint32_t width, std::uint32_t height) override;
    // While the glow frames are built Draw changes nothing, so there is nothing to redraw; the
    // fades repaint the whole picture, which the level's marking of the whole board redraws more
    // cheaply than the marks of the picture's blits.
    bool MarksWhatItChanges() const override { return m_State <= State::kColorize; }

    // Null when the library holds no style sheet.
    CABGlowTransitionStyleSheet* GetStyleSheet() const;
    // Both glow frames get the empty board (black without a level).
    void PrepareGlowFrames();
    void PrepareGlowFrame(bool second);
    // The glow frame's alpha: how strongly the picture differs from the board and from the
    // other picture. Red, green and blue keep the board.
    void BuildGlowMask(CFrame& glow, const CFrame& picture, const CFrame& other,
                       GlowBand rows = {}) const;
    // Lays the glow colours over the base (the picture where it barely changes, the board where
    // it changes fully) with the blurred mask as coverage; the glow frame ends opaque.
    void ColorizeGlowFrame(CFrame& glow, const CFrame& picture, const CFrame& other,
                           GlowBand rows = {}) const;
    // The eased share of the current fade after its duration; 1 for a fade that takes no time.
    float GetFadeProgress(float duration, ListIndex way) const;

    State GetState() const { return m_State; }
    // The Updates that each building step of the current pictures takes.
    std::int32_t GetBuildingPieces() const;
    const CFrame* GetGlowFrame(bool second) const { return second ? m_GlowB.get() : m_GlowA.get(); }

private:
    void DoBuildingPiece(const CABGlowTransitionStyleSheet& sheet);
    void DrawFade(CFrameInterface& destination, const CABGlowTransitionStyleSheet& sheet);

    bool m_Pass = false;
    bool m_StepDone = false;
    std::int32_t m_Piece = 0;  // of the current building step
    std::unique_ptr<CFrame> m_GlowA;
    std::unique_ptr<CFrame> m_GlowB;
    float m_Time = 0;
    State m_State = State::kPrepare;
    ListIndex m_StyleSheet = 0;
    // Without a style sheet the transition shows frame B at once.
    bool m_ShowsFrameBAtOnce = false;
};
