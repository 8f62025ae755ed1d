#pragma once
// Board transitions over any rectangle of a screen, without a level. CPropABTransition holds a
// transition and its three working frames; CPropABTransitionMarker props take snapshots of what
// the layers below them have drawn as frame A or frame B; CStatementTriggerABTransition fires a
// transition prop that waits for it; CStatementHideLayer hides layers by name, so that a script
// can change what a later snapshot shows. The layer owns the props; a prop owns its transition.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "frames/frame.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"
#include "props/transitions/ab_transition.h"
#include "script/statement.h"

class VirtualArray;

// The snapshot a marker takes, in the order files name them.
enum class TransitionFrame : ListIndex { kA = 0, kB = 1 };
VirtualArray& GetTransitionFrameList();

class CPropABTransition : public CProp {
    PARVEL_CLASS(CPropABTransition, CProp);

public:
    CPropABTransition();
    ~CPropABTransition() override;

    void Activate() override;
    void Update(float dt) override;
    void Draw() override;
    void DrawEditor() override;

    // Copies the rectangle of what the screen shows so far this frame into frame A or frame B,
    // opaque. A new frame A also becomes the destination, where every run starts.
    void CaptureFrame(TransitionFrame which);
    // Starts the transition from A to B, once per prop, when both snapshots exist.
    void Trigger();
    // The next run of a loop or of the way back, from the frame it starts on.
    void RestartCycle();

    void Arm() { m_Armed = true; }
    bool IsArmed() const { return m_Armed; }
    bool IsStarted() const { return m_Started; }
    // Both snapshots have been taken.
    bool HasFrames() const;
    CABTransition* GetTransition() const { return m_Transition.get(); }
    void SetTransition(std::unique_ptr<CABTransition> transition) {
        m_Transition = std::move(transition);
    }
    void SetRectangle(IPoint upperLeft, IPoint lowerRight) {
        m_UpperLeftPoint = upperLeft;
        m_LowerRightPoint = lowerRight;
    }
    void SetCycle(bool waitForTrigger, bool reverse, float reverseWait, bool loop, float loopWait) {
        m_ShouldWaitForTrigger = waitForTrigger;
        m_ShouldTransitionReverse = reverse;
        m_TimeBetweenTransitionReverse = reverseWait;
        m_ShouldTransitionLoop = loop;
        m_TimeBetweenTransitionLoops = loopWait;
    }
    const CFrame& GetDestination() const { return m_Destination; }

private:
    std::unique_ptr<CABTransition> m_Transition;
    IPoint m_UpperLeftPoint{0, 0};
    IPoint m_LowerRightPoint{400, 300};
    bool m_ShouldWaitForTrigger = false;
    bool m_ShouldTransitionReverse = false;
    float m_TimeBetweenTransitionReverse = 0;
    bool m_ShouldTransitionLoop = false;
    float m_TimeBetweenTransitionLoops = 0;

    CFrame m_FrameA;
    CFrame m_FrameB;
    CFrame m_Destination;
    bool m_Started = false;
    bool m_Armed = false;
    float m_CycleTimer = 0;
    bool m_Forward = true;  // the last run went from A to B
};

class CPropABTransitionMarker : public CProp {
    PARVEL_CLASS(CPropABTransitionMarker, CProp);

public:
    // A marker runs no plug-ins.
    void Update(float) override {}
    // Takes its snapshot for the named transition prop once it exists, then goes.
    void Draw() override;
    void DrawEditor() override;

    void SetTarget(const DString& transitionPropName, TransitionFrame which) {
        m_ABTransitionPropName = transitionPropName;
        m_WhichFrame = static_cast<ListIndex>(which);
    }

private:
    DString m_ABTransitionPropName;
    ListIndex m_WhichFrame = 0;
};

class CStatementTriggerABTransition : public CStatement {
    PARVEL_CLASS(CStatementTriggerABTransition, CStatement);

public:
    // Arms the named transition prop and starts it unless it has started before.
    void Execute(ScriptContext& context) override;
    void SetTarget(const DString& transitionPropName) {
        m_ABTransitionPropName = transitionPropName;
    }

private:
    DString m_ABTransitionPropName;
};

class CStatementHideLayer : public CStatement {
    PARVEL_CLASS(CStatementHideLayer, CStatement);

public:
    // Hides every layer of the stack's base layout with exactly that name.
    void Execute(ScriptContext& context) override;
    void SetLayerName(const DString& name) { m_LayerName = name; }

private:
    DString m_LayerName;
};
