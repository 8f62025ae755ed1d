/*
 * Fills a catalogue from a folder search, gives each file a sound whose data is loaded later, and
 * finds those sounds by index or name for playing, copying and memory upkeep. Load has to run
 * first: it clears old entries, lets FileSink append bare ones, then strips the names, makes the
 * sounds and sorts. An index is a position in the sorted vector, so it holds only until the next
 * Load, ReleaseAll or Empty. Name lookups go through SoundReFinding, and playing by either key
 * ends in UseEntry, which counts the use.
 */
#include "sound/sound_list.h"

#include <algorithm>

#include "foundation/files/file_search.h"
#include "foundation/profiling/profile_zone.h"
#include "objects/files/folder_tree.h"
#include "objects/libraries/list_registry.h"
#include "sound/sound_manager.h"

namespace {

ProfileZone g_FindZone("SoundReFinding");
ProfileZone g_NeverFoundZone("SoundReFinding_NeverFound");

constexpr const char* kWaveExtension = ".wav";
constexpr const char* kOggExtension = ".ogg";

bool EqualsNoCase(const DString& a, const char* b) {
    return a.CompareNoCase(b) == 0;
}

// The name with ".wav" and ".ogg" swapped; empty for any other extension.
DString OtherExtensionName(std::string_view name) {
    // Case is ignored in the match but the new extension is lower case: "UI/Click.WAV" gives
    // "UI/Click.ogg".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    const DString extension(name.substr(dot));
    const char* other = EqualsNoCase(extension, kWaveExtension)  ? kOggExtension
                        : EqualsNoCase(extension, kOggExtension) ? kWaveExtension
                                                                 : nullptr;
    if (other == nullptr)
        return {};
    DString result(name.substr(0, dot));
    result += other;
    return result;
}

// From the last "." on; the whole text when there is none.
std::string_view ExtensionOf(const char* text) {
    // The result points into the caller's text, which must outlive it. Null gives an empty view.
    const std::string_view view = text != nullptr ? text : "";
    const std::size_t dot = view.rfind('.');
    return dot == std::string_view::npos ? view : view.substr(dot);
}

// Whatever the play did, the sound was there.
bool PlayWithCopies(Sound* sound) {
    if (sound == nullptr)
        return false;
    sound->Play(kPlayAllowCopy);
    return true;
}

// A shutdown callback is a plain function pointer without an argument, so this can reach the
// shared list only.
void ReleaseSoundListAtShutdown() {
    GetSoundList().ReleaseAll();
}

}  // namespace

// The sink of the folder search: every file becomes an entry without a sound yet.
class SoundList::FileSink final : public FileListSink {
public:
    explicit FileSink(SoundList& list) : m_List(list) {}

    [[nodiscard]] std::uint32_t GetCount() const override { return m_List.GetCount(); }
    void Add(std::string_view name, const FileInfo*) override {
        auto entry = std::make_unique<Entry>();
        entry->name = DString(name);
        m_List.m_Entries.push_back(std::move(entry));
        // Files arrive in search order, so the list counts as unsorted until Load has sorted it.
        m_List.SetSorted(false);
    }
    [[nodiscard]] bool Contains(std::string_view name) const override {
        return m_List.ContainsName(std::string(name).c_str());
    }

private:
    SoundList& m_List;
};

SoundList& GetSoundList() {
    static SoundList list;
    return list;
}

std::uint32_t LoadGameSounds() {
    return GetSoundList().Load(kSoundListName, kSoundFolder, kWaveExtension, kOggExtension);
}

SoundList::SoundList() = default;

// The tree was built on this list, so it goes while the other members still exist.
SoundList::~SoundList() {
    ReleaseAll();
    m_FolderTree.reset();
}

