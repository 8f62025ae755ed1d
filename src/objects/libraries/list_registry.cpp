/*
 * Holds the records of the registered libraries and runs lookups and whole-content passes over
 * them. Register appends a record and, the first time, hooks the registry into the object file
 * name lookup. Records are not removed: a library that goes away has its list pointer set to null,
 * so code that follows the pointer must test it first. The global pointer beside the static
 * registry lets libraries that are destroyed late find out whether the registry still exists.
 */
#include "objects/libraries/list_registry.h"

#include "foundation/system/debug_overlay_text.h"
#include "objects/libraries/object_file_names.h"
#include "objects/libraries/object_library.h"

namespace {

void PrintProgress(const DString& text) {
    GetDebugOverlayText().Print(text.View(), true, 0);
}

const char* WithReferencesText(bool withReferences) {
    return withReferences ? "and the items they reference" : "";
}

// A plain function, as it carries no registry of its own: it asks the one from GetListRegistry,
// whichever registry installed it.
bool ObjectFilePathHandler(const CObject& object, DString* outPath) {
    return GetListRegistry().GetObjectFilePath(object, outPath);
}

// The registry GetListRegistry made, until it is destroyed at exit.
ListRegistry* g_MadeRegistry = nullptr;

}  // namespace

ListRegistry::~ListRegistry() {
    // Other registries may be created, so the global is cleared only by the one it points to.
    // After that ForgetInListRegistry does nothing.
    if (this == g_MadeRegistry)
        g_MadeRegistry = nullptr;
}

void ListRegistry::Forget(const VirtualArray* list) {
    // Goes on after a match, because Register does not refuse a list that is already there and a
    // second record would keep the dead pointer.
    for (Record& record : m_Records) {
        if (record.list == list)
            record.list = nullptr;
    }
}

uint32_t ListRegistry::Register(const char* name, const char* folder, ObjectLibraryBase* list,
                                ItemViewFactory factory, bool unloadWhenUnused) {
    // Without the flag each registration would add the handler again, and a lookup that finds
    // nothing would search all the lists once per library.
    if (!m_HandlerInstalled) {
        m_HandlerInstalled = true;
        AddObjectFileNameHandler(ObjectFilePathHandler);
    }
    Record record;
    record.name = name;
    record.folder = folder;
    record.list = list;
    record.itemViewFactory = factory;
    record.unloadWhenUnused = unloadWhenUnused;
    m_Records.push_back(std::move(record));
    // The new record is the last one, so the first registration answers 0.
    return GetCount() - 1;
}

// The pointer reaches into the vector's storage. A later Register can move the records, so use it
// at once and don't keep it.
ListRegistry::Record* ListRegistry::FindRecord(const VirtualArray* list) {
    int index = IndexOfList(list);
    return index < 0 ? nullptr : &m_Records[static_cast<uint32_t>(index)];
}

int ListRegistry::IndexOfList(const VirtualArray* list) const {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (m_Records[i].list == list)
            return static_cast<int>(i);
    }
    return -1;
}

void ListRegistry::ApplyFolders() {
    // A library may register another while it takes its folder, so the count is read each time.
    for (uint32_t i = 0; i < GetCount(); ++i) {
        Record& record = m_Records[i];
        // The temporary copy of the folder lives until the call returns. If the library registers
        // another one meanwhile, the vector may grow and move its records, and text taken straight
        // from the record could be gone.
        if (!record.folder.IsEmpty() && record.list)
            record.list->SetPendingFolder(nullptr, DString(record.folder).CStr(), 0);
    }
}

bool ListRegistry::FindObject(const CObject& object, uint32_t& outListIndex,
                              uint32_t& outItemIndex) {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        // A forgotten list counts as -1, the same as not found. Item 0 is a valid hit, so the test
        // below is against -1 and not for a positive number.
        int item = m_Records[i].list ? m_Records[i].list->IndexOfObject(&object) : -1;
        if (item != -1) {
            outListIndex = i;
            outItemIndex = static_cast<uint32_t>(item);
            return true;
        }
    }
    return false;
}

