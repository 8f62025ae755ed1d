/*
 * Treats a raw block of owner memory as a growable array: every access adds stored offsets to an
 * object pointer and steps through the elements by the element descriptor's value size. Reading,
 * copying, defaulting and block streams all resize through SetCount, then hand each element to the
 * element descriptor. Text reading resizes through SetCountWhileReading where pending reference
 * fix-ups must follow the storage. With a list of item names the elements are fixed slots found by
 * name; without one they are taken in order. Element addresses hold only until the next resize,
 * because that may move the storage.
 */
#include "objects/properties/array_property.h"

#include <algorithm>
#include <cstring>

#include "foundation/files/file_buf.h"
#include "foundation/memory/small_block_pool.h"
#include "foundation/profiling/profile_zone.h"
#include "foundation/strings/narrow_text.h"
#include "foundation/system/fatal_error.h"
#include "objects/files/object_file_buf.h"
#include "objects/lists/virtual_array.h"
#include "objects/properties/embedded_object_property.h"
#include "objects/properties/property_reading.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

// Bytes of the count, both as a field of the owner and at the head of the binary form.
constexpr uint32_t kCountSize = 4;
// A capacity at most this large is never shrunk, and one is shrunk only once the count falls
// below a sixteenth of it, so that arrays that shrink and grow again do not reallocate each time.
constexpr uint32_t kSmallestShrunkCapacity = 20;
constexpr uint32_t kShrinkRatio = 16;
constexpr uint32_t kGrowthFactor = 2;

// The value that opens the block form, and the names of its count line.
constexpr const char* kArrayValue = "Array";
constexpr const char* kItemCountName = "Item Count";
constexpr const char* kArrayCountName = "Array Count";

ProfileZone& SetCountZone() {
    static ProfileZone zone("ArrayProperty_SetCount");
    return zone;
}

ProfileZone& ReallocZone() {
    static ProfileZone zone("ArrayProperty_SetCount_Realloc");
    return zone;
}

// Copying the bytes out reads the word without assuming that the address is aligned or was
// declared as a uint32_t.
uint32_t LoadWord(const void* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

}  // namespace

// The base class is given the count field as the property's value, so ValueIn leads to the count,
// and the other fields are reached through their own offsets. m_ElementSize is read from
// m_Element, not from the moved-from parameter, so m_Element must stay declared before it in the
// class.
ArrayProperty::ArrayProperty(const char* path, uint32_t countOffset, uint32_t capacityOffset,
                             uint32_t pointerOffset, uint32_t regionOffset, uint32_t regionSize,
                             const char* memberName, Storage storage,
                             std::unique_ptr<Property> element, Visibility visibility,
                             VirtualArray* itemNames)
    : Property(path, nullptr, countOffset, kCountSize, visibility),
      m_CapacityOffset(capacityOffset),
      m_PointerOffset(pointerOffset),
      m_RegionOffset(regionOffset),
      m_RegionSize(regionSize),
      m_Element(std::move(element)),
      m_ElementSize(m_Element->GetValueSize()),
      m_ItemNames(itemNames),
      m_Storage(storage),
      m_EditableCount(itemNames == nullptr) {
    if (memberName != nullptr)
        SetMemberName(memberName);
    CheckElementKind(GetName(), *m_Element);
}

// The region is the smallest span that covers both fields. With the pointer at 8 and the count at
// 16, and pointers of 8 bytes, it starts at 8 and ends at max(20, 16), which gives a size of 12.
ArrayProperty::ArrayProperty(const char* path, uint32_t countOffset, uint32_t pointerOffset,
                             std::unique_ptr<Property> element, Visibility visibility,
                             VirtualArray* itemNames)
    : ArrayProperty(path, countOffset, kNoCapacity, pointerOffset,
                    std::min(countOffset, pointerOffset),
                    std::max(countOffset + kCountSize, pointerOffset + uint32_t(sizeof(void*))) -
                        std::min(countOffset, pointerOffset),
                    nullptr, Storage::kHeap, std::move(element), visibility, itemNames) {}

