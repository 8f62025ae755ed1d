/*
 * Creates, fills and saves ghost recordings, and keeps the library in which they are found again.
 * A new recording starts in AddNewRecording, which finds a free name, adds the entry, selects it
 * and ties it to the base playfield layout. SetRecording then stores the bytes and saves the
 * object, so the owner, time and solution flag have to be set before that call to be part of that
 * save. FindBestSolution scans the entries on each call and caches nothing, so it sees such
 * changes at once.
 */
#include "player/ghost_recording.h"

#include <span>

#include "foundation/files/open_flags.h"
#include "objects/editor_hooks.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"

PARVEL_REGISTER(CGhostRecording, 0.0f) {
    r.String<&Self::m_Name>("Name");
    r.Blob<&Self::m_Recording>("Recording");
    r.ListItem<&Self::m_Playfield>("Playfield", GetPlayfieldLayoutLibrary).FallBackToDefault();
    r.Float<&Self::m_RecordingTime>("Recording Time");
    r.Bool<&Self::m_IsSolution>("Is a Solution");
}

uint32_t CGhostRecording::GetSaveFlags() const {
    return CObject::GetSaveFlags() | kOpenCreateFolders;
}

void CGhostRecording::AfterRead(PointerVisitor* fixUp) {
    CObject::AfterRead(fixUp);
    if (m_Name.IsEmpty())
        m_Name = kDefaultOwnerName;
}

bool CGhostRecording::SetRecording(const std::uint8_t* bytes, std::uint32_t count) {
    // Emptied first, so that null or a count of 0 leaves an empty blob instead of the old bytes;
    // the object is saved in either case.
    m_Recording.Resize(0);
    if (bytes != nullptr && count > 0)
        m_Recording.Assign(std::span<const std::uint8_t>(bytes, count));
    return GetEditorHooks().SaveObject(*this);
}

CGhostRecordingLibrary::CGhostRecordingLibrary() : ObjectLibraryOf(kTypeName) {
    // The editor and the recorder make new recordings here.
    SetEditable(true);
}

CGhostRecording* CGhostRecordingLibrary::AddNewRecording() {
    CPlayfieldLayoutLibrary& layouts = GetPlayfieldLayoutLibrary();
    const std::int32_t base = GetPlayfieldStack().GetBaseLayoutIndex();
    DString fileName;
    // Without a valid base layout fileName stays empty, and the numbering below gives "-1", "-2"
    // and so on.
    if (base >= 0 && static_cast<std::uint32_t>(base) < layouts.GetCount()) {
        DString layoutName;
        layouts.GetNameString(layoutName, static_cast<std::uint32_t>(base));
        layoutName.SplitPath(nullptr, &fileName);
    }
    DString name;
    // Takes the lowest free number, gaps included: with "Cave-1" and "Cave-3" present the new name
    // is "Cave-3" no more but "Cave-2".
    for (std::uint32_t n = 1;; ++n) {
        name.Format("%s-%u", fileName.CStr(), n);
        if (Find(name.CStr()) == kNotFound)
            break;
    }
    const int index = Add(name);
    if (index == kNotFound)
        return nullptr;
    m_Selected = index;
    CGhostRecording* recording = GetByIndex(static_cast<std::uint32_t>(index));
    if (recording != nullptr && base >= 0)
        recording->SetPlayfield(static_cast<std::uint32_t>(base));
    return recording;
}

std::int32_t CGhostRecordingLibrary::FindBestSolution(std::uint32_t playfield,
                                                      std::uint32_t* count) {
    std::int32_t best = kNoRecording;
    float bestTime = 0;
    std::uint32_t solutions = 0;
    for (std::uint32_t i = 0; i < GetCount(); ++i) {
        const CGhostRecording* recording = GetByIndex(i);
        if (recording == nullptr || !recording->IsSolution() ||
            recording->GetPlayfield() != playfield)
            continue;
        ++solutions;
        const float time = recording->GetRecordingTime();
        // A bestTime of 0 means that no timed solution has been met, so a timed one replaces an
        // untimed one. Times of 0, 40, 35 and 0 select entries 0, 1 and 2 in turn, and the last 0
        // changes nothing. Equal non-zero times keep the earlier entry.
        if (bestTime == 0 || (time != 0 && time < bestTime)) {
            best = static_cast<std::int32_t>(i);
            bestTime = time;
        }
    }
    if (count != nullptr)
        *count = solutions;
    return best;
}

CGhostRecordingLibrary& GetGhostRecordingLibrary() {
    static CGhostRecordingLibrary library;
    return library;
}
