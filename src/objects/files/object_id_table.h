#pragma once
// ObjectIdTable is the per-file state of object IDs, owned by the CObjectFileBuf of the file. A
// few kinds of object (props, layouts, layers, editor selections) point to other objects of the
// same file; such files give every object a number, write each pointer as the number of its
// target, and end with a "Referenced Objects" list naming the numbers that are pointed to.
//
// Writing: objects are numbered from 1 in the order the writer first meets them (as a saved
// object or as the target of a reference), so a file's content does not depend on where its
// objects lay in memory. Reading: each object is registered under its number; a reference to an
// object already read is resolved at once, one to an object further on waits as a fix-up whose
// field holds null until the table is finished, when it is resolved or stays null. A target of a
// class other than the field's is never stored.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/files/open_flags.h"
#include "foundation/strings/dstring.h"

class CObject;
class CObjectFileBuf;
class ClassInfo;

// Whether a file carries object IDs. In a file without them references are written as numbers
// but always read as null, and nothing is registered.
enum class ObjectIdMode : uint32_t {
    kUsesIds = 0,
    kNoIds = 1,
};

// Which form the file's reference list takes; known once its placeholder is written or read.
enum class ReferenceListForm : uint32_t {
    kText = 0,
    kBinary = 1,
    kUnknown = 2,
};

// Parses an unsigned number whose base comes from its prefix ("0x" hexadecimal, a leading "0"
// octal, else decimal), as object IDs and list offsets are written; digits beyond 32 bits wrap.
// Leading blanks are skipped; false when no digit follows. The parse stops at the first
// character that is not a digit of the base.
bool ParseUnsignedNumber(const char* text, uint32_t& out);

// How a fix-up stores its target into a field that is not a plain CObject*: a layer above may
// keep a reference as a handle of its own (see ReferenceFieldAccess).
using ReferenceStoreFn = void (*)(void* field, CObject* target);

// The application's report of a programming error (a reference to an object that is not saved
// in its file). The default only keeps the text; the shell installs its own report.
using ProgrammingErrorReport = void (*)(const DString& text);
void SetProgrammingErrorReport(ProgrammingErrorReport report);
// The text of the last report made through the default.
const DString& GetLastProgrammingError();

class ObjectIdTable {
public:
    // Names of the lines of the text form.
    static constexpr const char* kPlaceholderName = "Referenced Object List Location";
    static constexpr const char* kObjectIdName = "Object ID";
    static constexpr const char* kListTitle = "Referenced Objects";
    // What the placeholder holds until the list's position is known: a value of the same
    // length as any position, so that the patch overwrites it exactly.
    static constexpr uint32_t kTextPlaceholderValue = 0x00420042;
    static constexpr uint32_t kBinaryPlaceholderValue = 42;
    static constexpr uint32_t kBinaryListMagic = 0x12345678;
    static constexpr uint32_t kNoPosition = 0xFFFFFFFF;

    ObjectIdTable() = default;
    ObjectIdTable(const ObjectIdTable&) = delete;
    ObjectIdTable& operator=(const ObjectIdTable&) = delete;

    // Begins the use of the table for one file, forgetting everything of an earlier one.
    void Start(CObjectFileBuf& stream, OpenFlags openFlags, ObjectIdMode mode);
    // Reading: resolves the pending fix-ups. Writing: writes the reference list after the last
    // object, when a placeholder was written. Then the table is inactive. Answers whether the
    // list went out whole (true when there was nothing to write).
    bool Finish();
    bool IsActive() const { return m_Active; }
    ObjectIdMode GetMode() const { return m_Mode; }
    bool UsesIds() const { return m_Mode == ObjectIdMode::kUsesIds; }
    ReferenceListForm GetForm() const { return m_Form; }
    uint32_t GetPlaceholderPosition() const { return m_PlaceholderPosition; }
    bool HasReadList() const { return m_ListRead; }

    // Writing.
    // The number of an object in this file, given on first sight; 0 for null.
    uint32_t GetIdOf(const CObject* object);
    // The placeholder line (text) or word (binary), once per file: only the first call writes.
    void WriteTextPlaceholder();
    void WriteBinaryPlaceholder();
    bool HasPlaceholder() const { return m_PlaceholderPosition != kNoPosition; }
    // Appends the object's number to those saved in this file.
    void NoteSaved(const CObject& object);
    // Notes that the file points to the object (once per object); nothing for null or in a
    // file without IDs.
    void NoteReference(const CObject* object);
    const std::vector<uint32_t>& GetReferencedIds() const { return m_ReferencedIds; }
    const std::vector<uint32_t>& GetSavedIds() const { return m_SavedIds; }

    // Reading.
    // Registers an object read under its number; nothing in a file without IDs, nor when the
    // file's list says that nobody points to the number.
    void RegisterObject(uint32_t id, CObject& object);
    CObject* FindObject(uint32_t id) const;
    // Stores the object of that number into the field when it is known and of the required
    // class (null requires nothing), else null; an unknown number waits as a fix-up until
    // Finish. Number 0, and every number in a file without IDs, give null.
    void ResolveReference(uint32_t id, const ClassInfo* requiredClass, CObject** field);
    // The same for a field that the store function fills.
    void ResolveReference(uint32_t id, const ClassInfo* requiredClass, void* field,
                          ReferenceStoreFn store);
    // The list of a text file, found at the position the placeholder's value names; the stream
    // returns to where it was, whatever the list held.
    void ReadTextReferenceList(const char* valueText);
    // The list of a binary file, whose position is the word at the stream's position.
    [[nodiscard]] bool ReadBinaryReferenceList();

    // Fix-ups hold the address of their field. An owner that moves or frees such fields before
    // the table is finished (an array growing or being cleared) tells the table first.
    void RelocateFixUps(const void* oldBlock, uint32_t size, void* newBlock);
    void DropFixUpsIn(const void* block, uint32_t size);
    // A read that fails after this mark discards what it registered and deferred since (its
    // objects are about to be deleted).
    struct Mark {
        uint32_t objectCount;
        uint32_t fixUpCount;
    };
    Mark GetMark() const;
    void RollBackTo(const Mark& mark);
    uint32_t GetPendingFixUpCount() const;

private:
    struct RegisteredObject {
        uint32_t id;
        CObject* object;
    };
    struct FixUp {
        uint32_t id;
        const ClassInfo* requiredClass;
        void* field;
        ReferenceStoreFn store;
        bool resolved;
    };

    bool WriteTextList();
    bool WriteBinaryList();
    void ReportUnsavedReference();
    void ResolvePendingFixUps();
    bool IsReferenced(uint32_t id) const;

    bool m_Active = false;
    uint32_t m_PlaceholderPosition = kNoPosition;
    bool m_ListRead = false;
    ReferenceListForm m_Form = ReferenceListForm::kUnknown;
    OpenFlags m_OpenFlags = 0;
    CObjectFileBuf* m_Stream = nullptr;
    ObjectIdMode m_Mode = ObjectIdMode::kNoIds;
    bool m_WrotePlaceholder = false;
    std::vector<RegisteredObject> m_Objects;
    std::vector<FixUp> m_PendingFixUps;
    std::vector<uint32_t> m_ReferencedIds;
    std::vector<uint32_t> m_SavedIds;
    std::unordered_map<const CObject*, uint32_t> m_IdsGiven;
    uint32_t m_NextId = 1;
};