bool ListRegistry::GetObjectFilePath(const CObject& object, DString* outPath) {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (m_Records[i].list && m_Records[i].list->GetObjectFilePath(object, outPath))
            return true;
    }
    return false;
}

void ListRegistry::ClearReferenceMarks() {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (m_Records[i].list)
            m_Records[i].list->ClearReferenceMarks();
    }
}

void ListRegistry::DisposeAll() {
    DString text;
    // Counts down with an unsigned index: the test compares before the decrement takes effect, so
    // three records are visited as 2, 1, 0 and an empty registry runs no pass. A condition of i >=
    // 0 would hold forever.
    for (uint32_t i = GetCount(); i-- > 0;) {
        text.Format("Disposing of all items in the \"%s\" list...", m_Records[i].name.CStr());
        PrintProgress(text);
        if (m_Records[i].list)
            m_Records[i].list->DisposeItems();
    }
    PrintProgress(DString("Finished disposing of all items in all lists."));
}

void ListRegistry::EmptyAll() {
    for (uint32_t i = GetCount(); i-- > 0;) {
        if (m_Records[i].list)
            m_Records[i].list->Empty();
    }
}

void ListRegistry::LoadAll(bool withReferences) {
    DString text;
    for (uint32_t i = 0; i < GetCount(); ++i) {
        text.Format("Loading all items in the \"%s\" list %s", m_Records[i].name.CStr(),
                    WithReferencesText(withReferences));
        PrintProgress(text);
        if (m_Records[i].list)
            m_Records[i].list->LoadItems(withReferences);
    }
}

void ListRegistry::BuildAll(bool withReferences, const VirtualArray* skip1,
                            const VirtualArray* skip2, const VirtualArray* skip3) {
    DString text;
    for (uint32_t i = 0; i < GetCount(); ++i) {
        const VirtualArray* list = m_Records[i].list;
        // Tested before the progress line, so a skipped or forgotten list prints nothing here,
        // whereas LoadAll prints the line before it looks at the pointer.
        if (list == nullptr || list == skip1 || list == skip2 || list == skip3)
            continue;
        text.Format("Build all items in the \"%s\" list %s", m_Records[i].name.CStr(),
                    WithReferencesText(withReferences));
        PrintProgress(text);
        m_Records[i].list->BuildList(withReferences);
    }
}

void ListRegistry::UnloadUnused(float seconds) {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        // The flag comes from Register and can be changed later through SetUnloadWhenUnused; lists
        // without it keep their items in this pass.
        if (m_Records[i].unloadWhenUnused && m_Records[i].list)
            m_Records[i].list->UnloadUnused(seconds);
    }
}

void ListRegistry::LockLoadedItems() {
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (m_Records[i].list)
            m_Records[i].list->LockLoadedItems();
    }
}

void ListRegistry::SetUnloadWhenUnused(const VirtualArray* list, bool unload) {
    // A list that was never registered is ignored. If a list has several records, the first one
    // alone is changed.
    if (Record* record = FindRecord(list))
        record->unloadWhenUnused = unload;
}

const char* ListRegistry::GetName(uint32_t index) const {
    // The text belongs to the record, so the pointer is good only while the records stay put. An
    // index past the end gives null.
    return index < GetCount() ? m_Records[index].name.CStr() : nullptr;
}

DString& ListRegistry::GetNameString(DString& out, uint32_t index) const {
    out = GetName(index);
    return out;
}

ListRegistry& GetListRegistry() {
    static ListRegistry registry;
    // Noted once: a call made while statics are destroyed must not bring the registry back.
    [[maybe_unused]] static const bool noted = (g_MadeRegistry = &registry) != nullptr;
    return registry;
}

void ForgetInListRegistry(const VirtualArray* list) {
    // Going through GetListRegistry here would create a registry just to forget a list in it.
    if (g_MadeRegistry != nullptr)
        g_MadeRegistry->Forget(list);
}
