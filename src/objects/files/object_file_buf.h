#pragma once
// CObjectFileBuf is the file that objects are read from and written to, in text, binary and XML
// form: a CFileBuf with the state that the reads or writes of one file share across its nested
// objects: the file's object ID table, whether default values are written, and how deeply the
// objects being read are nested. One stream serves one file from its open to its close; the
// caller owns it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/files/file_buf.h"
#include "objects/files/object_id_table.h"

class MemoryStream;

class CObjectFileBuf : public CFileBuf {
public:
    // How deeply objects may nest inside one another in a file (embedded objects, held objects,
    // arrays of them). Real content nests a few levels; a file nested deeper is refused rather
    // than allowed to exhaust the stack.
    static constexpr uint32_t kMaxNestingDepth = 128;

    CObjectFileBuf();
    // A stream whose back end is attached later (AttachStream) in the given ID mode.
    explicit CObjectFileBuf(bool usesObjectIds);
    // Finishes the ID table and closes, as Close does.
    ~CObjectFileBuf() override;

    // Opens the file (CFile_Open) and starts its ID table.
    [[nodiscard]] bool Open(std::string_view path, OpenFlags flags, ObjectIdMode mode);
    // Attaches a memory stream and starts the ID table; DetachStream gives it back.
    bool OpenMemory(std::unique_ptr<MemoryStream> stream, OpenFlags flags, ObjectIdMode mode);
    // Finishes the ID table once: resolves the references of a read, writes the reference list
    // of a write. False when it was finished already.
    bool FinishReferences();
    // Finishes the references if that is not done, then closes; answers whether everything
    // written reached the file.
    bool Close() override;

    bool UsesObjectIds() const { return m_IdTable.UsesIds(); }
    void SetUsesObjectIds(bool uses);
    ObjectIdTable& GetIdTable() { return m_IdTable; }
    const ObjectIdTable& GetIdTable() const { return m_IdTable; }

    // While set, the writer writes values equal to their defaults.
    bool WritesDefaults() const { return m_WritesDefaults; }
    void SetWritesDefaults(bool writes) { m_WritesDefaults = writes; }

    // The readers step in and out of each object they read. False, at the limit, means that
    // the object is not read; every object around it then fails too, until the outermost one
    // has left.
    [[nodiscard]] bool EnterObject();
    void LeaveObject();
    uint32_t GetNestingDepth() const { return m_NestingDepth; }
    bool IsTooDeep() const { return m_TooDeep; }

    // The next line that holds more than white space, and in text the line after its leading
    // white space; false at the end of the file. UTF-16 lines come back in 8-bit form: a line
    // with characters beyond 8 bits keeps its name and carries its value in the 8-bit transport
    // form.
    [[nodiscard]] bool ReadObjectLine(DString& out, const char*& text);

private:
    ObjectIdTable m_IdTable;
    bool m_Finished = false;
    bool m_WritesDefaults = false;
    uint32_t m_NestingDepth = 0;
    bool m_TooDeep = false;
};

// A CFileBuf that descriptors receive for binary forms is an object file when the object model
// opened it; such a stream carries the ID table. Null for any other file.
CObjectFileBuf* AsObjectFile(CFileBuf& file);