// An array passes only the four bytes of its count to the base class as its size, so as an element
// it would be given a stride too small for its three fields.
void ArrayProperty::CheckElementKind(const char* arrayName, const Property& element) {
    const char* reason = nullptr;
    if (dynamic_cast<const ArrayProperty*>(&element) != nullptr)
        reason = "an array cannot be an element of an array";
    else if (element.GetBitMask() != 0)
        reason = "a bit flag has no storage of its own";
    else if (dynamic_cast<const EmbeddedObjectProperty*>(&element) != nullptr)
        reason = "an embedded object is constructed by its owner; hold such objects by pointer";
    if (reason == nullptr)
        return;
    DString text;
    text.Format("The array \"%s\" cannot hold elements \"%s\": %s", arrayName, element.GetName(),
                reason);
    ShowFatalErrorAndExit("Fatal Error", text.View());
}

// The owner steps through its PropertyArray by sizeof(T) and the descriptor by the element's value
// size. If the two differed, they would disagree on where every element after the first begins.
void ArrayProperty::CheckElementSize(const char* path, const Property& element, size_t size) {
    if (element.GetValueSize() == size)
        return;
    DString text;
    text.Format("The array \"%s\" holds elements of %zu bytes, but \"%s\" describes %u", path, size,
                element.GetName(), element.GetValueSize());
    ShowFatalErrorAndExit("Fatal Error", text.View());
}

// The element descriptor is cloned, so changing the copy's element options leaves the original
// alone. The item names and the separator are plain pointers shared by both, so they must outlive
// each descriptor.
ArrayProperty::ArrayProperty(const ArrayProperty& other)
    : Property(other),
      m_CapacityOffset(other.m_CapacityOffset),
      m_PointerOffset(other.m_PointerOffset),
      m_RegionOffset(other.m_RegionOffset),
      m_RegionSize(other.m_RegionSize),
      m_Element(other.m_Element->Clone()),
      m_ElementSize(other.m_ElementSize),
      m_ItemNames(other.m_ItemNames),
      m_Storage(other.m_Storage),
      m_WritesItemCount(other.m_WritesItemCount),
      m_WritesBlock(other.m_WritesBlock),
      m_Separator(other.m_Separator),
      m_EditableCount(other.m_EditableCount) {}

ArrayProperty::~ArrayProperty() = default;

std::unique_ptr<Property> ArrayProperty::Clone() const {
    return std::make_unique<ArrayProperty>(*this);
}

// This changes the descriptor only. An object gets its slots when SetDefault next runs on it, and
// until then its count stays as it was.
ArrayProperty& ArrayProperty::ItemNames(VirtualArray* names) {
    m_ItemNames = names;
    m_EditableCount = names == nullptr;
    return *this;
}

// The fields.

uint32_t* ArrayProperty::CountField(void* object) const {
    return static_cast<uint32_t*>(ValueIn(object));
}

uint32_t* ArrayProperty::CapacityField(void* object) const {
    if (m_CapacityOffset == kNoCapacity)
        return nullptr;
    return reinterpret_cast<uint32_t*>(static_cast<char*>(object) + m_CapacityOffset);
}

void** ArrayProperty::PointerField(void* object) const {
    return reinterpret_cast<void**>(static_cast<char*>(object) + m_PointerOffset);
}

uint32_t ArrayProperty::GetCount(const void* object) const {
    return LoadWord(ValueIn(object));
}

uint32_t ArrayProperty::GetCapacity(const void* object) const {
    if (m_CapacityOffset == kNoCapacity)
        return 0;
    return LoadWord(static_cast<const char*>(object) + m_CapacityOffset);
}

// The index is not checked, so it must be below the count. It is widened before the multiplication
// so that a large array's byte offset does not wrap at 32 bits.
void* ArrayProperty::GetElement(void* object, uint32_t index) const {
    return static_cast<char*>(*PointerField(object)) + size_t(index) * m_ElementSize;
}

