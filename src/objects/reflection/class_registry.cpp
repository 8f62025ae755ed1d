/*
 * Keeps the process's list of class records, finds them by name, alias or index, creates objects
 * from them and prints the class tree. Records enter through AddClass, from the enlisted classes
 * when GetClassRegistry first runs or from a library in LoadClassModule, and leave through
 * RemoveClass. AddClass clears the sorted flag, Sort sets it, and FindByName chooses binary or
 * linear search by it. A module's record carries the address of its LoadedModule, and the library
 * stays loaded while an entry still carries that address.
 */
#include "objects/reflection/class_registry.h"

#include <algorithm>
#include <string>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/strings/narrow_text.h"
#include "objects/lists/referrer_name.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/class_module_exports.h"
#include "objects/reflection/class_registration.h"
#include "objects/reflection/object.h"
#include "platform/file_system.h"
#include "platform/shared_library.h"

namespace {

// The tree characters of the class list, in the 8-bit code page its readers expect.
constexpr char kTee = static_cast<char>(195);
constexpr char kCorner = static_cast<char>(192);
constexpr char kBar = static_cast<char>(196);
constexpr char kVertical = static_cast<char>(179);

constexpr OpenFlags kClassListFlags = kOpenCreateWrite | kOpenPathAsGiven;

// Sort and the binary search in FindByName must compare by the same rule; if one changed alone,
// the search would miss entries that are present.
bool NameLess(const ClassInfo* a, const ClassInfo* b) {
    return CompareNoCaseText(a->GetClassName(), b->GetClassName()) < 0;
}

bool DisplayNameLess(const ClassInfo* a, const ClassInfo* b) {
    return CompareNoCaseText(a->GetDisplayName(), b->GetDisplayName()) < 0;
}

// Says first what is wrong with the class, then where the name was read, then the likely causes.
// isAbstract separates a class that was found but can't be created from a name that nothing
// answered to.
void AppendMissingClassText(DString& text, const char* name, bool isAbstract) {
    const DString& referrer = CurrentReferrerName();
    const char* file = referrer.CStr();
    if (isAbstract)
        text.AppendFormat(
            "Tried to use a class named \"%s\" but that class is an Abstract Base Class (ABC) "
            "and can not be used.",
            name);
    else
        text.AppendFormat("Tried to use a class named \"%s\" but there is no class with that name.",
                          name);
    if (referrer.IsNotEmpty())
        text.AppendFormat("  The bad class name is used in the file \"%s\"", file);
    else
        text += "  Problem originates in an unknown location.";
    text.AppendFormat(
        "\r\n\r\nThis usually means that you recently got a new version of \"%s\" and it requires "
        "a newer version of the EXE.  You should first try to get a new version of the EXE from "
        "SourceSafe.  If this doesn't fix your problem then it probably means the new EXE hasn't "
        "been built yet.  In that case, ask Dorran or Ferrin to make a new build of the EXE "
        "and/or ask the people who changed \"%s\" to undo their changes until the new EXE is "
        "available.",
        file, file);
    text.AppendFormat(
        "\r\n\r\nThis error could also mean that you (or some one else) manually edited \"%s\" "
        "and accidentally typed \"%s\" when you ment to type something else.",
        file, name);
    text.AppendFormat(
        "\r\n\r\nAnother possibility is that someone may have copied \"%s\" from another game but "
        "it's use of \"%s\" makes it incompatible with this game.  For example, you can't copy an "
        "Inventory Item Definition from Harbek and use it in Tolv",
        file, name);
    text +=
        "\r\n\r\nFinally, if this project is using the Corvane libs and the class in question is "
        "not referenced anywhere in the code then it will not be linked in. This can be fixed by "
        "adding a SGetClassInfo() call on that class at some point in the application.";
}

// The folder part of a search pattern, with its separator.
std::string_view FolderOf(std::string_view pattern) {
    size_t slash = pattern.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : pattern.substr(0, slash + 1);
}

}  // namespace

// A loaded module and the records of its classes that left the registry, which go (through the
// module's own code) just before the module does.
struct CClassRegistry::LoadedModule {
    platform::SharedLibrary library;
    std::vector<ClassInfo*> retired;

