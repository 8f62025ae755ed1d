/*
 * Supplies what the named lists share: process-wide indexes, lookup by name and the reports of
 * failed lookups. By default Find picks a linear or binary search by full name, and on a miss
 * FindFailing compares file-name parts alone. FindOrFail adds ReportNotFound, which builds its
 * text from the list's own virtual answers and the current referrer. SetSorted picks the search,
 * so the flag must agree with the real order of the items. Most of the remaining methods are
 * neutral answers for lists to override.
 */
#include "objects/lists/virtual_array.h"

#include <cstring>
#include <vector>

#include "foundation/files/path_text.h"
#include "foundation/messages/message_listener.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/narrow_text.h"
#include "objects/lists/item_added_message.h"
#include "objects/lists/referrer_name.h"
#include "objects/read_policy.h"

namespace {

// Hands out list indexes: small numbers, reused once their list is gone.
class ListIndexAllocator {
public:
    uint32_t Allocate() {
        if (m_Released.empty())
            return m_Next++;
        uint32_t index = m_Released.back();
        m_Released.pop_back();
        return index;
    }
    // Releasing the highest index lowers m_Next; others wait in m_Released, which therefore holds
    // only indexes below m_Next, and none is handed out twice. With 0, 1 and 2 in use, releasing 1
    // stores it and releasing 2 sets m_Next to 2; the next two calls give 1, then 2.
    void Release(uint32_t index) {
        if (index + 1 == m_Next)
            m_Next = index;
        else
            m_Released.push_back(index);
    }

private:
    uint32_t m_Next = 0;
    std::vector<uint32_t> m_Released;
};

// Never destroyed: static lists made before the first index was handed out release theirs at exit.
ListIndexAllocator& GetListIndexAllocator() {
    static auto* allocator = new ListIndexAllocator;
    return *allocator;
}

// The time spent in finds, in comparisons of file-name parts, and the number of finds that failed.
// The second special zone is kept for the profile report's layout and is never entered.
ProfileZone s_FindZone("VirtualArray_Find");
ProfileZone s_FileNamePartZone("VirtualArray_FindSpecial1");
ProfileZone s_UnusedZone("VirtualArray_FindSpecial2");
ProfileZone s_FailedFindZone("VirtualArray_FindFailing");

constexpr uint32_t kReportedItemLimit = 10;  // a report lists no more items than this

const DString& EmptyNote() {
    // Static because GetItemNote returns a reference, which must outlive the call.
    static const DString empty;
    return empty;
}

}  // namespace

VirtualArrayBase::~VirtualArrayBase() {
    // A list that was never asked for its index holds none and has nothing to give back.
    if (m_ListIndex >= 0)
        GetListIndexAllocator().Release(static_cast<uint32_t>(m_ListIndex));
    m_ListIndex = -1;
}

uint32_t VirtualArrayBase::GetListIndex() {
    if (m_ListIndex < 0)
        m_ListIndex = static_cast<int32_t>(GetListIndexAllocator().Allocate());
    return static_cast<uint32_t>(m_ListIndex);
}

const DString& VirtualArray::GetItemNote(uint32_t) const {
    return EmptyNote();
}

DString VirtualArray::GetItemDisplayName(uint32_t index) const {
    DString name;
    GetNameString(name, index);
    return name;
}

void VirtualArray::SetItemNote(uint32_t, const DString&) {}
bool VirtualArray::IsItemEnabled(uint32_t) const {
    return true;
}
void VirtualArray::SetItemEnabled(uint32_t, bool) {}

int VirtualArray::Find(const DString& name, int hint) const {
    if (m_Sorted)
        return SortedFind(name, hint);
    return LinearFind(name, hint);
}

// Goes on through the virtual DString form, so a list that overrides only that one is served here
// too.
int VirtualArray::Find(const char* name, int hint) const {
    ProfileZoneScope zone(s_FindZone);
    return Find(DString(name), hint);
}

int VirtualArray::LinearFind(const DString& name, int hint) const {
    uint32_t count = GetCount();
    DString itemName;
    if (hint >= 0 && static_cast<uint32_t>(hint) < count &&
        GetNameString(itemName, static_cast<uint32_t>(hint)).CompareNoCase(name) == 0)
        return hint;
    for (uint32_t i = 0; i < count; ++i) {
        if (GetNameString(itemName, i).CompareNoCase(name) == 0)
            return static_cast<int>(i);
    }
    return FindFailing(name);
}

// Find is virtual, so the list's own lookup decides what counts as missing, including any fallback
// on file-name parts.
int VirtualArray::FindOrFail(const DString& name, int hint) const {
    int found = Find(name, hint);
    return found != kNotFound ? found : ReportNotFound(name);
}

int VirtualArray::FindOrFail(const char* name, int hint) const {
    int found = Find(name, hint);
    return found != kNotFound ? found : ReportNotFound(DString(name));
}