const void* ArrayProperty::GetElement(const void* object, uint32_t index) const {
    return GetElement(const_cast<void*>(object), index);
}

// Resizing.

uint32_t ArrayProperty::NewCapacity(uint32_t capacity, uint32_t newCount, bool exact) const {
    // Some cases: capacity 4 and count 5 give 10; capacity 320 and count 19 give 19 + 1 = 20,
    // since 19 is below 320 / 16; capacity 320 and count 20 stay at 320. Capacity 100 and count 0
    // give 0, which releases the storage, while a capacity of 20 is kept even when the array
    // empties.
    if (m_CapacityOffset == kNoCapacity || exact)
        return newCount;
    uint32_t result = capacity;
    if (newCount < capacity / kShrinkRatio && capacity > kSmallestShrunkCapacity)
        result = newCount + newCount / kShrinkRatio;
    if (capacity < newCount)
        result = kGrowthFactor * newCount;
    return result;
}

// An empty array has a null pointer rather than a zero-sized block. Heap storage must come from
// the calloc family because FreeStorage and the destructor of PropertyArray both release it with
// std::free.
void* ArrayProperty::AllocStorage(uint32_t capacity) const {
    if (capacity == 0)
        return nullptr;
    size_t bytes = size_t(capacity) * m_ElementSize;
    return m_Storage == Storage::kPool ? SmallBlockAlloc(bytes)
                                       : std::calloc(capacity, m_ElementSize);
}

// The pool is told the block's size again, so the capacity passed here must be the one the block
// was allocated with. Only the bytes are released; the elements must have been destroyed or moved
// out before.
void ArrayProperty::FreeStorage(void* storage, uint32_t capacity) const {
    if (storage == nullptr)
        return;
    if (m_Storage == Storage::kPool)
        SmallBlockFree(storage, size_t(capacity) * m_ElementSize);
    else
        std::free(storage);
}

// InitValue has to come first: the slot may still hold the bits of an element that was removed or
// moved away, and SetDefault expects a value it can assign to.
void ArrayProperty::ConstructElement(void* element) const {
    m_Element->InitValue(element);
    m_Element->SetDefault(element);
}