    // A destructor's body runs before its members are destroyed, so the library is still open
    // while the records are deleted.
    ~LoadedModule() {
        for (ClassInfo* cls : retired)
            delete cls;
    }
};

CClassRegistry::CClassRegistry() = default;

// Built-in records live as long as the program; those of modules go with their module.
CClassRegistry::~CClassRegistry() {
    // Retire looks the module up in m_Modules, so the records are handed over before that list is
    // cleared; clearing it then deletes them.
    for (ClassInfo* cls : m_Classes)
        Retire(*cls);
    m_Classes.clear();
    m_Modules.clear();
}

// A built-in record has a null module, which matches no entry, so it isn't queued for deletion.
void CClassRegistry::Retire(ClassInfo& cls) {
    for (const auto& loaded : m_Modules) {
        if (loaded.get() == cls.GetModule())
            loaded->retired.push_back(&cls);
    }
}

bool CClassRegistry::AddClass(ClassInfo* cls, void* module) {
    if (cls == nullptr)
        return false;
    uint32_t index = kNotFound;
    // With version 2 registered, another 2 is refused and a 3 replaces it. The versions are
    // compared before RemoveClass because the removal can unload a module and delete the old
    // record.
    if (ClassInfo* registered = FindByName(cls->GetClassName(), &index)) {
        if (cls->GetVersion() <= registered->GetVersion())
            return false;
        RemoveClass(index);
    }
    cls->SetModule(module);
    // The new entry goes to the end, whatever its name, so the flag must drop or FindByName would
    // search by halves through unordered entries.
    SetSorted(false);
    m_Classes.push_back(cls);
    return true;
}

ClassInfo* CClassRegistry::FindByName(const char* name, uint32_t* outIndex) const {
    auto answer = [outIndex](ClassInfo* cls, size_t index) {
        if (outIndex != nullptr)
            *outIndex = cls != nullptr ? static_cast<uint32_t>(index) : kNotFound;
        return cls;
    };
    if (IsSorted()) {
        auto found = std::lower_bound(m_Classes.begin(), m_Classes.end(), name,
                                      [](const ClassInfo* cls, const char* key) {
                                          return CompareNoCaseText(cls->GetClassName(), key) < 0;
                                      });
        // lower_bound gives the first entry not less than the name, which can be the end or a
        // different class, so both are ruled out here.
        if (found != m_Classes.end() && CompareNoCaseText((*found)->GetClassName(), name) == 0)
            return answer(*found, static_cast<size_t>(found - m_Classes.begin()));
        return answer(nullptr, 0);
    }
    // The last of equal names wins, as a later registration would.
    for (size_t i = m_Classes.size(); i-- > 0;) {
        if (CompareNoCaseText(m_Classes[i]->GetClassName(), name) == 0)
            return answer(m_Classes[i], i);
    }
    return answer(nullptr, 0);
}

ClassInfo* CClassRegistry::FindByAlias(const char* name, uint32_t* outIndex) const {
    for (size_t i = m_Classes.size(); i-- > 0;) {
        if (m_Classes[i]->IsAlias(name)) {
            if (outIndex != nullptr)
                *outIndex = static_cast<uint32_t>(i);
            return m_Classes[i];
        }
    }
    if (outIndex != nullptr)
        *outIndex = kNotFound;
    return nullptr;
}

ClassInfo* CClassRegistry::FindClass(const char* name, uint32_t* outIndex) const {
    if (name == nullptr) {
        if (outIndex != nullptr)
            *outIndex = kNotFound;
        return nullptr;
    }
    if (ClassInfo* cls = FindByName(name, outIndex))
        return cls;
    if (ClassInfo* cls = FindByAlias(name, outIndex))
        return cls;
    // The retry happens once: "Door" fails, "CDoor" is tried, and as that begins with "C" a second
    // failure stops here. outIndex already holds kNotFound from FindByAlias.
    if (name[0] == 'C')
        return nullptr;
    std::string withPrefix = std::string("C") + name;
    return FindClass(withPrefix.c_str(), outIndex);
}

