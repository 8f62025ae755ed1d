#pragma once
// CClassRegistry knows every reflected class by name: object files name their class on their
// first line, object properties create their held objects by class name, and the editor offers
// lists of classes to create. It is a named list of class records, built on first use from every
// class enlisted with PARVEL_REGISTER, and extended at run time by class modules: dynamic
// libraries that export GetNumClasses and GetClassInfo (see class_module_exports.h). One
// instance serves the process; it owns the loaded modules.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/strings/dstring.h"
#include "objects/lists/virtual_array.h"

class CObject;
class ClassInfo;

class CClassRegistry : public VirtualArray {
public:
    static constexpr uint32_t kNotFound = 0xFFFFFFFF;

    CClassRegistry();
    ~CClassRegistry() override;
    CClassRegistry(const CClassRegistry&) = delete;
    CClassRegistry& operator=(const CClassRegistry&) = delete;

    // Registers a class (module: the loaded module it came from, or null). A class of a name
    // that is registered already replaces it only with a higher version; else it is refused.
    bool AddClass(ClassInfo* cls, void* module = nullptr);
    // By name without regard to case; then by alias; then, for a name that does not begin with
    // "C", as "C" followed by the name. Null (and kNotFound in outIndex) when none answers.
    ClassInfo* FindClass(const char* name, uint32_t* outIndex = nullptr) const;
    // A new object of the named class, or null for an unknown or abstract class; with
    // fatalIfMissing that is a fatal report under the read policy instead (objects/read_policy.h),
    // naming the file being read.
    [[nodiscard]] std::unique_ptr<CObject> CreateObjectByName(const char* name,
                                                              bool fatalIfMissing);
    [[nodiscard]] std::unique_ptr<CObject> CreateObject(uint32_t index) const;

    ClassInfo* GetClass(uint32_t index) const;
    const char* GetClassName(uint32_t index) const;
    void GetFriendlyName(uint32_t index, DString& out, const char* wordToRemove) const;
    uint32_t IndexOf(const ClassInfo* cls) const;
    // Sorts by name without regard to case; lookups then search by halves until the next
    // addition.
    void Sort();
    // Removes the entry; unloads its module (deleting the module's records) when no other entry
    // came from it.
    void RemoveClass(uint32_t index);
    // Entries that are a kind of base, other than base itself, in registry order.
    ClassInfo* FindFirstSubclass(const ClassInfo* base) const;
    ClassInfo* FindNextSubclass(const ClassInfo* base, const ClassInfo* after) const;

    // Loads a class module and adds its classes; false (and the library unloaded) when it lacks
    // the exports or adds no class.
    [[nodiscard]] bool LoadClassModule(const char* path);
    // Every file the search pattern (a folder and a file pattern) finds, skipping folders and
    // names beginning with ".". Answers how many modules were kept.
    uint32_t LoadClassModules(const char* searchPattern);

    // Writes the class tree to "Class List.txt" (plain files): one line per class with a
    // tree prefix, its display name, its object size and " [Abstract Class]" where it applies.
    bool WriteClassList() const;
    // The same text, for the file or a test; line ends are CR LF.
    void BuildClassList(DString& out) const;

    // The named list of classes.
    const char* GetName(uint32_t index) const override { return GetClassName(index); }
    DString& GetNameString(DString& out, uint32_t index) const override;
    uint32_t GetCount() const override { return static_cast<uint32_t>(m_Classes.size()); }
    void Remove(uint32_t index) override { RemoveClass(index); }

    static constexpr const char* kClassListFileName = "Class List.txt";

private:
    struct LoadedModule;

    ClassInfo* FindByName(const char* name, uint32_t* outIndex) const;
    ClassInfo* FindByAlias(const char* name, uint32_t* outIndex) const;
    void UnloadModuleIfUnused(void* module);
    // A record of a module class that leaves the registry is deleted when its module unloads.
    void Retire(ClassInfo& cls);

    std::vector<ClassInfo*> m_Classes;
    std::vector<std::unique_ptr<LoadedModule>> m_Modules;
};

// The registry of the process, created on first use with every enlisted class.
CClassRegistry& GetClassRegistry();
