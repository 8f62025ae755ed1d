/*
 * Appends data at the end of one byte vector while reading advances a separate position in it,
 * each side counting the bits left over in its own partial byte. Bit codes use those leftover bits
 * and byte codes drop them, so a reader has to repeat the writer's calls in the same order and
 * with the same ranges. List items pass through two dictionaries that remember which counts and
 * names have already travelled, and block types take that same path through m_MessageTypes.
 * ReadAndDispatch ties it together: it maps a type, notes the reader in m_CurrentHandler and lets
 * it read on from there.
 */
#include "objects/streams/block_stream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/math/rounding.h"
#include "objects/lists/referrer_name.h"
#include "objects/read_policy.h"
#include "objects/streams/block_reader.h"

namespace {

constexpr uint32_t kBitsPerByte = 8;

}  // namespace

// The list refers to m_Handlers and copies nothing, so readers installed later appear in it by
// themselves.
CBlockStream::CBlockStream() : m_MessageTypes(m_Handlers) {}

CBlockStream::~CBlockStream() = default;

void CBlockStream::MakeRoom(uint32_t count) {
    size_t needed = m_Buffer.size() + count;
    // At least doubles the capacity, because reserving just the bytes needed would move the whole
    // buffer on nearly every small write.
    if (m_Buffer.capacity() < needed)
        m_Buffer.reserve(std::max(m_Buffer.capacity() + count, 2 * m_Buffer.capacity()));
}

void CBlockStream::WriteBits(uint32_t value, uint32_t bitCount) {
    MakeRoom((bitCount + kBitsPerByte - 1) / kBitsPerByte);
    uint64_t bits = value;
    // Fills the free high bits of the last byte first. Example: 3 bits of value 5 make the byte
    // 0x05 with 5 bits free; 10 bits of 0x3FF then put five ones above them (0xFD), and the other
    // five go into a new byte 0x1F, leaving 3 free.
    if (m_WriteBitsFree > 0 && bitCount > 0) {
        uint32_t taken = std::min(m_WriteBitsFree, bitCount);
        uint32_t mask = (1u << taken) - 1;
        m_Buffer.back() |= static_cast<uint8_t>((bits & mask) << (kBitsPerByte - m_WriteBitsFree));
        m_WriteBitsFree -= taken;
        bits >>= taken;
        bitCount -= taken;
    }
    for (; bitCount >= kBitsPerByte; bitCount -= kBitsPerByte, bits >>= kBitsPerByte)
        m_Buffer.push_back(static_cast<uint8_t>(bits));
    if (bitCount > 0) {
        // The mask keeps the free bits 0, which the OR of the next write relies on; bits of the
        // value above bitCount are dropped here too.
        m_Buffer.push_back(static_cast<uint8_t>(bits & ((1u << bitCount) - 1)));
        m_WriteBitsFree = kBitsPerByte - bitCount;
    }
}

uint8_t CBlockStream::NextByteOrFiller() {
    // The position stays at the end, so later size checks and GetReadPosition still refer to real
    // data.
    if (m_ReadPosition >= m_Buffer.size()) {
        m_ReadPastEnd = true;
        return kFillerByte;
    }
    return m_Buffer[m_ReadPosition++];
}

