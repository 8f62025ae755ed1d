/*
 * Builds and runs chains of image stages, kept as a linked list sorted by id behind a head node.
 * AddStage makes a stage and hands it to InsertStage, which finds its place, so stages run by id
 * whatever the order of adding. That order still counts where a stage's form depends on the target
 * depth, because AddStage reads the depth from the chain as it stands. ApplyAll then walks the
 * list over one frame.
 */
#include "frames/filters/frame_filter.h"

#include "frames/filters/image_stages.h"
#include "frames/filters/run_length_stage.h"
#include "frames/frame.h"

namespace {

// Alpha below 5 of 255 is noise from painting tools, cut by the default chains.
constexpr float kDefaultAlphaThresholdFraction = 0.019607844f;
// Pixels darker than this are removed for the light-amplifying blend.
constexpr std::uint32_t kAmplifyLightThreshold = 15;
constexpr std::int32_t kEightBits = 8;

bool IsDepthConversionId(std::int32_t id) {
    return id == kStageDepthConversion || id == kStageDepthConversionDithered;
}

}  // namespace

CFrameFilter::CFrameFilter(std::int32_t id) : m_Id(id) {}

CFrameFilter::~CFrameFilter() {
    // Unlinked one by one, so that a long chain does not recurse.
    while (m_Next)
        m_Next = std::move(m_Next->m_Next);
}

// Every stage class has to override this; with the base version CopyStagesTo would put a bare head
// into the copy instead of the stage.
std::unique_ptr<CFrameFilter> CFrameFilter::Clone() const {
    return std::make_unique<CFrameFilter>(kStageHead);
}

bool CFrameFilter::Apply(CFrameInterface&, const IRect&) {
    return true;
}

bool CFrameFilter::AddStage(std::int32_t id) {
    // Catches only ids that are stored as given. A request for 9 or 12 passes here and is refused
    // by InsertStage, which compares the stored id.
    if (m_Locked || HasStage(id))
        return false;
    std::unique_ptr<CFrameFilter> stage;
    switch (id) {
    case kStageCenterHotSpot:
        stage = std::make_unique<CCenterHotSpotStage>();
        break;
    case kStageAlphaThreshold:
        stage = std::make_unique<CAlphaThresholdStage>(kDefaultAlphaThresholdFraction);
        break;
    case kStageBlackBias:
        // Alpha made from brightness needs its colour unblended, except at 8 bits, which keep
        // no alpha.
        if (GetTargetBitDepth() != kEightBits)
            (void)AddStage(kStageUnblendBlack);
        stage = std::make_unique<CBlackBiasStage>();
        break;
    case kStageAmplifyLight:
        stage = std::make_unique<CAmplifyLightStage>(kAmplifyLightThreshold);
        break;
    case kStageCropColor0:
        stage = std::make_unique<CCropColor0Stage>();
        break;
    case kStageUnblendBlack:
        stage = std::make_unique<CUnblendBlackStage>();
        break;
    case kStageRunLength:
        // The form is settled now and not revisited: a depth conversion added later changes the
        // target depth but not this stage. The default chains therefore add the conversion first,
        // although it runs last.
        stage = std::make_unique<CRunLengthStage>(GetTargetBitDepth() == kEightBits
                                                      ? CRunLengthStage::Form::kBanded
                                                      : CRunLengthStage::Form::kAlpha);
        break;
    case kStageRunLengthAlpha:
        stage = std::make_unique<CRunLengthStage>(CRunLengthStage::Form::kAlpha);
        break;
    case kStagePalette:
        stage = std::make_unique<CPaletteStage>();
        break;
    case kStageDepthConversion:
    case kStageDepthConversionDithered:
        stage =
            CreateDepthConversionStage(id == kStageDepthConversionDithered, GetDefaultBitDepth());
        break;
    default:
        return false;
    }
    return stage && InsertStage(stage);
}

bool CFrameFilter::InsertStage(std::unique_ptr<CFrameFilter>& node) {
    if (m_Locked || !node || HasStage(node->m_Id))
        return false;
    // Stops at the last node with a smaller id: 6 put into 3, 7, 11 goes behind 3. The node takes
    // over the tail before it is linked itself, otherwise the tail would be lost. Whatever the
    // node had linked behind it is destroyed here, so pass single nodes.
    CFrameFilter* previous = this;
    while (previous->m_Next && previous->m_Next->m_Id <= node->m_Id)
        previous = previous->m_Next.get();
    node->m_Next = std::move(previous->m_Next);
    previous->m_Next = std::move(node);
    return true;
}

