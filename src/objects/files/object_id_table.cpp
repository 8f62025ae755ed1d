/*
 * Turns the pointers between objects of one file into numbers when writing and back into pointers
 * when reading. On a write, a placeholder reserves room for a position, saved objects and
 * referenced ones are gathered while the objects go out, and Finish appends the list and goes back
 * to patch the placeholder. On a read, the list can be fetched ahead through that position and
 * then limits which objects are registered, while references to numbers not yet known queue up for
 * Finish. Start comes before either use, since it binds the stream and clears the state both
 * directions share.
 */
#include "objects/files/object_id_table.h"

#include <algorithm>

#include "foundation/strings/narrow_text.h"
#include "objects/files/object_file_buf.h"
#include "objects/reflection/object.h"

namespace {

// The longest line of a reference list that the reader looks at; its lines are short numbers.
constexpr uint32_t kLongestListLine = 200;
// The fewest bytes one ID takes in a text list (a digit and a line feed) and in a binary one.
constexpr uint32_t kShortestTextIdLine = 2;
constexpr uint32_t kBinaryIdSize = 4;

// The static is built at the first call, so a report made while other globals are still being
// constructed finds a valid string.
DString& LastProgrammingError() {
    static DString text;
    return text;
}

void KeepProgrammingError(const DString& text) {
    LastProgrammingError() = text;
}

// Handed out by reference so that SetProgrammingErrorReport can assign through it.
ProgrammingErrorReport& CurrentProgrammingErrorReport() {
    static ProgrammingErrorReport report = &KeepProgrammingError;
    return report;
}

// The answer 16 for a character that is no digit is not below any base in use, so one test against
// the base rejects both strangers and digits too large for it. '8' gives 8 and is refused in
// octal; the terminator gives 16 and ends a scan.
uint32_t DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint32_t>(c - 'A' + 10);
    return 16;
}

const char* SkipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// A position at or past the end gives 0; the plain subtraction would wrap to a huge count there.
uint32_t BytesLeft(CObjectFileBuf& stream) {
    uint32_t size = stream.GetSize();
    uint32_t position = stream.Tell();
    return position < size ? size - position : 0;
}

}  // namespace

// On failure `out` keeps its earlier value, so callers set a default first.
bool ParseUnsignedNumber(const char* text, uint32_t& out) {
    text = SkipBlanks(text);
    uint32_t base = 10;
    // The prefix counts only when a hexadecimal digit follows. "0xg" therefore falls to the octal
    // branch and parses as 0, stopping at the 'x'.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && DigitValue(text[2]) < 16) {
        base = 16;
        text += 2;
    } else if (text[0] == '0') {
        // The leading zero is not skipped, so "0" alone still has a digit to parse. "010" gives 8,
        // and "08" gives 0 because 8 is no octal digit.
        base = 8;
    }
    if (DigitValue(*text) >= base)
        return false;
    uint32_t value = 0;
    for (; DigitValue(*text) < base; ++text)
        value = value * base + DigitValue(*text);
    out = value;
    return true;
}

// Null brings back the default, so the stored report is never null and is called without a check.
void SetProgrammingErrorReport(ProgrammingErrorReport report) {
    CurrentProgrammingErrorReport() = report != nullptr ? report : &KeepProgrammingError;
}

const DString& GetLastProgrammingError() {
    return LastProgrammingError();
}

// The table keeps only the stream's address, so the stream has to outlive its use here.
void ObjectIdTable::Start(CObjectFileBuf& stream, OpenFlags openFlags, ObjectIdMode mode) {
    m_Active = true;
    m_PlaceholderPosition = kNoPosition;
    m_ListRead = false;
    m_WrotePlaceholder = false;
    m_OpenFlags = openFlags;
    m_Stream = &stream;
    m_Mode = mode;
    // Objects of an earlier file on the same stream may be gone; none of them can be meant.
    m_Objects.clear();
    m_PendingFixUps.clear();
    m_ReferencedIds.clear();
    m_SavedIds.clear();
    m_IdsGiven.clear();
    // Numbers begin at 1 because 0 stands for a null pointer.
    m_NextId = 1;
}