// Looking for "f" in "a", "c", "e", "g", "i" without a hint probes 2 ("e", so low is 3), then 3
// ("g", so high is 2), and stops with -1. Among equal names it returns whichever it probes first,
// not necessarily the lowest index.
int VirtualArray::BinarySearch(const DString& name, int hint) const {
    uint32_t count = GetCount();
    // An empty list has to leave here: high would be -1, the probe -1 / 2 = 0, and item 0 would be
    // read.
    if (count == 0)
        return kNotFound;
    int low = 0;
    int high = static_cast<int>(count) - 1;
    int probe = hint;
    // Names that begin with "!" sort before every letter: look from the start.
    if (name.GetAtOrZero(0) == '!')
        probe = 0;
    else if (probe < 0 || probe >= static_cast<int>(count))
        probe = high / 2;
    DString probeName;
    while (true) {
        int order = GetNameString(probeName, static_cast<uint32_t>(probe)).CompareNoCase(name);
        if (order == 0)
            return probe;
        if (order < 0)
            low = probe + 1;
        else
            high = probe - 1;
        if (high < low)
            return kNotFound;
        probe = (low + high) / 2;
    }
}

int VirtualArray::BinarySearch(const char* name, int hint) const {
    return BinarySearch(DString(name), hint);
}

// The fallback walks the whole list, because order by full name says nothing about file-name
// parts: "A/Zed" sorts before "B/Ann".
int VirtualArray::SortedFind(const DString& name, int hint) const {
    int found = BinarySearch(name, hint);
    return found != kNotFound ? found : FindFailing(name);
}

int VirtualArray::SortedFind(const char* name, int hint) const {
    int found = BinarySearch(name, hint);
    return found != kNotFound ? found : FindFailing(name);
}

int VirtualArray::FindFailing(const DString& name) const {
    // Points into name's own text, so name must stay unchanged through the loop.
    const char* wanted = GetFileNamePart(name.CStr());
    uint32_t count = GetCount();
    DString itemName;
    for (uint32_t i = 0; i < count; ++i) {
        ProfileZoneScope zone(s_FileNamePartZone);
        if (CompareNoCaseText(GetFileNamePart(GetNameString(itemName, i).CStr()), wanted) == 0)
            return static_cast<int>(i);
    }
    ProfileZoneScope countFailure(s_FailedFindZone);
    return kNotFound;
}

int VirtualArray::FindFailing(const char* name) const {
    return FindFailing(DString(name));
}

void VirtualArray::GetListName(DString& out) const {
    out.Empty();
}
const char* VirtualArray::GetFolder() const {
    return nullptr;
}
FolderTree* VirtualArray::GetFolderTree() {
    return nullptr;
}
bool VirtualArray::IsObjectLibrary() const {
    return false;
}
bool VirtualArray::CanCreateItems() const {
    return false;
}
CObject* VirtualArray::GetItemObject(uint32_t) {
    return nullptr;
}
ClassInfo* VirtualArray::GetItemClass(uint32_t) {
    return nullptr;
}
// Passes through the virtual GetItemObject, so a list that overrides only that one also answers
// here.
CObject* VirtualArray::GetItemObjectForEditing(uint32_t index) {
    return GetItemObject(index);
}
bool VirtualArray::IsItemLoaded(uint32_t) const {
    return false;
}
bool VirtualArray::IsItemLoading(uint32_t) const {
    return false;
}
void VirtualArray::LoadItemWithReferences(uint32_t) {}
bool VirtualArray::HasItemAction() const {
    return false;
}
const char* VirtualArray::GetItemActionName() const {
    return "";
}
void VirtualArray::DoItemAction(uint32_t) {}
void VirtualArray::DoItemAction2(uint32_t) {}
CNewAssetRequest* VirtualArray::CreateNewItemRequest() {
    return nullptr;
}
int VirtualArray::AddNewItem(CNewAssetRequest&) {
    return kNotFound;
}
bool VirtualArray::CreatesEntriesDirectly(bool& enabled) const {
    // Written even though the answer is false, so the caller's variable holds a definite value.
    enabled = false;
    return false;
}
int VirtualArray::AddDirectEntry() {
    return kNotFound;
}
void VirtualArray::Clear() {}
int VirtualArray::Add(const DString&) {
    return kNotFound;
}
int VirtualArray::Add(const char*) {
    return kNotFound;
}
void VirtualArray::Remove(uint32_t) {}
void VirtualArray::Swap(uint32_t, uint32_t) {}

uint32_t CItemAddedToVirtualArrayMessage::TypeId() {
    // Looked up by name on the first call and then kept, so all messages of this class carry the
    // same id.
    static const uint32_t id = InputMessageRegistry::GetTypeId("CItemAddedToVirtualArrayMessage");
    return id;
}