bool CFrameFilter::RemoveStage(std::int32_t id) {
    if (m_Locked)
        return false;
    for (CFrameFilter* previous = this; previous->m_Next; previous = previous->m_Next.get()) {
        if (previous->m_Next->m_Id != id)
            continue;
        // Held in a local while the rest is linked up again; its own link is empty by then, so
        // only this node is deleted.
        std::unique_ptr<CFrameFilter> removed = std::move(previous->m_Next);
        previous->m_Next = std::move(removed->m_Next);
        return true;
    }
    return false;
}

CFrameFilter* CFrameFilter::FindStage(std::int32_t id) const {
    for (CFrameFilter* node = m_Next.get(); node; node = node->m_Next.get()) {
        if (node->m_Id == id)
            return node;
    }
    return nullptr;
}

// Does not look at the lock: a locked head is emptied too.
void CFrameFilter::ClearStages() {
    while (m_Next)
        m_Next = std::move(m_Next->m_Next);
}

void CFrameFilter::CopyStagesTo(CFrameFilter& destination) const {
    for (const CFrameFilter* node = m_Next.get(); node; node = node->m_Next.get()) {
        // A clone that InsertStage refuses still belongs to this pointer and dies at the end of
        // the round.
        std::unique_ptr<CFrameFilter> clone = node->Clone();
        (void)destination.InsertStage(clone);
    }
}

// Looks only behind this node. A stage may thus call it on itself while running, and finds the
// conversion because that sorts after it.
std::int32_t CFrameFilter::GetTargetBitDepth() const {
    for (const CFrameFilter* node = m_Next.get(); node; node = node->m_Next.get()) {
        if (IsDepthConversionId(node->m_Id))
            return node->GetConversionDepth();
    }
    return GetOwnBitDepth();
}

std::int32_t CFrameFilter::GetOwnBitDepth() const {
    // Zero counts as unset, like -1.
    return m_TargetDepth > 0 ? m_TargetDepth : static_cast<std::int32_t>(GetDefaultBitDepth());
}

bool CFrameFilter::ApplyAll(CFrame& frame) {
    // Taken once, before any stage runs. Cropping may shrink the frame on the way, so a stage
    // sorted after it must ask the frame for its size instead of using the rectangle.
    const IRect rect{0, 0, static_cast<std::int32_t>(frame.GetWidth()),
                     static_cast<std::int32_t>(frame.GetHeight())};
    bool allApplied = true;
    // Apply stands on the left of && so that it is called even after an earlier stage has failed.
    for (CFrameFilter* node = this; node; node = node->m_Next.get())
        allApplied = node->Apply(frame, rect) && allApplied;
    frame.CompactBlocks();
    return allApplied;
}

// Rebuilding on each call picks up the default bit depth of the moment. The reference is to one
// shared chain, so a later call changes what an earlier caller still holds; CopyStagesTo makes a
// copy that lasts, while Clone would give an empty head.
CFrameFilter& GetDefaultFrameFilterChain() {
    static CFrameFilter chain;
    chain.ClearStages();
    (void)chain.AddStage(kStageAlphaThreshold);
    (void)chain.AddStage(kStageCropColor0);
    (void)chain.AddStage(kStageUnblendBlack);
    (void)chain.AddStage(GetDefaultBitDepth() != kEightBits ? kStageDepthConversionDithered
                                                            : kStageDepthConversion);
    (void)chain.AddStage(kStageRunLength);
    return chain;
}

// Differs from the frame chain only in using the conversion without dithering at every depth.
CFrameFilter& GetDefaultSequenceChain() {
    static CFrameFilter chain;
    chain.ClearStages();
    (void)chain.AddStage(kStageAlphaThreshold);
    (void)chain.AddStage(kStageCropColor0);
    (void)chain.AddStage(kStageUnblendBlack);
    (void)chain.AddStage(kStageDepthConversion);
    (void)chain.AddStage(kStageRunLength);
    return chain;
}