bool ObjectIdTable::Finish() {
    if (!m_Active)
        return true;
    // Cleared before the work, so a second Finish does nothing and answers true.
    m_Active = false;
    if (m_Mode != ObjectIdMode::kUsesIds)
        return true;
    // A stream that wrote a placeholder is a write; any other resolves what it read.
    if (!m_WrotePlaceholder) {
        // m_PlaceholderPosition could not tell the directions apart, because the list readers set
        // it too.
        ResolvePendingFixUps();
        return true;
    }
    return m_Form == ReferenceListForm::kBinary ? WriteBinaryList() : WriteTextList();
}

uint32_t ObjectIdTable::GetIdOf(const CObject* object) {
    if (object == nullptr)
        return 0;
    // try_emplace leaves an existing entry alone, and the counter moves only on insertion: the
    // first object gets 1, the next 2, and the first asked again still 1. The key is the address,
    // so objects must stay where they are during the write.
    auto [entry, added] = m_IdsGiven.try_emplace(object, m_NextId);
    if (added)
        ++m_NextId;
    return entry->second;
}

void ObjectIdTable::WriteTextPlaceholder() {
    if (m_PlaceholderPosition != kNoPosition || m_Stream == nullptr)
        return;
    m_Form = ReferenceListForm::kText;
    // Taken before the line goes out, because WriteTextList later writes over the line from its
    // start.
    m_PlaceholderPosition = m_Stream->Tell();
    m_WrotePlaceholder = true;
    DString line;
    line.Format("%s=0x%08X", kPlaceholderName, kTextPlaceholderValue);
    m_Stream->WriteLine(line);
}

void ObjectIdTable::WriteBinaryPlaceholder() {
    if (m_PlaceholderPosition != kNoPosition || m_Stream == nullptr)
        return;
    m_Form = ReferenceListForm::kBinary;
    m_PlaceholderPosition = m_Stream->Tell();
    m_WrotePlaceholder = true;
    m_Stream->WriteU32(kBinaryPlaceholderValue);
}

void ObjectIdTable::NoteSaved(const CObject& object) {
    m_SavedIds.push_back(GetIdOf(&object));
}

void ObjectIdTable::NoteReference(const CObject* object) {
    if (object == nullptr || m_Mode == ObjectIdMode::kNoIds)
        return;
    // This may number a target before it is saved. If object 1 points to an object not yet met,
    // that one becomes 2 here and keeps 2 when NoteSaved meets it.
    uint32_t id = GetIdOf(object);
    if (!IsReferenced(id))
        m_ReferencedIds.push_back(id);
}

bool ObjectIdTable::IsReferenced(uint32_t id) const {
    return std::find(m_ReferencedIds.begin(), m_ReferencedIds.end(), id) != m_ReferencedIds.end();
}

void ObjectIdTable::RegisterObject(uint32_t id, CObject& object) {
    if (m_Mode == ObjectIdMode::kNoIds)
        return;
    // Once a list has been read, even an empty one, it decides alone. Without one every object is
    // registered, since a later reference could name it.
    if (m_ListRead && !IsReferenced(id))
        return;
    m_Objects.push_back({id, &object});
}

// The earliest registration wins if two objects carry the same number.
CObject* ObjectIdTable::FindObject(uint32_t id) const {
    for (const RegisteredObject& entry : m_Objects) {
        if (entry.id == id)
            return entry.object;
    }
    return nullptr;
}

namespace {

void StorePlainPointer(void* field, CObject* target) {
    *static_cast<CObject**>(field) = target;
}

}  // namespace

void ObjectIdTable::ResolveReference(uint32_t id, const ClassInfo* requiredClass, CObject** field) {
    ResolveReference(id, requiredClass, field, StorePlainPointer);
}

void ObjectIdTable::ResolveReference(uint32_t id, const ClassInfo* requiredClass, void* field,
                                     ReferenceStoreFn store) {
    // Null goes in first, so the field is defined on every path below, including the wait for a
    // fix-up.
    store(field, nullptr);
    if (id == 0 || m_Mode == ObjectIdMode::kNoIds)
        return;
    if (CObject* target = FindObject(id)) {
        if (target->IsKindOf(requiredClass))
            store(field, target);
        // The number is known, so a target of the wrong class leaves null at once and nothing is
        // queued.
        return;
    }
    m_PendingFixUps.push_back({id, requiredClass, field, store, false});
}