// DynamicVirtualArray::Add does not send this; a caller that wants listeners told passes the index
// Add returned. The message is a local, so a listener must not keep a pointer to it after the
// broadcast.
bool VirtualArray::NotifyItemAdded(uint32_t index) {
    CItemAddedToVirtualArrayMessage message(*this, index);
    return CMessageListenerList::Get().Broadcast(message);
}

namespace {

// " which should be in the ... list located in the ... folder", as far as the list knows them.
void AppendWhereItBelongs(DString& text, const DString& listName, const char* folder,
                          const char* listWords, const char* folderWords) {
    // Both word arguments are format strings that take exactly one string. The folder is added
    // after the list only when the names differ: list "Sounds" with folder "sounds" mentions the
    // list alone. A null folderWords leaves out a folder that has no list name beside it.
    bool hasFolder = folder != nullptr && folder[0] != 0;
    if (listName.IsNotEmpty()) {
        text.AppendFormat(listWords, listName.CStr());
        if (hasFolder && listName.CompareNoCase(folder) != 0)
            text.AppendFormat(" located in the \"%s\" folder", folder);
    } else if (hasFolder && folderWords != nullptr) {
        text.AppendFormat(folderWords, folder);
    }
}

}  // namespace

int VirtualArray::ReportNotFound(const DString& name) const {
    const char* item = name.CStr();
    // A reference to the shared name, and source points into it, so no ReferrerNameScope may begin
    // or end before the text is complete.
    const DString& referrer = CurrentReferrerName();
    const char* source = referrer.CStr();
    DString listName;
    GetListName(listName);

    DString text;
    text.Format(
        "The game is looking for some data or a file but can not find it.  The item we are "
        "looking for is \"%s\"",
        item);
    AppendWhereItBelongs(text, listName, GetFolder(), " which should be in the \"%s\" list",
                         " which should be in the \"%s\" folder");
    uint32_t count = GetCount();
    if (count == 0) {
        text += "\r\n\r\n***List contains no items*** ";
    } else {
        text.AppendFormat(
            "\r\n\r\nThat list does contain the following items but \"%s\" is missing:", item);
        DString itemName;
        // With 12 items this prints 0 to 9 and the dots follow; with exactly 10 there are no dots.
        for (uint32_t i = 0; i < count && i < kReportedItemLimit; ++i)
            text.AppendFormat("\r\n %d) %s", static_cast<int>(i),
                              GetNameString(itemName, i).CStr());
        if (count > kReportedItemLimit)
            text += "\r\n ...";
    }
    if (referrer.IsEmpty())
        text += "\r\n\r\nThe item was referenced by an unknown source";
    else
        text.AppendFormat("\r\n\r\nThe item was referenced by \"%s\"", source);
    text += "\r\n\r\nThis could mean:";
    // The arguments must match the placeholders in number and order, here source, item, source,
    // item; reordering the sentence means reordering them.
    text.AppendFormat(
        "\r\n\r\n   A) You recently got a new file, some art or a new proram EXE, possible \"%s\", "
        "and the new file requires some other new file, \"%s\", to make them work.  You should "
        "be able to get these other files by doing a get.  It is also possable that someone "
        "else did not check these files in yet.  If doing a get doesn't fix the problem them "
        "find out who changed \"%s\" and ask them to add the new \"%s\" files.",
        source, item, source, item);
    text += "\r\n\r\n or";
    text.AppendFormat(
        "\r\n\r\n   B) You (or someone else) deleted \"%s\" but it is being used by \"%s\".  You "
        "need to un-delete \"%s\" or manually edit the text for \"%s\" to make it no longer "
        "reference \"%s\"",
        item, source, item, source, item);
    CurrentReadPolicy().ReportFault("Fatal Not Found Error", text);
    // Reached only when the policy's ReportFault returns; FindOrFail then passes this -1 to its
    // caller.
    return kNotFound;
}

// Compares file-name parts, not full names, so "Rooms/Red" and "Chairs/red" clash: FindFailing
// could only ever give the first of them. Each pair is compared once, so 4 items take up to 6
// comparisons and the cost grows with the square of the count. The first clash is reported and the
// search ends.
void VirtualArray::CheckUniqueNames() const {
    uint32_t count = GetCount();
    DString first;
    DString second;
    for (uint32_t i = 0; i < count; ++i) {
        GetNameString(first, i);
        for (uint32_t j = i + 1; j < count; ++j) {
            GetNameString(second, j);
            if (CompareNoCaseText(GetFileNamePart(first.CStr()), GetFileNamePart(second.CStr())) !=
                0)
                continue;
            DString text("Found two items with the same name.\r\n\r\n");
            text += first;
            text += "\r\n";
            text += second;
            DString listName;
            GetListName(listName);
            AppendWhereItBelongs(text, listName, GetFolder(),
                                 "\r\n\r\nThe problem is in the \"%s\" list", nullptr);
            // A policy made on the spot, not the current one, so a lenient read in progress has no
            // say in this report.
            ReadPolicy strict;
            strict.ReportFault("Fatal Error", text);
            return;
        }
    }
}