uint32_t CBlockStream::ReadBits(uint32_t bitCount) {
    uint64_t result = 0;
    uint32_t filled = 0;
    if (m_ReadBitsLeft > 0 && bitCount > 0) {
        uint32_t taken = std::min(m_ReadBitsLeft, bitCount);
        // Past the end the byte before the position is a filler byte too.
        const bool inside = m_ReadPosition > 0 && m_ReadPosition <= m_Buffer.size();
        m_ReadPastEnd = m_ReadPastEnd || !inside;
        uint8_t last = inside ? m_Buffer[m_ReadPosition - 1] : kFillerByte;
        // The unread bits are the high ones, so the bits already used are shifted out: with 5 left
        // the byte moves down by 3.
        result = (last >> (kBitsPerByte - m_ReadBitsLeft)) & ((1u << taken) - 1);
        m_ReadBitsLeft -= taken;
        filled = taken;
        bitCount -= taken;
    }
    // Whole bytes land above the bits gathered so far; filled is the place of the next one in the
    // result.
    for (; bitCount >= kBitsPerByte; bitCount -= kBitsPerByte, filled += kBitsPerByte)
        result |= static_cast<uint64_t>(NextByteOrFiller()) << filled;
    if (bitCount > 0) {
        result |= static_cast<uint64_t>(NextByteOrFiller() & ((1u << bitCount) - 1)) << filled;
        // The byte just taken is now the one before the read position, and its remaining high bits
        // serve the next call.
        m_ReadBitsLeft = kBitsPerByte - bitCount;
    }
    return static_cast<uint32_t>(result);
}

void CBlockStream::WriteRange(int32_t value, int32_t low, int32_t high) {
    if (low >= high)
        return;
    // Unsigned subtraction keeps the offset right even when the span from low to high is too large
    // for an int32.
    uint32_t v = static_cast<uint32_t>(std::clamp(value, low, high)) - static_cast<uint32_t>(low);
    uint32_t d = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    uint32_t bits = static_cast<uint32_t>(std::bit_width(d));
    // Here the plain code wastes nothing, as with 0 to 7 in 3 bits. The test for 32 comes first
    // because shifting a 32-bit value by 32 is undefined.
    if (bits == 32 || d == (1u << bits) - 1) {
        WriteBits(v, bits);
        return;
    }
    uint32_t m = (1u << (bits - 1)) - 1;
    // The middle offsets go one bit shorter. For 0 to 5, d is 5, bits is 3 and m is 3, so 2 and 3
    // take two bits; 0, 1, 4 and 5 take two bits plus one that tells the lower from the upper.
    if (d - m <= v && v <= m) {
        WriteBits(v, bits - 1);
    } else {
        // Offset 4 goes as 0 then 1, offset 0 as 0 then 0. The low part of these offsets stays
        // below d - m, so the reader can't mistake it for a short code.
        WriteBits(v & m, bits - 1);
        WriteBit(v > m);
    }
}

// Repeats the writer's case split from the bounds alone, so both sides must pass the same low and
// high. While the span needs fewer than 32 bits, the result stays inside the range even when the
// bits are filler.
int32_t CBlockStream::ReadRange(int32_t low, int32_t high) {
    if (low >= high)
        return low;
    uint32_t d = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    uint32_t bits = static_cast<uint32_t>(std::bit_width(d));
    uint32_t v;
    if (bits == 32 || d == (1u << bits) - 1) {
        v = ReadBits(bits);
    } else {
        uint32_t m = (1u << (bits - 1)) - 1;
        v = ReadBits(bits - 1);
        // The extra bit is read only for a low part outside the middle. In the range 0 to 5, a low
        // part of 1 followed by a set bit gives 1 + 3 + 1 = 5.
        if (!(d - m <= v && v <= m) && ReadBits(1) != 0)
            v += m + 1;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(low) + v);
}

