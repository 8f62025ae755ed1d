/*
 * Finds sequence folders or their caches, turns each into a library entry, and builds the sequence
 * of an entry when it is asked for. Both listings feed found names through a sink into
 * AppendEntry; CreateItemObject later makes the object and loads it through a copy of the
 * library's filter chain. GetSourceFileName maps an index back to the text file that new and
 * copied sequences are saved to. Frames can be released and read back, in one go or in steps, with
 * a single stepwise reading held at a time.
 */
#include "frames/sequences/sequence_library.h"

#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "frames/sequences/sequence_browsable_image.h"
#include "frames/sequences/sequence_cache_reading.h"
#include "objects/files/object_file_access.h"

namespace {

constexpr const char* kPropertiesFileName = "Properties.txt";

// Appends every name a search finds as an entry.
class EntrySink : public FileListSink {
public:
    using Append = void (*)(CSequenceLibrary& library, const DString& name);
    EntrySink(CSequenceLibrary& library, Append append) : m_Library(library), m_Append(append) {}

    std::uint32_t GetCount() const override { return m_Count; }
    void Add(std::string_view name, const FileInfo*) override {
        m_Append(m_Library, DString(name));
        ++m_Count;
    }
    // Names are not compared with earlier ones: Add passes each name on and counts it, repeats
    // included.
    bool Contains(std::string_view) const override { return false; }

private:
    CSequenceLibrary& m_Library;
    Append m_Append;
    std::uint32_t m_Count = 0;
};

}  // namespace

CSequenceLibrary::CSequenceLibrary() : ObjectLibraryOf<CSequence>("") {}

CSequenceLibrary::~CSequenceLibrary() = default;

void CSequenceLibrary::ListSources(const char* searchFolder, const std::vector<DString>&,
                                   std::uint32_t flags) {
    EntrySink sink(*this, [](CSequenceLibrary& library, const DString& name) {
        (void)library.AppendEntry(name);
    });
    DString folder(searchFolder);
    folder += "/";
    FileSearchSpec search;
    search.InitFolders(folder.View(), true);
    search.SetMode(SearchMode::kRecursive);
    EnumerateFiles(sink, search, flags);
}

void CSequenceLibrary::ListCachedItems(const char* searchFolder, std::vector<DString>& typeNames,
                                       std::uint32_t flags) {
    DString cacheFolder;
    cacheFolder.SetPath3(GetCacheFolderName(), searchFolder, "");
    cacheFolder += "/";
    DString extension(".");
    extension += GetSequenceCacheExtension();
    // Replaces whatever type names the caller passed with the cache extension alone, leading dot
    // included.
    typeNames.assign(1, extension);
    EntrySink sink(*this, [](CSequenceLibrary& library, const DString& name) {
        (void)library.AppendEntry(name);
    });
    FileSearchSpec search;
    search.InitFiles(cacheFolder.View(), extension.View());
    search.SetMode(SearchMode::kRecursive);
    EnumerateFiles(sink, search, flags);
}

// The object is made first, from its text file or by default, and loaded afterwards. With folder
// "Resources/Interface" and name "Cursor" the path is
// "Resources/Interface/-Cursor/Properties.txt".
std::unique_ptr<CObject> CSequenceLibrary::CreateItemObject(const char* folder,
                                                            const char* fileName, CObject** slot) {
    DString path;
    path.Format("%s/-%s/%s", folder, fileName, kPropertiesFileName);
    std::unique_ptr<CObject> object;
    // Raised only while the object is created from its file; it is down again before Load runs.
    SequenceLoadingFlag() = true;
    if (DataFileExists(path.View(), 0))
        object = CreateObjectFromFile(path, GetOpenFlags(), false, slot, false);
    SequenceLoadingFlag() = false;
    // Whatever class the file names, the library's callers take its items for sequences.
    if (object && !object->IsKindOf(CSequence::SGetClassInfo()))
        object.reset();
    if (!object)
        object = std::make_unique<CSequence>();
    // The default chain is copied when the first item is created, not in the constructor, so
    // stages set up before that moment are included.
    if (!m_ChainSet) {
        GetDefaultSequenceChain().CopyStagesTo(m_Chain);
        m_ChainSet = true;
    }
    // Load gets a chain of its own, so whatever it does to the stages can't reach m_Chain or the
    // next sequence.
    CFrameFilter chain;
    m_Chain.CopyStagesTo(chain);
    // The cast holds because an object of another class was replaced above by a new CSequence.
    auto& sequence = static_cast<CSequence&>(*object);
    // The slot shows the half-loaded sequence to the caller's side during Load. It is emptied
    // afterwards, since ownership leaves through the return value.
    if (slot != nullptr)
        *slot = &sequence;
    (void)sequence.Load(folder, fileName, &chain);
    if (slot != nullptr)
        *slot = nullptr;
    return object;
}