void ObjectIdTable::ResolvePendingFixUps() {
    for (FixUp& fixUp : m_PendingFixUps) {
        if (fixUp.resolved)
            continue;
        CObject* target = FindObject(fixUp.id);
        // The store runs even for an unknown number, so a value put into the field since the
        // reference was read is overwritten with null.
        fixUp.store(fixUp.field,
                    target != nullptr && target->IsKindOf(fixUp.requiredClass) ? target : nullptr);
        fixUp.resolved = true;
    }
    m_PendingFixUps.clear();
}

void ObjectIdTable::ReadTextReferenceList(const char* valueText) {
    // The position doubles as a mark that the placeholder was met, so a second placeholder line in
    // the same file is ignored.
    if (m_PlaceholderPosition != kNoPosition || m_Stream == nullptr)
        return;
    m_Form = ReferenceListForm::kText;
    m_PlaceholderPosition = m_Stream->Tell();
    uint32_t offset = 0;
    if (ParseUnsignedNumber(valueText, offset) && m_Stream->Seek(offset)) {
        DString line;
        if (m_Stream->ReadNonBlankLine(line) &&
            static_cast<uint32_t>(line.GetLength()) <= kLongestListLine &&
            CompareNoCaseText(SkipBlanks(line.CStr()), kListTitle) == 0) {
            m_ListRead = true;
            m_ReferencedIds.clear();
            uint32_t count = 0;
            // The first read passes the "{" and the second brings the count. The count only sizes
            // the reservation, capped by what the stream can hold: with 100 bytes left, a count of
            // 4000000000 reserves 50.
            if (m_Stream->ReadNonBlankLine(line) && m_Stream->ReadNonBlankLine(line) &&
                ParseUnsignedNumber(line.CStr(), count))
                m_ReferencedIds.reserve(
                    std::min(count, BytesLeft(*m_Stream) / kShortestTextIdLine));
            while (m_Stream->ReadNonBlankLine(line)) {
                const char* text = SkipBlanks(line.CStr());
                if (text[0] == '}')
                    break;
                uint32_t id = 0;
                // A line that is no number is passed over. This covers the "Error=" lines of
                // WriteTextList, as 'E' is no decimal digit.
                if (ParseUnsignedNumber(text, id))
                    m_ReferencedIds.push_back(id);
            }
        }
    }
    // Back to the line after the placeholder, whether or not a list was found where it said.
    m_Stream->Seek(m_PlaceholderPosition);
}

bool ObjectIdTable::ReadBinaryReferenceList() {
    if (m_Stream == nullptr)
        return false;
    m_Form = ReferenceListForm::kBinary;
    uint32_t offset = 0;
    if (BytesLeft(*m_Stream) < kBinaryIdSize)
        return false;
    m_Stream->ReadU32(offset);
    // Objects go on right after the position word, so this is where the stream returns on success
    // and on failure alike.
    uint32_t resume = m_Stream->Tell();
    m_PlaceholderPosition = resume;
    bool ok = false;
    uint32_t magic = 0;
    uint32_t count = 0;
    // The sum is made in 64 bits: an offset of 0xFFFFFFFC plus 8 would wrap to 4 in 32 bits and
    // pass the test.
    if (m_Stream->Seek(offset) &&
        uint64_t{m_Stream->GetSize()} >= uint64_t{offset} + 2 * kBinaryIdSize) {
        m_Stream->ReadU32(magic).ReadU32(count);
        // Dividing the bytes left, rather than multiplying the count, cannot overflow, and it
        // bounds the allocation below: 20 bytes left admit at most 5 IDs.
        if (count <= BytesLeft(*m_Stream) / kBinaryIdSize) {
            m_ReferencedIds.assign(count, 0);
            for (uint32_t& id : m_ReferencedIds)
                m_Stream->ReadU32(id);
            m_ListRead = true;
            ok = true;
        }
    }
    m_Stream->Seek(resume);
    return ok;
}