std::uint32_t SoundList::Load(const char* registryName, const char* folder, const char* extension,
                              const char* secondExtension) {
    m_Folder = folder;
    // Registration happens once per list object. Empty leaves the flag set, so a later Load does
    // not register again.
    if (!m_Registered) {
        GetListRegistry().Register(registryName, nullptr, this, nullptr, false);
        m_Registered = true;
    }
    // The game's sounds go before the device that plays them.
    SoundManager* manager = GetSoundManager();
    // Other SoundList objects are left out because the callback releases the shared list.
    // Remembering the manager keeps a reload under the same one from adding the callback twice.
    if (this == &GetSoundList() && manager != nullptr && manager != m_ReleasingManager) {
        manager->AddShutdownCallback(&ReleaseSoundListAtShutdown);
        m_ReleasingManager = manager;
    }
    m_FolderPath = m_Folder;
    m_FolderPath += "/";
    // The sink only appends, so without this a second Load would list the old files again beside
    // the new ones.
    ReleaseAll();

    FileSearchSpec search;
    search.InitFiles(m_FolderPath.View(), ExtensionOf(extension));
    if (secondExtension != nullptr && *secondExtension != 0)
        search.AddExtension(ExtensionOf(secondExtension));
    FileSink sink(*this);
    EnumerateFiles(sink, search, 0);

    for (auto& entry : m_Entries) {
        // With the folder path "Sounds/" (7 characters), "Sounds/UI/Click.wav" becomes
        // "UI/Click.wav". This must come before MakePendingSound, which puts the folder in front
        // again.
        if (entry->name.CompareNoCaseN(m_FolderPath, m_FolderPath.GetLength()) == 0)
            entry->name = entry->name.Mid(m_FolderPath.GetLength());
        entry->sound = MakePendingSound(*entry);
    }
    if (m_Entries.size() > 1)
        SortEntries();
    SetSorted(true);
    m_FolderTree = std::make_unique<FolderTree>(*this);
    return GetCount();
}

// Null when there is no current manager or it creates no sound. The entry then stays listed
// without a sound, which is why users of entry->sound test it first.
SoundPtr SoundList::MakePendingSound(const Entry& entry) const {
    SoundManager* manager = GetSoundManager();
    SoundPtr sound(manager != nullptr ? manager->CreateSound() : nullptr);
    if (!sound)
        return sound;
    DString path = m_Folder;
    path += "/";
    path += entry.name.View();
    (void)sound->Load(path.CStr(), false, LoadMode::Deferred, 0);
    return sound;
}

void SoundList::SortEntries() {
    // Only the owning pointers move, so entries keep their addresses. Names that differ just in
    // case keep their search order.
    std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const auto& a, const auto& b) {
        return a->name.CompareNoCase(b->name) < 0;
    });
}

void SoundList::ReleaseAll() {
    // All sounds go before the first entry does, so names and indices still hold while sounds are
    // being destroyed.
    for (auto& entry : m_Entries)
        entry->sound.reset();
    while (!m_Entries.empty())
        m_Entries.pop_back();
}

void SoundList::Empty() {
    ObjectLibraryBase::Empty();
    ReleaseAll();
    m_FolderTree.reset();
    m_Folder.Clear();
    m_FolderPath.Clear();
    // Forgetting the manager makes the next Load of the shared list add its shutdown callback
    // again.
    m_ReleasingManager = nullptr;
}

// Counts the use even when the entry has no sound, and tells the sound its present index.
Sound* SoundList::UseEntry(std::uint32_t index) {
    if (index >= GetCount())
        return nullptr;
    Entry& entry = *m_Entries[index];
    entry.usage.MarkUsed();
    if (entry.sound)
        entry.sound->SetListIndex(static_cast<std::int32_t>(index));
    return entry.sound.get();
}

Sound* SoundList::GetSound(std::uint32_t index) {
    return UseEntry(index);
}

Sound* SoundList::GetSoundByName(const char* name) {
    if (m_Entries.empty() || name == nullptr)
        return nullptr;
    // A negative result means not found and must be caught before the cast to unsigned.
    const int index = SoundReFinding(name, kNoHint);
    return index < 0 ? nullptr : GetSound(static_cast<std::uint32_t>(index));
}

bool SoundList::PlayByName(const char* name) {
    return PlayWithCopies(GetSoundByName(name));
}

bool SoundList::PlayByIndex(std::uint32_t index) {
    return PlayWithCopies(GetSound(index));
}

SoundPtr SoundList::CreateSoundCopy(std::uint32_t index) {
    if (index >= GetCount() || !m_Entries[index]->sound)
        return nullptr;
    // The use is counted before the copy exists, so it stays counted when no copy can be created;
    // the copy count below does not rise then.
    Sound* source = UseEntry(index);
    SoundManager* manager = GetSoundManager();
    SoundPtr copy(manager != nullptr ? manager->CreateSound() : nullptr);
    if (!copy)
        return copy;
    // A copy of a pending sound completes on its first use.
    (void)copy->CopyFrom(source);
    ++m_Entries[index]->usage.spare;
    return copy;
}