void ArrayProperty::SetCount(void* object, uint32_t newCount, int32_t position, bool exact) const {
    ProfileZoneScope zone(SetCountZone());
    uint32_t oldCount = GetCount(object);
    // Without a capacity field the storage holds exactly the old count, so the new capacity always
    // differs from this one and every change of count reallocates.
    uint32_t capacity = m_CapacityOffset != kNoCapacity ? GetCapacity(object) : oldCount;
    // An unchanged count returns here even when exact is set, so spare capacity is not trimmed and
    // no element is reset. Callers that want fresh elements go through a count of 0 first.
    if (newCount == oldCount)
        return;
    bool removing = newCount < oldCount;
    uint32_t changed = removing ? oldCount - newCount : newCount - oldCount;
    uint32_t lastPosition = removing ? newCount : oldCount;
    // The position is limited so that the change stays within the array. Removing 2 of 5 elements
    // at position 4 starts at 3 instead, the last place where two elements remain.
    uint32_t at = position < 0 ? lastPosition : std::min(uint32_t(position), lastPosition);
    uint32_t newCapacity = NewCapacity(capacity, newCount, exact);
    char* elements = static_cast<char*>(*PointerField(object));
    auto element = [this](char* base, uint32_t index) {
        return base + size_t(index) * m_ElementSize;
    };
    // Inserting 2 into 5 at position 2 leaves a tail of 3: elements 2 to 4 move to 4 to 6, and 2
    // and 3 are constructed. Removing 2 of 5 at position 1 leaves a tail of 2: elements 3 and 4
    // move to 1 and 2.
    uint32_t tail = oldCount - at - (removing ? changed : 0);  // elements after the change

    if (newCapacity == capacity) {
        if (removing) {
            // The removed elements must be destroyed before the tail slides over them, or whatever
            // they own would leak.
            for (uint32_t i = at; i < at + changed; ++i)
                m_Element->DestroyValue(element(elements, i));
            std::memmove(element(elements, at), element(elements, at + changed),
                         size_t(tail) * m_ElementSize);
        } else {
            // The tail moves out first so that the new elements are constructed in slots whose
            // contents already live elsewhere. Source and destination can overlap, hence memmove.
            std::memmove(element(elements, at + changed), element(elements, at),
                         size_t(tail) * m_ElementSize);
            for (uint32_t i = at; i < at + changed; ++i)
                ConstructElement(element(elements, i));
        }
    } else {
        ProfileZoneScope reallocZone(ReallocZone());
        char* storage = static_cast<char*>(AllocStorage(newCapacity));
        // The size checks keep memcpy away from null pointers: the old storage is null when an
        // empty array grows, and the new one is null when the capacity drops to 0.
        if (at != 0)
            std::memcpy(storage, elements, size_t(at) * m_ElementSize);
        if (removing) {
            for (uint32_t i = at; i < at + changed; ++i)
                m_Element->DestroyValue(element(elements, i));
            if (tail != 0)
                std::memcpy(element(storage, at), element(elements, at + changed),
                            size_t(tail) * m_ElementSize);
        } else {
            if (tail != 0)
                std::memcpy(element(storage, at + changed), element(elements, at),
                            size_t(tail) * m_ElementSize);
            for (uint32_t i = at; i < at + changed; ++i)
                ConstructElement(element(storage, i));
        }
        // Elements that were copied across are not destroyed here, because their bytes, and
        // whatever they own, now belong to the new storage.
        FreeStorage(elements, capacity);
        *PointerField(object) = storage;
    }
    *CountField(object) = newCount;
    if (uint32_t* capacityField = CapacityField(object))
        *capacityField = newCapacity;
}

// The old count is also the index of the new element. The returned address is good only until the
// next resize.
void* ArrayProperty::Append(void* object) const {
    uint32_t count = GetCount(object);
    SetCount(object, count + 1);
    return GetElement(object, count);
}

// Later elements move down by one, so the order is kept. An index past the end does nothing.
void ArrayProperty::Remove(void* object, uint32_t index) const {
    uint32_t count = GetCount(object);
    if (index < count)
        SetCount(object, count - 1, int32_t(index));
}

// Values.

void ArrayProperty::CopyValue(void* destination, const void* source,
                              const Property& sourceDescriptor) const {
    // Copying an array onto itself must stop here, since the next steps would empty the source
    // before it was read.
    if (destination == source)
        return;
    // The cast is unchecked, so the source descriptor must be an ArrayProperty. Its fields may lie
    // at other offsets, which is why the source is read through it and not through this
    // descriptor.
    const auto& from = static_cast<const ArrayProperty&>(sourceDescriptor);
    uint32_t count = from.GetCount(source);
    // Going through 0 destroys the old elements, so every element is copied into a freshly
    // constructed default.
    SetCount(destination, 0);
    SetCount(destination, count);
    for (uint32_t i = 0; i < count; ++i)
        m_Element->CopyValue(GetElement(destination, i), from.GetElement(source, i),
                             from.GetItemDescriptor());
}

// Only the counts and the elements matter; two arrays with different capacities can be equal. As
// in CopyValue, the other descriptor must be an ArrayProperty.
bool ArrayProperty::IsEqual(const void* objectA, const void* objectB,
                            const Property& descriptorOfB) const {
    const auto& other = static_cast<const ArrayProperty&>(descriptorOfB);
    uint32_t count = GetCount(objectA);
    if (count != other.GetCount(objectB))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_Element->IsEqual(GetElement(objectA, i), other.GetElement(objectB, i),
                                other.GetItemDescriptor()))
            return false;
    }
    return true;
}