std::unique_ptr<CObject> CClassRegistry::CreateObjectByName(const char* name, bool fatalIfMissing) {
    ClassInfo* cls = FindClass(name);
    if (cls != nullptr && !cls->IsAbstract()) {
        ReadPolicy& policy = CurrentReadPolicy();
        // A refusal by the read policy gives null without the report below, even with
        // fatalIfMissing set.
        if (!policy.AcceptsClass(*cls)) {
            policy.RefuseClass(*cls);
            return nullptr;
        }
        return cls->CreateObject();
    }
    if (!fatalIfMissing)
        return nullptr;
    DString text;
    // A record gets this far only when its class is abstract, so a non-null cls selects that
    // wording.
    AppendMissingClassText(text, name != nullptr ? name : "", cls != nullptr);
    CurrentReadPolicy().ReportFault("FATAL ERROR!", text);
    return nullptr;
}

std::unique_ptr<CObject> CClassRegistry::CreateObject(uint32_t index) const {
    ClassInfo* cls = GetClass(index);
    return cls != nullptr ? cls->CreateObject() : nullptr;
}

// The bounds test also covers kNotFound, so the index of a failed lookup can be passed in and
// gives null.
ClassInfo* CClassRegistry::GetClass(uint32_t index) const {
    return index < m_Classes.size() ? m_Classes[index] : nullptr;
}

const char* CClassRegistry::GetClassName(uint32_t index) const {
    ClassInfo* cls = GetClass(index);
    return cls != nullptr ? cls->GetClassName() : nullptr;
}

void CClassRegistry::GetFriendlyName(uint32_t index, DString& out, const char* wordToRemove) const {
    if (ClassInfo* cls = GetClass(index))
        cls->GetFriendlyName(out, wordToRemove);
}

DString& CClassRegistry::GetNameString(DString& out, uint32_t index) const {
    const char* name = GetClassName(index);
    out = name != nullptr ? name : "";
    return out;
}

uint32_t CClassRegistry::IndexOf(const ClassInfo* cls) const {
    auto found = std::find(m_Classes.begin(), m_Classes.end(), cls);
    return found == m_Classes.end() ? kNotFound : static_cast<uint32_t>(found - m_Classes.begin());
}

void CClassRegistry::Sort() {
    std::stable_sort(m_Classes.begin(), m_Classes.end(), NameLess);
    SetSorted(true);
}

void CClassRegistry::RemoveClass(uint32_t index) {
    if (index >= m_Classes.size())
        return;
    ClassInfo& cls = *m_Classes[index];
    void* module = cls.GetModule();
    Retire(cls);
    m_Classes.erase(m_Classes.begin() + index);
    // Comes after the erase, or the removed entry would still count as a user of its module. The
    // unload may delete cls, so it must not be touched from here on.
    if (module != nullptr)
        UnloadModuleIfUnused(module);
}

void CClassRegistry::UnloadModuleIfUnused(void* module) {
    for (const ClassInfo* cls : m_Classes) {
        if (cls->GetModule() == module)
            return;
    }
    std::erase_if(m_Modules, [module](const auto& loaded) { return loaded.get() == module; });
}

ClassInfo* CClassRegistry::FindFirstSubclass(const ClassInfo* base) const {
    return FindNextSubclass(base, nullptr);
}

// Passing the last result as after continues the walk, since its position is looked up afresh on
// each call. If that entry has left the registry meanwhile, the walk ends with null.
ClassInfo* CClassRegistry::FindNextSubclass(const ClassInfo* base, const ClassInfo* after) const {
    size_t start = 0;
    if (after != nullptr) {
        uint32_t index = IndexOf(after);
        if (index == kNotFound)
            return nullptr;
        start = index + 1;
    }
    for (size_t i = start; i < m_Classes.size(); ++i) {
        if (m_Classes[i] != base && m_Classes[i]->IsKindOf(base))
            return m_Classes[i];
    }
    return nullptr;
}

