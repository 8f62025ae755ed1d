/*
 * Registers the fields of a frame's record and of the list that holds the records, and fills and
 * checks that list. Append reaches the child array through its registered property instead of the
 * member, so the property name ties registration and appending together.
 */
#include "frames/sequences/sequence_frame_info.h"

#include "objects/reflection/class_registration.h"

namespace {

constexpr const char* kInfoArrayName = "Frame Infos";

}  // namespace

PARVEL_REGISTER(CFrameInfo, 3.0f) {
    r.Int<&Self::m_Left>("Left");
    r.Int<&Self::m_Top>("Top");
    r.Int<&Self::m_Right>("Right");
    r.Int<&Self::m_Bottom>("Bottom");
    r.Int<&Self::m_UpperLeftXOffset>("UpperLeftXOffset");
    r.Int<&Self::m_UpperLeftYOffset>("UpperLeftYOffset");
}

PARVEL_REGISTER(CSequenceFrameInfoList, 2.0f) {
    r.Array<&Self::m_ChildList>(kInfoArrayName, "Frame Info");
    r.Bool<&Self::m_WasRLE>("WasRLE");
    r.Int<&Self::m_Flags>("Flags");
    r.Int<&Self::m_BlitType>("BlitType");
    r.Float<&Self::m_FPS>("FPS");
}

void CSequenceFrameInfoList::Append(std::unique_ptr<CFrameInfo> info) {
    // The lookup result is used unchecked, so the array must stay registered under kInfoArrayName.
    auto* array = static_cast<const ArrayProperty*>(GetClass()->FindProperty(kInfoArrayName));
    void* element = array->Append(this);
    *static_cast<std::unique_ptr<CFrameInfo>*>(element) = std::move(info);
}

// True for a list with no entries too.
bool CSequenceFrameInfoList::AllEmpty() const {
    for (const std::unique_ptr<CFrameInfo>& info : m_ChildList) {
        if (info)
            return false;
    }
    return true;
}