// The fields are overwritten without freeing anything, so this is for raw memory or for an array
// that has just been torn down.
void ArrayProperty::InitValue(void* object) const {
    *CountField(object) = 0;
    *PointerField(object) = nullptr;
    if (uint32_t* capacity = CapacityField(object))
        *capacity = 0;
}

// The count and capacity are needed to destroy the elements and free the block, so the fields are
// cleared last. The array is then empty and can be used or destroyed again.
void ArrayProperty::DestroyValue(void* object) const {
    uint32_t count = GetCount(object);
    for (uint32_t i = 0; i < count; ++i)
        m_Element->DestroyValue(GetElement(object, i));
    uint32_t capacity = m_CapacityOffset != kNoCapacity ? GetCapacity(object) : count;
    FreeStorage(*PointerField(object), capacity);
    InitValue(object);
}

void ArrayProperty::SetDefault(void* object) const {
    // Emptying first matters for named slots: with the count already right, the second call would
    // return early and leave the old values in place.
    SetCount(object, 0);
    if (m_ItemNames != nullptr)
        SetCount(object, m_ItemNames->GetCount());
}

// An array with named slots has a count above 0 even when each slot holds its default, so it is
// not default by this test. Default slots are left out one by one in WriteElementText.
bool ArrayProperty::IsDefault(const void* object) const {
    return GetCount(object) == 0;
}

bool ArrayProperty::ShouldWrite(const void* object) const {
    return GetCount(object) != 0 || ConsidersWhenDefault();
}

// The count is read again on each pass here and in the next three methods, so the loop follows an
// array whose count changes during a call.
void ArrayProperty::AfterReadValue(void* object, PointerVisitor* fixUp) const {
    for (uint32_t i = 0; i < GetCount(object); ++i)
        m_Element->AfterReadValue(GetElement(object, i), fixUp);
}

void ArrayProperty::FixUpPointers(void* object) const {
    for (uint32_t i = 0; i < GetCount(object); ++i)
        m_Element->FixUpPointers(GetElement(object, i));
}

void ArrayProperty::Visit(void* object, ObjectVisitor& visitor) const {
    for (uint32_t i = 0; i < GetCount(object); ++i)
        m_Element->Visit(GetElement(object, i), visitor);
}

void ArrayProperty::RemapReferences(void* object, const CloneMap& map) const {
    for (uint32_t i = 0; i < GetCount(object); ++i)
        m_Element->RemapReferences(GetElement(object, i), map);
}

// Text form.

void ArrayProperty::GetValueText(const void* object, DString& out) const {
    out.Empty();
    out.AppendUInt(GetCount(object));
}

void ArrayProperty::SetCountFromText(void* object, const char* text) const {
    // The number is brought into range rather than refused: -3 becomes 0, and 2000000 becomes
    // 1048576.
    int32_t count = ParseIntPrefix(text);
    SetCount(object, uint32_t(std::clamp<int32_t>(count, 0, int32_t(kMaxCount))));
}

// Without a stream the text is a plain count. With one it is the value part of a line: "Array"
// opens a block, and anything else is read as a single appended element.
void ArrayProperty::SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const {
    if (stream == nullptr)
        SetCountFromText(object, text);
    else
        ReadValue(object, nullptr, text, *stream, stream->Tell());
}

int ArrayProperty::FindItemName(const char* name) const {
    return m_ItemNames != nullptr ? m_ItemNames->Find(name, VirtualArray::kNoHint)
                                  : VirtualArray::kNotFound;
}

bool ArrayProperty::IsElementName(const char* name) const {
    return IsOwnName(*m_Element, name);
}