bool CClassRegistry::LoadClassModule(const char* path) {
    // Made first because its address marks the classes in AddClass. Moving the pointer into
    // m_Modules later doesn't move the entry, so the marks stay right; an early return destroys it
    // along with the library.
    auto module = std::make_unique<LoadedModule>();
    if (path == nullptr || !module->library.Open(path))
        return false;
    auto getCount =
        reinterpret_cast<GetNumClassesFn>(module->library.FindSymbol(kGetNumClassesExport));
    auto getClass =
        reinterpret_cast<GetClassInfoFn>(module->library.FindSymbol(kGetClassInfoExport));
    if (getCount == nullptr || getClass == nullptr)
        return false;
    uint32_t added = 0;
    uint32_t count = getCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (AddClass(getClass(i), module.get()))
            ++added;
    }
    if (added == 0)
        return false;
    m_Modules.push_back(std::move(module));
    return true;
}

uint32_t CClassRegistry::LoadClassModules(const char* searchPattern) {
    if (searchPattern == nullptr)
        return 0;
    std::string_view pattern(searchPattern);
    std::string folder(FolderOf(pattern));
    uint32_t kept = 0;
    for (const platform::FolderEntry& entry : platform::FindEntries(pattern)) {
        if (entry.isFolder || entry.name.empty() || entry.name[0] == '.')
            continue;
        std::string path = folder + entry.name;
        if (LoadClassModule(path.c_str()))
            ++kept;
    }
    return kept;
}

void CClassRegistry::BuildClassList(DString& out) const {
    // Sorting a copy leaves the registry's own order as it is, and with it the indexes and the
    // sorted flag.
    std::vector<ClassInfo*> ordered(m_Classes);
    std::stable_sort(ordered.begin(), ordered.end(), DisplayNameLess);
    out.Empty();
    // Whether the class on each outer level has a later sibling, outermost first.
    std::vector<bool> openLevels;
    // Prints the children of parent, each followed by its own subtree; the lambda is handed itself
    // as self because it can't call itself by name. The walk starts at classes with no parent, so
    // a class whose ancestor isn't registered is not printed.
    auto writeLevel = [&](auto& self, const ClassInfo* parent) -> void {
        std::vector<const ClassInfo*> level;
        for (const ClassInfo* cls : ordered) {
            if (cls->GetParent() == parent)
                level.push_back(cls);
        }
        for (size_t i = 0; i < level.size(); ++i) {
            const ClassInfo* cls = level[i];
            bool hasLaterSibling = i + 1 < level.size();
            if (parent != nullptr) {
                // With A and B under a root and A1 under A, the line of A starts with the tee, A1
                // with the vertical (A has a later sibling) and then the corner, and B with the
                // corner. Classes without a parent get no prefix and so add no level.
                for (bool open : openLevels) {
                    char outer[3] = {open ? kVertical : ' ', ' ', 0};
                    out += outer;
                }
                char own[3] = {hasLaterSibling ? kTee : kCorner, kBar, 0};
                out += own;
            }
            out += cls->GetDisplayName();
            out.AppendFormat(" %u", cls->GetObjectSize());
            if (cls->IsAbstract())
                out += " [Abstract Class]";
            out += "\r\n";
            if (parent != nullptr)
                openLevels.push_back(hasLaterSibling);
            self(self, cls);
            if (parent != nullptr)
                openLevels.pop_back();
        }
    };
    writeLevel(writeLevel, nullptr);
}

bool CClassRegistry::WriteClassList() const {
    DString text;
    BuildClassList(text);
    CFileBuf file;
    if (!CFile_Open(file, kClassListFileName, kClassListFlags))
        return false;
    file.WriteText(text);
    return file.Close();
}

CClassRegistry& GetClassRegistry() {
    // Set up once, on the first call; code run during the set-up must not call GetClassRegistry
    // again. The registry is never deleted, so its destructor doesn't run at exit.
    static CClassRegistry* registry = [] {
        auto* created = new CClassRegistry();  // lives as long as the program
        for (ClassInfo* cls : BuildClassRecords())
            created->AddClass(cls, nullptr);
        // Sorting waits until the loop is done, as each class added clears the sorted flag.
        created->Sort();
        return created;
    }();
    return *registry;
}
