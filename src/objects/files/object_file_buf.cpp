#include "objects/files/object_file_buf.h"

#include <cstring>

#include "foundation/files/file_open.h"
#include "foundation/files/memory_stream.h"

namespace {

constexpr OpenFlags kUnattachedFlags = kOpenCreateWrite | kOpenRead;

ObjectIdMode ModeOf(bool usesObjectIds) {
    return usesObjectIds ? ObjectIdMode::kUsesIds : ObjectIdMode::kNoIds;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

CObjectFileBuf::CObjectFileBuf() : CObjectFileBuf(false) {}

CObjectFileBuf::CObjectFileBuf(bool usesObjectIds) {
    m_IdTable.Start(*this, kUnattachedFlags, ModeOf(usesObjectIds));
}

CObjectFileBuf::~CObjectFileBuf() {
    Close();
}

bool CObjectFileBuf::Open(std::string_view path, OpenFlags flags, ObjectIdMode mode) {
    if (!CFile_Open(*this, path, flags))
        return false;
    m_Finished = false;
    m_IdTable.Start(*this, flags, mode);
    return true;
}

bool CObjectFileBuf::OpenMemory(std::unique_ptr<MemoryStream> stream, OpenFlags flags,
                                ObjectIdMode mode) {
    if (!AttachStream(std::move(stream), flags))
        return false;
    m_Finished = false;
    m_IdTable.Start(*this, flags, mode);
    return true;
}

bool CObjectFileBuf::FinishReferences() {
    if (m_Finished)
        return false;
    m_Finished = true;
    return m_IdTable.Finish();
}

bool CObjectFileBuf::Close() {
    // A stream that was never opened has nothing to finish; attaching one closes it first.
    bool listWritten = true;
    if (IsOpen() && !m_Finished)
        listWritten = FinishReferences();
    return CFileBuf::Close() && listWritten;
}

void CObjectFileBuf::SetUsesObjectIds(bool uses) {
    m_IdTable.Start(*this, GetOpenFlags(), ModeOf(uses));
}

bool CObjectFileBuf::EnterObject() {
    if (m_NestingDepth >= kMaxNestingDepth) {
        m_TooDeep = true;
        return false;
    }
    ++m_NestingDepth;
    return true;
}

void CObjectFileBuf::LeaveObject() {
    if (m_NestingDepth > 0)
        --m_NestingDepth;
    if (m_NestingDepth == 0)
        m_TooDeep = false;
}

bool CObjectFileBuf::ReadObjectLine(DString& out, const char*& text) {
    if (!ReadNonBlankLine(out))
        return false;
    if (out.IsWide()) {
        // A name is plain text; the value keeps its characters in the 8-bit transport form.
        DString name;
        DString value;
        out.SplitAtChar('=', &name, &value);
        if (out.FindChar('=') < 0) {
            out = out.ToEncoded8Bit();
        } else {
            name.Narrow();
            name += "=";
            name += value.FitsIn8Bit() ? value : value.ToEncoded8Bit();
            out = name;
        }
    }
    text = out.CStr();
    while (IsBlank(*text))
        ++text;
    return true;
}

CObjectFileBuf* AsObjectFile(CFileBuf& file) {
    return dynamic_cast<CObjectFileBuf*>(&file);
}