void ArrayProperty::ReadValue(void* object, const char* name, const char* text,
                              CObjectFileBuf& stream, uint32_t lineStartPosition) const {
    // For an array "Colors" of elements "Color", the line "Colors=Array" opens a block, while
    // "Color=..." is itself one element and goes to the element descriptor with its name and text
    // unchanged.
    bool elementLine = name != nullptr && !IsOwnName(*this, name);
    if (elementLine || CompareNoCaseText(text, kArrayValue) != 0) {
        // One element on a line of the owner.
        if (GetCount(object) >= kMaxCount)
            return;
        void* element = Append(object);
        m_Element->ReadValue(element, name, text, stream, lineStartPosition);
        return;
    }
    ReadBlock(object, stream);
}

void ArrayProperty::SetCountWhileReading(void* object, uint32_t newCount,
                                         CObjectFileBuf& stream) const {
    ObjectIdTable& table = stream.GetIdTable();
    const uint32_t oldCount = GetCount(object);
    char* oldStorage = static_cast<char*>(*PointerField(object));
    // Fix-ups of the removed elements are dropped before the resize, while their addresses still
    // belong to this storage.
    if (newCount < oldCount)
        table.DropFixUpsIn(oldStorage + size_t(newCount) * m_ElementSize,
                           (oldCount - newCount) * m_ElementSize);
    SetCount(object, newCount);
    void* newStorage = *PointerField(object);
    // The count changes only at the end, so the surviving elements keep their indices and their
    // fix-ups move by one common distance. The old address may already be freed and serves only to
    // identify the range.
    if (newStorage != oldStorage && oldStorage != nullptr)
        table.RelocateFixUps(oldStorage, std::min(oldCount, newCount) * m_ElementSize, newStorage);
}

void ArrayProperty::ReadBlock(void* object, CObjectFileBuf& stream) const {
    // Listed elements replace the old ones, so the array starts empty. Named slots stay, and a
    // slot that the block does not mention keeps its present value.
    if (m_ItemNames == nullptr)
        SetCountWhileReading(object, 0, stream);
    DString line;
    const char* text = nullptr;
    uint32_t start = stream.Tell();
    if (!stream.ReadObjectLine(line, text))
        return;
    if (text[0] != '{') {
        // No block follows after all: the line belongs to the owner.
        stream.Seek(start);
        return;
    }
    // Counts braces opened inside the block that no element has consumed, so that their closing
    // brace does not end the array.
    uint32_t depth = 0;
    uint32_t elementLines = 0;
    // Blank lines are skipped, so that only the closing brace ends the block.
    while (stream.ReadObjectLine(line, text)) {
        if (text[0] == '{') {
            ++depth;
            continue;
        }
        if (text[0] == '}') {
            if (depth == 0)
                return;
            --depth;
            continue;
        }
        const char* equals = std::strchr(text, '=');
        if (equals == nullptr)
            continue;
        DString name(text, int(equals - text));
        const char* value = equals + 1;
        if (name.CompareNoCase(kItemCountName) == 0 || name.CompareNoCase(kArrayCountName) == 0) {
            // A count beyond any content is refused rather than allocated.
            int32_t count = ParseIntPrefix(value);
            // The elements are made at once, at their defaults, and the element lines then fill
            // them. With "Item Count=3" and two element lines, the third element keeps its
            // default.
            if (count >= 0 && uint32_t(count) <= kMaxCount)
                SetCountWhileReading(object, uint32_t(count), stream);
            continue;
        }
        if (m_ItemNames != nullptr) {
            int slot = FindItemName(name.CStr());
            // A count line can leave fewer elements than there are names, so the slot is checked
            // against the real count. Lines with unknown names are ignored.
            if (slot != VirtualArray::kNotFound && uint32_t(slot) < GetCount(object))
                m_Element->SetValueFromText(GetElement(object, uint32_t(slot)), value, &stream);
            continue;
        }
        if (!IsElementName(name.CStr()) || elementLines >= kMaxCount)
            continue;
        // Element lines fill the elements in order; one past the count grows the array to it.
        uint32_t index = elementLines++;
        // Without a count line the array grows by one for each element line, which is how a single
        // element, written without a count, comes back.
        if (GetCount(object) < index + 1)
            SetCountWhileReading(object, index + 1, stream);
        m_Element->SetValueFromText(GetElement(object, index), value, &stream);
    }
}

