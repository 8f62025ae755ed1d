#pragma once
// The frame filter chain: the numbered stages that a frame built from a source image passes
// through before it is cached and drawn (hot spot, alpha threshold, black bias, light
// amplification, cropping, unblending, run-length coding, palette, depth conversion). One class
// is both the head of a chain and the base of every stage: a head (id 0) owns a singly linked
// list of stage nodes, at most one per id, kept in ascending id order, which is also the order in
// which they run. Callers keep heads on the stack or copy a default chain into one.

#include <cstdint>
#include <memory>

#include "pixels/frame_pixels.h"

class CFrame;
class CFrameInterface;

// Stage ids. Run-length 9 is stored as 8 and dithered depth conversion 12 as 11, so a chain holds
// at most one of each pair; RemoveStage takes the stored id.
enum FrameStageId : std::int32_t {
    kStageHead = 0,
    kStageCenterHotSpot = 2,
    kStageAlphaThreshold = 3,
    kStageBlackBias = 4,
    kStageAmplifyLight = 5,
    kStageCropColor0 = 6,
    kStageUnblendBlack = 7,
    kStageRunLength = 8,
    kStageRunLengthAlpha = 9,
    kStagePalette = 10,
    kStageDepthConversion = 11,
    kStageDepthConversionDithered = 12,
};

class CFrameFilter {
public:
    explicit CFrameFilter(std::int32_t id = kStageHead);
    // A node owns the nodes after it: destroying a head destroys its chain.
    virtual ~CFrameFilter();
    CFrameFilter(const CFrameFilter&) = delete;
    CFrameFilter& operator=(const CFrameFilter&) = delete;

    // A new unlinked node of the same class and parameters; a head's clone is a new empty head.
    [[nodiscard]] virtual std::unique_ptr<CFrameFilter> Clone() const;
    // Processes the frame; the rectangle is (0, 0, width, height) from ApplyAll. A head does
    // nothing and answers true.
    virtual bool Apply(CFrameInterface& frame, const IRect& rect);

    // The depth conversion stage reports its target depth and its dither byte through these;
    // every other node answers -1 and false.
    [[nodiscard]] virtual std::int32_t GetConversionDepth() const { return -1; }
    [[nodiscard]] virtual bool IsDithering() const { return false; }

    // Creates and inserts the stage for the id (see the ids above); false when the head is locked,
    // the stored id is present already or the id names no stage.
    bool AddStage(std::int32_t id);
    // Links the node before the first node with a larger id. False when locked or when a node of
    // its id is present; the node then stays with the caller.
    bool InsertStage(std::unique_ptr<CFrameFilter>& node);
    // Unlinks and deletes the node of that stored id; false when locked or absent.
    bool RemoveStage(std::int32_t id);
    [[nodiscard]] bool HasStage(std::int32_t id) const { return FindStage(id) != nullptr; }
    // The first node after this one with that id, or null.
    [[nodiscard]] CFrameFilter* FindStage(std::int32_t id) const;
    void ClearStages();
    // Inserts a clone of every following node into the destination head; clones of ids the
    // destination holds already are discarded.
    void CopyStagesTo(CFrameFilter& destination) const;

    // The target depth of the first following depth conversion stage; else this node's own
    // target depth when set; else the default bit depth.
    [[nodiscard]] std::int32_t GetTargetBitDepth() const;
    // This node's own target depth when set, else the default bit depth.
    [[nodiscard]] std::int32_t GetOwnBitDepth() const;

    // Applies this node and every following one to the whole frame, none skipped when one
    // fails, then trims the frame's blocks to their sizes. True when every stage answered true.
    bool ApplyAll(CFrame& frame);

    // A locked head refuses AddStage, InsertStage and RemoveStage.
    void Lock() { m_Locked = true; }
    [[nodiscard]] bool IsLocked() const { return m_Locked; }

    [[nodiscard]] std::int32_t GetId() const { return m_Id; }
    [[nodiscard]] CFrameFilter* GetNext() const { return m_Next.get(); }

protected:
    // The node's own target depth; -1 (unset) for every node the system makes.
    std::int32_t m_TargetDepth = -1;

private:
    std::unique_ptr<CFrameFilter> m_Next;
    std::int32_t m_Id;
    bool m_Locked = false;
};

// The depth conversion stage of the chain (ids 11 and 12, stored as 11), made by AddStage with
// the default bit depth of the moment; defined beside the stage itself.
[[nodiscard]] std::unique_ptr<CFrameFilter> CreateDepthConversionStage(bool dither,
                                                                       std::uint32_t targetDepth);

// The two process-wide default chains, emptied and refilled on every request: use or copy one
// before asking again. Frames: stages 3, 6, 7, then 12 when the default bit depth has been set to
// something other than 8 (else 11), then 8. Sequences: 3, 6, 7, 11, 8.
CFrameFilter& GetDefaultFrameFilterChain();
CFrameFilter& GetDefaultSequenceChain();