// For the folder "Resources", the entry "Interface/Cursor" gives
// "Resources/Interface/-Cursor/Properties.txt"; an entry without a folder, "Cursor", gives
// "Resources/-Cursor/Properties.txt".
void CSequenceLibrary::GetSourceFileName(DString& out, std::uint32_t index) {
    DString entryFolder;
    DString entryName;
    DString name;
    GetNameString(name, index);
    name.SplitPath(&entryFolder, &entryName);
    out = GetFolder();
    if (entryFolder.IsNotEmpty()) {
        out += "/";
        out += entryFolder;
    }
    out += "/-";
    out += entryName;
    out += "/";
    out += kPropertiesFileName;
}

void CSequenceLibrary::GetItemFilePath(std::uint32_t index, DString& out) {
    GetSourceFileName(out, index);
}

std::unique_ptr<ItemView> CSequenceLibrary::CreateBrowsableImage(FolderTree*, std::uint32_t index) {
    return std::make_unique<CSequenceBrowsableImage>(GetSequenceLibrary(), index);
}

ItemViewFactory CSequenceLibrary::GetItemViewFactory() const {
    return &CreateBrowsableImage;
}

int CSequenceLibrary::AddSaved(std::unique_ptr<CObject> sequence, const DString& name) {
    if (!sequence)
        return kNotFound;
    // Kept because the unique pointer is empty after the move, while the object is still needed
    // for saving.
    CObject* added = sequence.get();
    const int index = AddLoadedItem(std::move(sequence), name.CStr());
    if (index == kNotFound)
        return kNotFound;
    DString path;
    // The path is derived from the index, so the entry has to be added before it can be saved. The
    // index is returned whatever the save answers.
    GetSourceFileName(path, static_cast<std::uint32_t>(index));
    (void)SaveToFile(*added, path.View(), kOpenCreateFolders);
    return index;
}

int CSequenceLibrary::AddNew(const DString& name) {
    std::unique_ptr<CObject> sequence = CSequence::SGetClassInfo()->CreateObject();
    if (!sequence)
        return kNotFound;
    sequence->ResetToDefaults();
    return AddSaved(std::move(sequence), name);
}

int CSequenceLibrary::AddCopy(std::uint32_t source, const DString& name) {
    CSequence* model = GetByIndex(source);
    return model == nullptr ? kNotFound : AddSaved(model->Clone(), name);
}

bool CSequenceLibrary::ReleaseFrames(std::uint32_t index) {
    const Entry* entry = GetEntry(index);
    if (entry == nullptr || entry->loading || !entry->object)
        return false;
    return static_cast<CSequence&>(*entry->object).ReleaseFrames();
}

CSequence* CSequenceLibrary::ReadWhole(std::uint32_t index) {
    CSequence* sequence = GetByIndex(index);
    if (sequence != nullptr)
        (void)sequence->ReadReleasedFrames();
    return sequence;
}

// False for an entry that is missing or has no object yet, as well as for one whose frames are
// released.
bool CSequenceLibrary::IsReadWhole(std::uint32_t index) const {
    const Entry* entry = GetEntry(index);
    return entry != nullptr && entry->object &&
           !static_cast<const CSequence&>(*entry->object).HasReleasedFrames();
}

void CSequenceLibrary::ClearEntries() {
    m_Reading.reset();
    ObjectLibraryOf<CSequence>::ClearEntries();
}

// For an entry not yet read, the first call starts a reading and takes one step, answering false.
// Further calls step until the reading is done; the call after that hands over the result, reads
// the entry whole and answers true.
bool CSequenceLibrary::ReadWholeInPieces(std::uint32_t index) {
    // Runs before the index is looked up, so that it is resolved against the enumerated entries.
    RunPendingEnumeration();
    const Entry* entry = GetEntry(index);
    if (entry == nullptr || entry->loading || IsReadWhole(index)) {
        m_Reading.reset();
        // A missing or loading entry can't be read in pieces; it goes straight to ReadWhole, and
        // the answer is true so that the caller stops asking.
        if (entry == nullptr || entry->loading)
            (void)ReadWhole(index);
        return true;
    }
    // Replacing the pointer drops a reading of another entry; its progress is lost, and coming
    // back to that entry starts over.
    if (!m_Reading || m_ReadingIndex != index) {
        DString folder;
        DString fileName;
        GetEntryFileParts(*entry, folder, fileName);
        m_Reading = std::make_unique<SequenceCacheReading>(folder.View(), fileName.View());
        m_ReadingIndex = index;
    }
    if (!m_Reading->IsDone()) {
        (void)m_Reading->Step();
        return false;
    }
    // The prepared cache must be on offer before ReadWhole runs, and is dropped afterwards so that
    // nothing left over stays for a later load.
    OfferPreparedSequenceCache(m_Reading->TakePrepared());
    m_Reading.reset();
    (void)ReadWhole(index);
    DropPreparedSequenceCache();
    return true;
}

CSequenceLibrary& GetSequenceLibrary() {
    // Built on the first call, so other static objects may ask for it during their own
    // construction.
    static CSequenceLibrary library;
    return library;
}

void RegisterSequenceLibrary() {
    GetSequenceLibrary().RegisterInList(CSequenceLibrary::kListName, CSequenceLibrary::kFolder);
}