void CBlockStream::WriteBytes(const void* data, uint32_t count) {
    // Comes before the test for empty data, so a write of nothing still ends the partial byte,
    // just as a read of 0 bytes drops the reader's leftover bits.
    m_WriteBitsFree = 0;
    if (data == nullptr || count == 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    MakeRoom(count);
    m_Buffer.insert(m_Buffer.end(), bytes, bytes + count);
}

bool CBlockStream::ReadBytes(void* destination, uint32_t count) {
    m_ReadBitsLeft = 0;
    // Checked before copying: on failure neither the destination nor the byte position changes,
    // though the leftover bits are gone.
    if (!HasBytes(count)) {
        m_ReadPastEnd = true;
        return false;
    }
    std::memcpy(destination, m_Buffer.data() + m_ReadPosition, count);
    m_ReadPosition += count;
    return true;
}

namespace {

template <typename U>
void ToLittleEndian(U value, uint8_t* bytes) {
    // Shifts make the layout independent of the machine's own byte order: 0x1234 as 16 bits goes
    // as 0x34, 0x12.
    for (size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (kBitsPerByte * i));
}

template <typename U>
U FromLittleEndian(const uint8_t* bytes) {
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        value |= static_cast<U>(static_cast<U>(bytes[i]) << (kBitsPerByte * i));
    return value;
}

}  // namespace

template <typename U>
void CBlockStream::WriteWord(U value) {
    uint8_t bytes[sizeof(U)];
    ToLittleEndian(value, bytes);
    WriteBytes(bytes, sizeof(bytes));
}

template <typename U>
bool CBlockStream::ReadWord(U& value) {
    uint8_t bytes[sizeof(U)];
    // The value is assigned only after all its bytes have arrived, which is what lets callers keep
    // a default in it.
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    value = FromLittleEndian<U>(bytes);
    return true;
}

void CBlockStream::WriteU8(uint8_t value) {
    WriteWord(value);
}
void CBlockStream::WriteU16(uint16_t value) {
    WriteWord(value);
}
void CBlockStream::WriteU32(uint32_t value) {
    WriteWord(value);
}
void CBlockStream::WriteU64(uint64_t value) {
    WriteWord(value);
}
bool CBlockStream::ReadU8(uint8_t& value) {
    return ReadWord(value);
}
bool CBlockStream::ReadU16(uint16_t& value) {
    return ReadWord(value);
}
bool CBlockStream::ReadU32(uint32_t& value) {
    return ReadWord(value);
}
bool CBlockStream::ReadU64(uint64_t& value) {
    return ReadWord(value);
}

void CBlockStream::Rewind() {
    SetReadPosition(0, 0);
}

void CBlockStream::SetReadPosition(uint32_t bytePosition, uint32_t bitsLeft) {
    m_ReadPosition = std::min(bytePosition, GetSize());
    // Only a byte that was read can have bits left.
    m_ReadBitsLeft = m_ReadPosition > 0 ? std::min(bitsLeft, kBitsPerByte - 1) : 0;
    m_ReadPastEnd = false;
}

void CBlockStream::Clear() {
    // Has to run before the position is reset. Bytes that were written but not read are left out
    // of the total.
    m_TotalConsumed += m_ReadPosition;
    m_Changed = false;
    // The vector keeps its capacity, so a stream that is reused soon stops allocating.
    m_Buffer.clear();
    m_ReadPosition = 0;
    m_ReadBitsLeft = 0;
    m_ReadPastEnd = false;
    m_WriteBitsFree = 0;
}

const char* BlockReaderList::GetName(uint32_t index) const {
    // Null for an index past the end, which callers have to expect.
    return index < m_Readers.size() ? m_Readers[index]->GetName() : nullptr;
}

DString& BlockReaderList::GetNameString(DString& out, uint32_t index) const {
    out = GetName(index);
    return out;
}

namespace {

constexpr uint16_t kByteOrderMark = 0xFEFF;
// The mark as WriteU16 lays it out, low byte first; the three constants must agree.
constexpr uint8_t kByteOrderMarkFirst = 0xFF;
constexpr uint8_t kByteOrderMarkSecond = 0xFE;
constexpr uint32_t kMinHandlerNameLength = 2;  // shorter names are taken for damaged data

int32_t RoundIntoRange(float value, int32_t low, int32_t high) {
    // The negated comparison also catches NaN, which therefore becomes low.
    if (!(value >= static_cast<float>(low)))
        return low;
    if (!(value <= static_cast<float>(high)))
        return high;
    // The tests above compare floats, which cannot hold every int32. With a low of 16777217, which
    // rounds to 16777216 as a float, the value 16777216 passes them and is raised to low only
    // here.
    return static_cast<int32_t>(std::clamp<long>(std::lrint(value), low, high));
}

bool IsPrintableName(const char* name) {
    if (name == nullptr || std::strlen(name) < kMinHandlerNameLength)
        return false;
    for (const char* p = name; *p; ++p) {
        // Bytes from 0x80 up fail one of the two tests whether char is signed or not.
        if (*p < ' ' || *p > '~')
            return false;
    }
    return true;
}

}  // namespace

void CBlockStream::WriteRangedPoint(FloatPoint point, int32_t xLow, int32_t xHigh, int32_t yLow,
                                    int32_t yHigh) {
    // The reader makes the same replacement, so the two must change together. A y fixed at 0 still
    // costs the bits of the x range.
    if (yLow == 0 && yHigh == 0) {
        yLow = xLow;
        yHigh = xHigh;
    }
    WriteRange(RoundIntoRange(point.x, xLow, xHigh), xLow, xHigh);
    WriteRange(RoundIntoRange(point.y, yLow, yHigh), yLow, yHigh);
}

FloatPoint CBlockStream::ReadRangedPoint(int32_t xLow, int32_t xHigh, int32_t yLow, int32_t yHigh) {
    if (yLow == 0 && yHigh == 0) {
        yLow = xLow;
        yHigh = xHigh;
    }
    FloatPoint point;
    point.x = static_cast<float>(ReadRange(xLow, xHigh));
    point.y = static_cast<float>(ReadRange(yLow, yHigh));
    return point;
}

void CBlockStream::WriteDouble(double value) {
    // Sends the bit pattern, so negative zero and NaN arrive unchanged.
    WriteU64(std::bit_cast<uint64_t>(value));
}

bool CBlockStream::ReadDouble(double& value) {
    uint64_t bits = 0;
    if (!ReadU64(bits))
        return false;
    value = std::bit_cast<double>(bits);
    return true;
}

void CBlockStream::WriteU32Pair(uint32_t first, uint32_t second) {
    WriteU32(first);
    WriteU32(second);
}

bool CBlockStream::ReadU32Pair(uint32_t& first, uint32_t& second) {
    // Tests for both words at once; otherwise a stream with only 4 bytes left would change first
    // and then fail on second.
    if (!HasBytes(2 * sizeof(uint32_t)))
        return false;
    return ReadU32(first) && ReadU32(second);
}

const uint8_t* CBlockStream::MapBytes(uint32_t count) {
    m_ReadBitsLeft = 0;
    // An empty buffer may have a null data pointer, so null for a count of 0 is not a failure;
    // Skip and ExtractFile look at the count as well.
    if (!HasBytes(count))
        return nullptr;
    const uint8_t* bytes = m_Buffer.data() + m_ReadPosition;
    m_ReadPosition += count;
    return bytes;
}

bool CBlockStream::Skip(uint32_t count) {
    return MapBytes(count) != nullptr || count == 0;
}

void CBlockStream::WriteString(const char* text) {
    if (text == nullptr)
        text = "";
    WriteBytes(text, static_cast<uint32_t>(std::strlen(text) + 1));
}

const char* CBlockStream::ReadString() {
    m_ReadBitsLeft = 0;
    if (!HasBytes(1))
        return "";
    const auto* start = m_Buffer.data() + m_ReadPosition;
    // Must come before the search for a terminator, since wide text holds zero bytes that would
    // pass for one. The position stays at the mark.
    if (HasBytes(2) && start[0] == kByteOrderMarkFirst && start[1] == kByteOrderMarkSecond) {
        CurrentReadPolicy().ReportFault(
            "Programming BUG",
            "Error 368:  A UNICODE string was found where the code was expecting an ASCII "
            "string. This is a bug in ht e programming.");
        return "";
    }
    // The search is bounded by the data, so text without a terminator cannot lead beyond the
    // buffer.
    const void* end = std::memchr(start, 0, m_Buffer.size() - m_ReadPosition);
    if (end == nullptr) {
        m_ReadPastEnd = true;
        return "";
    }
    // Moves past the terminator too: "abc" takes 4 bytes.
    m_ReadPosition += static_cast<uint32_t>(static_cast<const uint8_t*>(end) - start) + 1;
    return reinterpret_cast<const char*>(start);
}

void CBlockStream::WriteDString(const DString& text) {
    if (!text.IsWide()) {
        WriteString(text.CStr());
        return;
    }
    // This goes out as 0xFF, 0xFE, the two bytes ReadDString uses to tell wide text from 8-bit
    // text.
    WriteU16(kByteOrderMark);
    for (char16_t unit : text.WideView())
        WriteU16(unit);
    WriteU16(0);
}

void CBlockStream::ReadDString(DString& out) {
    m_ReadBitsLeft = 0;
    const uint8_t* start = m_Buffer.data() + m_ReadPosition;
    // HasBytes has to be tested first, because start may already point at the end of the data.
    if (!HasBytes(2) || start[0] != kByteOrderMarkFirst || start[1] != kByteOrderMarkSecond) {
        out = ReadString();
        return;
    }
    m_ReadPosition += sizeof(kByteOrderMark);
    std::u16string units;
    uint16_t unit = 0;
    // Ends at the zero unit or when the data runs out; the units read until then are kept.
    while (ReadU16(unit) && unit != 0)
        units.push_back(static_cast<char16_t>(unit));
    out = DString(std::u16string_view(units));
}

void CBlockStream::EmbedFile(const char* path, OpenFlags openFlags) {
    CFileBuf file;
    if (!CFile_Open(file, path, openFlags | kOpenRead)) {
        // A length of 0 keeps the stream readable; ExtractFile goes on to open its target file for
        // it as well.
        WriteU32(0);
        return;
    }
    std::vector<uint8_t> bytes(file.GetSize());
    uint32_t read = file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    file.Close();
    // The length is the number of bytes actually read rather than the file's size, so it matches
    // what follows even after a short read.
    WriteU32(read);
    WriteBytes(bytes.data(), read);
}

bool CBlockStream::ExtractFile(const char* path, OpenFlags openFlags) {
    uint32_t length = 0;
    if (!ReadU32(length))
        return false;
    // Taken before the file is opened, so the position is past the data even when the file cannot
    // be made.
    const uint8_t* bytes = MapBytes(length);
    if (bytes == nullptr && length > 0) {
        // With more bytes promised than remain, there is no telling where the next item starts, so
        // the rest is given up.
        SkipToEnd();
        return false;
    }
    CFileBuf file;
    if (!CFile_Open(file, path, openFlags | kOpenCreateWrite))
        return false;
    bool written = file.Write(bytes, length) == length;
    // Close stands first so that it runs even after a failed write.
    return file.Close() && written;
}

void CBlockStream::EnsureDictionaries() {
    // Testing one is enough, since both dictionaries are created together.
    if (!m_ReadDictionary)
        ResetDictionaries();
}

void CBlockStream::ResetDictionaries() {
    // Emptying keeps the objects, so pointers obtained from the getters stay valid. The receiving
    // side has to reset at the same point of the data, or it takes a resent count for an index.
    if (m_ReadDictionary) {
        m_ReadDictionary->Clear();
        m_WriteDictionary->Clear();
        return;
    }
    m_ReadDictionary = std::make_unique<ListItemDictionary>();
    m_WriteDictionary = std::make_unique<ListItemDictionary>();
}

// For a list of 6 items, the first use of item 4 writes the count 6, the index as a range over 0
// to 5 (3 bits) and, on a new byte, the name. Using item 4 again costs just the 3 bits.
void CBlockStream::WriteListItem(uint32_t index, VirtualArray& list) {
    EnsureDictionaries();
    ListItemTable* table = m_WriteDictionary->GetTable(list);
    if (table == nullptr) {
        uint32_t count = list.GetCount();
        WriteU32(count);
        table = &m_WriteDictionary->CreateTable(list, count);
        m_Changed = true;
    }
    uint32_t count = table->GetCount();
    if (count == 0)
        return;
    // The table was sized when the list was first sent; an item beyond it has no number.
    if (index >= count)
        index = 0;
    if (count > 1)
        WriteRange(static_cast<int32_t>(index), 0, static_cast<int32_t>(count - 1));
    if (!table->IsKnown(index)) {
        WriteString(list.GetName(index));
        table->MarkSent(index);
        m_Changed = true;
    }
}

uint32_t CBlockStream::ReadListItem(VirtualArray& list) {
    uint32_t index = 0;
    (void)ReadMappedListItem(list, index);
    // A failed mapping leaves 0 here, because ReadMappedListItem sets its result before anything
    // can go wrong.
    return index;
}

bool CBlockStream::TryReadListItem(VirtualArray& list, uint32_t& out) {
    if (!ReadMappedListItem(list, out))
        return false;
    const ListItemTable* table = m_ReadDictionary->GetTable(list);
    // An empty list maps successfully to 0, so the count is what separates that from a real item
    // 0.
    return table != nullptr && table->GetCount() > 0;
}

// Mirrors WriteListItem step by step: count on first use, index, then the name if the item is new.
// If the writer's item 4 carries a name found at 2 in the local list, this answers 2, and later
// uses of item 4 do so without a name.
bool CBlockStream::ReadMappedListItem(VirtualArray& list, uint32_t& out) {
    out = 0;
    EnsureDictionaries();
    ListItemTable* table = ReadListTable(list);
    if (table == nullptr)
        return false;
    uint32_t count = table->GetCount();
    if (count == 0)
        return true;
    uint32_t item = 0;
    if (count > 1)
        item = static_cast<uint32_t>(ReadRange(0, static_cast<int32_t>(count - 1)));
    if (!table->IsKnown(item) && !ResolveItemName(*table, item))
        return false;
    out = table->GetListIndex(item);
    return true;
}

ListItemTable* CBlockStream::ReadListTable(VirtualArray& list) {
    if (ListItemTable* table = m_ReadDictionary->GetTable(list))
        return table;
    uint32_t count = 0;
    // Data that ends before the count gives an empty table, which is kept: later items of this
    // list answer 0 and read nothing.
    if (!ReadU32(count)) {
        m_ReadPastEnd = true;
        count = 0;
    }
    // Refused before a table is made, so a damaged count cannot ask for a huge one; the limit also
    // keeps count - 1 within int32 for ReadRange.
    if (count > kMaxListCount) {
        ReportBadMessage(nullptr);
        return nullptr;
    }
    return &m_ReadDictionary->CreateTable(list, count);
}

bool CBlockStream::ResolveItemName(ListItemTable& table, uint32_t item) {
    const char* name = ReadString();
    if (table.Resolve(item, name))
        return true;
    // An unknown block type ends here, because without a reader the length of its block is
    // unknown. Other lists get a second lookup through FindOrFail.
    if (&table.GetList() == &m_MessageTypes) {
        ReportBadMessage(name);
        return false;
    }
    DString referrer("Networked Computer ");
    referrer += CurrentHandlerName();
    ReferrerNameScope scope(referrer);
    int found = table.GetList().FindOrFail(DString(name));
    if (found == VirtualArray::kNotFound)
        return false;
    // Stored in the table, so the search is not repeated for this item.
    table.SetLocalIndex(item, found);
    return true;
}

const char* CBlockStream::CurrentHandlerName() const {
    // Null before the first dispatch and after one whose type had no reader.
    return m_CurrentHandler ? m_CurrentHandler->GetName() : "(NULL)";
}

// A readable name means a type this program has no reader for; a null or unreadable one means
// damaged data. While a type is being mapped, m_CurrentHandler is still the reader of the block
// before, so the text names the reader that may have stopped at the wrong byte.
void CBlockStream::ReportBadMessage(const char* name) {
    static constexpr const char* kOpening =
        "Encountered fatal error while trying to process a message from a networked computer.  ";
    static constexpr const char* kLinkClosing =
        "\r\n\r\nThis error could also be caused by a disruption in the network link.";
    DString text(kOpening);
    if (IsPrintableName(name)) {
        text += "A message of type \"";
        text += name;
        text += "\" was received but no handler for such a message could be found.  ";
        text +=
            "This usually means you do not have the same version of the game as the other "
            "networked computer.  ";
        text += "But this could also mean there is an error in the \"";
        text += CurrentHandlerName();
        text += "\" message handler code.";
        text += kLinkClosing;
        CurrentReadPolicy().ReportFault("Missing network message handler", text);
        // ReportFault may return, depending on the policy, and the second report must not follow
        // the first.
        return;
    }
    text += "Received an improperly formatted message of type \"";
    text += CurrentHandlerName();
    text +=
        "\"  This usually means there is a bug in the code that generates and/or handles "
        "message of that type.";
    text += kLinkClosing;
    CurrentReadPolicy().ReportFault("Improperly formatted network message", text);
}

void CBlockStream::WriteMessageType(const CBlockReader& reader, uint32_t kind) {
    if (std::find(std::begin(kChangingKinds), std::end(kChangingKinds), kind) !=
        std::end(kChangingKinds))
        m_Changed = true;
    auto found = std::find(m_Handlers.begin(), m_Handlers.end(), &reader);
    if (found == m_Handlers.end())
        return;
    // Types start on a whole byte, matching the bits ReadAndDispatch drops before it reads one.
    m_WriteBitsFree = 0;
    WriteListItem(static_cast<uint32_t>(found - m_Handlers.begin()), m_MessageTypes);
}

bool CBlockStream::ReadAndDispatch() {
    // Drops what the previous reader left of its last byte. Whole bytes it left unread would be
    // taken for the next type, so each reader must consume exactly its own block.
    m_ReadBitsLeft = 0;
    uint32_t index = 0;
    if (!ReadMappedListItem(m_MessageTypes, index)) {
        m_CurrentHandler = nullptr;
        return false;
    }
    // The bound matters even after a successful mapping: an empty list answers index 0, and with
    // no readers installed that is already past the end.
    m_CurrentHandler = index < m_Handlers.size() ? m_Handlers[index] : nullptr;
    if (m_CurrentHandler == nullptr)
        return false;
    m_CurrentHandler->Handle(*this);
    // Says that a reader ran, not that its data was complete; HasReadPastEnd tells about that.
    return true;
}

// Belongs before the first block, since the table of types gets its size on first use: a reader
// added afterwards lies beyond it and its blocks would go out as item 0.
void CBlockStream::InstallBlockReaders(uint32_t kindMask) {
    BlockReaderRegistry& registry = GetBlockReaderRegistry();
    registry.Sort();
    for (uint32_t i = 0; i < registry.GetCount(); ++i) {
        CBlockReader& reader = registry.Get(i);
        // The flags must hold the whole mask: a mask of 6 takes a reader with flags 7 but not one
        // with 2, and a mask of 0 takes every reader.
        if ((reader.GetKindFlags() & kindMask) != kindMask)
            continue;
        m_Handlers.push_back(&reader);
        m_TypeBits = static_cast<uint32_t>(BitLength(GetReaderCount() - 1));
        // At this point the reader is in the list, but those after it in name order are not yet.
        reader.OnInstalled();
    }
}

void CBlockStream::SkipToEnd() {
    m_ReadPosition = GetSize();
    m_ReadBitsLeft = 0;
}