bool ObjectIdTable::WriteTextList() {
    CObjectFileBuf& stream = *m_Stream;
    // The position of the title line, where ReadTextReferenceList expects to land.
    uint32_t start = stream.Tell();
    stream.WriteLine(kListTitle);
    stream.WriteLine("{");
    stream.Indent();
    DString line;
    line.Format("%u", static_cast<unsigned>(m_ReferencedIds.size()));
    stream.WriteLine(line);
    for (uint32_t id : m_ReferencedIds) {
        line.Format("0x%08X", id);
        stream.WriteLine(line);
        // Checked only now because a target may be saved after the reference to it; the saved IDs
        // are complete once the last object is out.
        if (std::find(m_SavedIds.begin(), m_SavedIds.end(), id) == m_SavedIds.end()) {
            ReportUnsavedReference();
            stream.WriteLine("Error=/\\is referenced but not saved in this file/\\");
        }
    }
    stream.Unindent();
    stream.WriteLine("}");
    uint32_t end = stream.Tell();
    stream.Seek(m_PlaceholderPosition);
    // Eight digits again, so 0x1234 goes out as 0x00001234 and fills the same width. WriteText is
    // used because the placeholder's line end is already there.
    line.Format("%s=0x%08X", kPlaceholderName, start);
    stream.WriteText(line);
    return stream.Seek(end);
}

bool ObjectIdTable::WriteBinaryList() {
    CObjectFileBuf& stream = *m_Stream;
    // The word patched in below names this position, from which ReadBinaryReferenceList takes two
    // words and then the IDs.
    uint32_t start = stream.Tell();
    stream.WriteU32(kBinaryListMagic);
    stream.WriteU32(static_cast<uint32_t>(m_ReferencedIds.size()));
    for (uint32_t id : m_ReferencedIds)
        stream.WriteU32(id);
    uint32_t end = stream.Tell();
    stream.Seek(m_PlaceholderPosition);
    stream.WriteU32(start);
    return stream.Seek(end);
}

void ObjectIdTable::ReportUnsavedReference() {
    DString text(
        "***Programming Error*** #294 Saving a reference to something that is not saved in this "
        "file.  This will not work properly when this file is loaded.  ");
    DString fileName = m_Stream->GetFileName();
    if (fileName.IsNotEmpty()) {
        text += "Have a programmer find the reference in the file \"";
        text += fileName;
        text += "\"";
    }
    CurrentProgrammingErrorReport()(text);
}

// A field keeps its distance from the start of its block: one 24 bytes into the old block ends 24
// bytes into the new. The old address is only compared, never read through.
void ObjectIdTable::RelocateFixUps(const void* oldBlock, uint32_t size, void* newBlock) {
    auto* oldStart = static_cast<const char*>(oldBlock);
    for (FixUp& fixUp : m_PendingFixUps) {
        auto* field = static_cast<const char*>(fixUp.field);
        if (field >= oldStart && field < oldStart + size)
            fixUp.field = static_cast<char*>(newBlock) + (field - oldStart);
    }
}

// Without this, Finish would store through addresses whose memory has been freed or reused.
void ObjectIdTable::DropFixUpsIn(const void* block, uint32_t size) {
    auto* start = static_cast<const char*>(block);
    std::erase_if(m_PendingFixUps, [&](const FixUp& fixUp) {
        auto* field = static_cast<const char*>(fixUp.field);
        return field >= start && field < start + size;
    });
}

// Lengths are enough for a mark, because registrations and fix-ups are added at the end.
ObjectIdTable::Mark ObjectIdTable::GetMark() const {
    return {static_cast<uint32_t>(m_Objects.size()), static_cast<uint32_t>(m_PendingFixUps.size())};
}

void ObjectIdTable::RollBackTo(const Mark& mark) {
    // Lists are only ever cut. DropFixUpsIn may have made the fix-ups fewer than at the mark, and
    // a bare resize would then add empty entries with a null store function.
    if (m_Objects.size() > mark.objectCount)
        m_Objects.resize(mark.objectCount);
    if (m_PendingFixUps.size() > mark.fixUpCount)
        m_PendingFixUps.resize(mark.fixUpCount);
}

uint32_t ObjectIdTable::GetPendingFixUpCount() const {
    return static_cast<uint32_t>(m_PendingFixUps.size());
}