// Lowers the count only; the copy itself belongs to the caller. The test against zero keeps
// surplus calls from taking the count below it.
void SoundList::ReleaseSoundCopy(std::uint32_t index) {
    if (index < GetCount() && m_Entries[index]->usage.spare > 0)
        --m_Entries[index]->usage.spare;
}

std::uint32_t SoundList::GetCopyCount(std::uint32_t index) const {
    return index < GetCount() ? m_Entries[index]->usage.spare : 0;
}

void SoundList::ReadAhead(std::uint32_t index) {
    if (index < GetCount() && m_Entries[index]->sound)
        m_Entries[index]->sound->Prepare(false);
}

void SoundList::ReadAheadAll() {
    for (std::uint32_t i = 0; i < GetCount(); ++i)
        ReadAhead(i);
}

// Unlike ReadAhead, this also marks the entry as referenced and sets the sound's index, yet it
// does not go through MarkUsed.
void SoundList::Preload(std::uint32_t index) {
    if (index >= GetCount() || !m_Entries[index]->sound)
        return;
    Entry& entry = *m_Entries[index];
    entry.sound->Prepare(false);
    entry.usage.referenced = true;
    entry.sound->SetListIndex(static_cast<std::int32_t>(index));
}

void SoundList::Unload(std::uint32_t index) {
    // IsLoaded also covers the range and the null sound, so a sound that is still pending is left
    // as it is.
    if (!IsLoaded(index))
        return;
    Entry& entry = *m_Entries[index];
    entry.usage.MarkUnloaded();
    // A new object takes the old one's place, so a Sound pointer fetched earlier does not refer to
    // it.
    entry.sound = MakePendingSound(entry);
}

bool SoundList::IsLoaded(std::uint32_t index) const {
    return index < GetCount() && m_Entries[index]->sound && m_Entries[index]->sound->IsLoaded();
}

std::uint32_t SoundList::GetMemorySize(std::uint32_t index) const {
    if (index >= GetCount() || !m_Entries[index]->sound)
        return 0;
    return m_Entries[index]->sound->GetSize();
}

bool SoundList::ContainsName(const char* name) const {
    // A linear scan needs no order, so FileSink can ask while the list is still being filled. The
    // other extension is not tried here.
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [name](const auto& entry) { return EqualsNoCase(entry->name, name); });
}

int SoundList::SoundReFinding(const char* name, int start) const {
    if (name == nullptr)
        return kNotFound;
    if (const int hit = BinarySearch(name, start); hit >= 0)
        return hit;
    // The zone opens after the direct search has missed, so plain hits are not timed.
    ProfileZoneScope zone(g_FindZone);
    if (const DString other = OtherExtensionName(name); other.IsNotEmpty()) {
        // The hint belonged to the name as asked, so the search for the swapped name starts
        // without one.
        int hit = BinarySearch(other, kNoHint);
        if (hit < 0)
            hit = FindAlias(other.CStr());
        if (hit >= 0)
            return hit;
    }
    // The last attempt uses the original name again, not the swapped one.
    if (const int hit = FindFailing(name); hit >= 0)
        return hit;
    // Entered and left at once, so that the profile counts names that are never found.
    { ProfileZoneScope neverFound(g_NeverFoundZone); }
    return kNotFound;
}

void SoundList::OnEditorButton(std::uint32_t index) {
    if (Sound* sound = UseEntry(index))
        sound->Play(kPlayAllowCopy);
}

const char* SoundList::GetName(uint32_t index) const {
    // The pointer belongs to the entry and ends with it at the next Load or ReleaseAll.
    return index < GetCount() ? m_Entries[index]->name.CStr() : nullptr;
}

DString& SoundList::GetNameString(DString& out, uint32_t index) const {
    out = index < GetCount() ? m_Entries[index]->name : DString();
    return out;
}

int SoundList::Find(const DString& name, int hint) const {
    return SoundReFinding(name.CStr(), hint);
}

int SoundList::Find(const char* name, int hint) const {
    return SoundReFinding(name, hint);
}

void SoundList::GetListName(DString& out) const {
    out = GetTypeName();
}

ItemUsageStats* SoundList::GetUsageStats(uint32_t index) {
    return index < GetCount() ? &m_Entries[index]->usage : nullptr;
}

// The result is null even after a successful load, so callers must ask IsItemLoaded instead.
CObject* SoundList::LoadItem(uint32_t index) {
    if (index < GetCount() && m_Entries[index]->sound)
        m_Entries[index]->sound->Prepare(true);
    // Sounds are not objects.
    return nullptr;
}