// Without a block there is no line for the array itself; its elements appear as lines of the
// owner, and ReadValue appends them one at a time.
void ArrayProperty::WriteName(const void* object, CObjectFileBuf& stream) const {
    if (m_WritesBlock)
        Property::WriteName(object, stream);
}

void ArrayProperty::WriteElementText(const void* object, uint32_t index,
                                     CObjectFileBuf& stream) const {
    const void* element = GetElement(object, index);
    if (m_Separator != nullptr)
        stream.WriteLine(m_Separator);
    if (m_ItemNames != nullptr) {
        if (stream.UsesObjectIds() && m_Element->IsDefault(element))
            return;
        DString name;
        m_ItemNames->GetNameString(name, index);
        stream.WriteText(name);
        stream.WriteText("=");
    } else {
        m_Element->WriteName(element, stream);
    }
    m_Element->WriteValue(element, stream);
}

// Three elements in block form give "Array", "{", "Item Count=3", the three elements and "}".
// Named slots get no count line, since the reader finds them by name.
void ArrayProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    constexpr uint32_t kSmallestCountedArray = 2;  // one element needs no count line
    uint32_t count = GetCount(object);
    if (m_WritesBlock) {
        stream.WriteLine(kArrayValue);
        stream.WriteLine("{");
        stream.Indent();
    }
    if (m_ItemNames == nullptr && m_WritesItemCount && count >= kSmallestCountedArray) {
        DString line;
        line.Format("%s=%u", kItemCountName, count);
        stream.WriteLine(line);
    }
    for (uint32_t i = 0; i < count; ++i)
        WriteElementText(object, i, stream);
    if (m_WritesBlock) {
        stream.Unindent();
        stream.WriteLine("}");
    }
}

void ArrayProperty::WriteXml(const void* object, CObjectFileBuf& stream) const {
    for (uint32_t i = 0; i < GetCount(object); ++i)
        m_Element->WriteXml(GetElement(object, i), stream);
}

// Binary form.

void ArrayProperty::WriteBinary(const void* object, CFileBuf& file) const {
    // The layout is the count, then the elements in order, each preceded by its slot name when
    // there are names. ReadBinary must follow the same order.
    uint32_t count = GetCount(object);
    file.WriteU32(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (m_ItemNames != nullptr) {
            DString name;
            m_ItemNames->GetNameString(name, i);
            file.WriteCountedString(name.CStr());
        }
        m_Element->WriteBinary(GetElement(object, i), file);
    }
}

bool ArrayProperty::ReadBinary(void* object, CFileBuf& file) const {
    // The array is emptied before anything is read, so a refused count leaves it empty. A failure
    // further on leaves the elements read so far, with the others at their defaults.
    SetCount(object, 0, -1, true);
    uint32_t count = 0;
    uint32_t start = file.Tell();
    file.ReadU32(count);
    // Every element takes at least one byte, so a count beyond the rest of the file is damage.
    uint32_t left = file.GetSize() - file.Tell();
    // A position that has not advanced by four bytes means that the count was cut short. A count
    // of 500 with 100 bytes left is refused before anything is allocated.
    if (file.Tell() != start + kCountSize || count > left || count > kMaxCount)
        return false;
    if (m_ItemNames == nullptr) {
        SetCount(object, count, -1, true);
        for (uint32_t i = 0; i < count; ++i) {
            if (!m_Element->ReadBinary(GetElement(object, i), file))
                return false;
        }
        return true;
    }
    // The list decides the number of slots, and the count in the file only says how many named
    // entries follow. Slots can therefore be reordered or added in the list; those without an
    // entry keep their defaults.
    SetCount(object, m_ItemNames->GetCount(), -1, true);
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<char[]> name;
        if (!file.ReadCountedStringAlloc(name))
            return false;
        int slot = FindItemName(name.get());
        // An unknown name ends the read, because no size is stored beside the entry by which its
        // value could be skipped.
        if (slot == VirtualArray::kNotFound || uint32_t(slot) >= GetCount(object) ||
            !m_Element->ReadBinary(GetElement(object, uint32_t(slot)), file))
            return false;
    }
    return true;
}

// Block streams.

void ArrayProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                       const void* reference) const {
    // With 2 elements in the reference and 3 here, the stream gets a 0 bit, the count 3, an
    // unchanged bit for each of elements 0 and 1, each followed by its value if it changed, and
    // then element 2 with no bit before it.
    uint32_t count = GetCount(object);
    uint32_t referenceCount = reference != nullptr ? GetCount(reference) : 0;
    bool sameCount = reference != nullptr && referenceCount == count;
    stream.WriteBit(sameCount);
    if (!sameCount)
        stream.WriteU32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const void* element = GetElement(object, i);
        const void* referenceElement = i < referenceCount ? GetElement(reference, i) : nullptr;
        if (referenceElement != nullptr) {
            bool unchanged = m_Element->IsEqual(element, referenceElement, *m_Element);
            stream.WriteBit(unchanged);
            if (unchanged)
                continue;
        }
        m_Element->WriteToBlockStream(element, stream, referenceElement);
    }
}

void ArrayProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    // The old count tells which elements have an unchanged bit, so the array must hold as many
    // elements as the writer's reference did, or none if there was no reference. Otherwise bits
    // and values are read out of step.
    uint32_t oldCount = GetCount(object);
    bool sameCount = false;
    stream.ReadBit(sameCount);
    if (!sameCount) {
        uint32_t count = 0;
        // A missing or excessive count stops here with the array as it was.
        if (!stream.ReadU32(count) || count > kMaxCount)
            return;
        SetCount(object, count);
    }
    for (uint32_t i = 0; i < GetCount(object); ++i) {
        if (i < oldCount) {
            bool unchanged = false;
            stream.ReadBit(unchanged);
            if (unchanged)
                continue;
        }
        m_Element->ReadFromBlockStream(GetElement(object, i), stream);
    }
}

// Names and class records.

bool ArrayProperty::AnswersToName(const char* name) const {
    if (m_ItemNames != nullptr && FindItemName(name) != VirtualArray::kNotFound)
        return true;
    // An element descriptor without a name must not match, or it would claim an empty name.
    if (m_Element->GetNameString().IsNotEmpty() &&
        m_Element->GetNameString().CompareNoCase(name) == 0)
        return true;
    // Without a block the element lines stand directly in the owner, so the array also answers to
    // whatever its element answers to.
    return !m_WritesBlock && m_Element->AnswersToName(name);
}

bool ArrayProperty::IsOutsideClass(const ClassInfo& cls) {
    // The element takes on the array's save flags and order before it is asked, and it keeps them
    // afterwards.
    m_Element->SetSaveFlagsAndOrder(GetSaveFlags(), GetOrder());
    return m_Element->IsOutsideClass(cls);
}

// The block is laid out like an owner, so the stored offsets work on it unchanged: a region of 16
// bytes at offset 64 takes 80 bytes. Zeroed memory is already an empty array, with a null pointer
// and a count of 0.
void* ArrayProperty::AllocValue() const {
    return std::calloc(1, m_RegionOffset + m_RegionSize);
}

// Only the block is released. The element storage hangs from a pointer inside it, so DestroyValue
// must run first.
void ArrayProperty::FreeValue(void* block) const {
    std::free(block);
}

void* ArrayProperty::AllocArray(uint32_t) const {
    DString text;
    text.Format("The array \"%s\" cannot be an element of an array", GetName());
    ShowFatalErrorAndExit("Fatal Error", text.View());
}

void ArrayProperty::FreeArray(void* block) const {
    std::free(block);
}

void ArrayProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitArray(*this);
}
