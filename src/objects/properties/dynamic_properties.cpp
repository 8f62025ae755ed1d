/*
 * Keeps values that an object carries only when someone added them, beside the members its class
 * declares. Registration gives the descriptor to the global table first and then hands it to the
 * class, whose table only borrows it. Each object's store pairs such borrowed descriptors with
 * value blocks it owns, so the descriptors have to outlive the stores. The list descriptor
 * presents a whole store as one property and forwards copying, comparing and pointer work to it.
 * Reading, as text or binary, looks names up in the table of the owner's class and then lets the
 * descriptor found read its own value.
 */
#include "objects/properties/dynamic_properties.h"

#include <algorithm>
#include <array>
#include <memory>

#include "foundation/files/file_buf.h"
#include "foundation/memory/small_block_pool.h"
#include "objects/files/object_file_buf.h"
#include "objects/reflection/class_info.h"
#include "objects/reflection/object.h"
#include "objects/reflection/property_visitor.h"
#include "objects/streams/block_stream.h"

namespace {

// Longest name of a dynamic property that the binary form reads back.
constexpr size_t kLongestBinaryName = 256;

// Stops at the terminating zero at the latest. The text reader needs it because the lines of a
// block may be indented, so that "    }" is still seen as the closing brace.
const char* SkipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// Filter of the text form only; WriteBinary writes every entry. The value block takes the place of
// the object in these calls.
bool IsWrittenEntry(const Property& descriptor, const void* value, bool withIds) {
    // An entry without a name could not be read back, since the reader finds the descriptor by the
    // text before the equals sign.
    if (!descriptor.IsSaved() || descriptor.GetNameString().IsEmpty())
        return false;
    if (!(withIds ? descriptor.IsSavedWithIds() : descriptor.IsSavedWithoutIds()))
        return false;
    if (!descriptor.ShouldWrite(value))
        return false;
    // Files with IDs leave defaults out; the others keep every value the object carries.
    return !withIds || !descriptor.IsDefault(value);
}

}  // namespace

// The table.

DynamicPropertyTable::~DynamicPropertyTable() {
    // A class's table only borrows its descriptors, and a class and its subclasses share them, so
    // deleting them here would free them more than once.
    if (!m_OwnsDescriptors)
        return;
    for (const Entry& entry : m_Entries)
        delete entry.descriptor;
}

void DynamicPropertyTable::Add(Property& descriptor, uint32_t flags) {
    m_Entries.push_back({&descriptor, flags});
    // The owning table deletes each of its entries, so a descriptor must be in it only once. The
    // ownership test comes first, which keeps the global table from mirroring an entry into
    // itself.
    if (!m_OwnsDescriptors && !Global().Contains(descriptor))
        Global().m_Entries.push_back({&descriptor, flags});
}

// Meant for the owning table: release() gives up the only owning pointer, and just that table's
// destructor deletes the descriptor afterwards. The returned reference stays good when the list
// grows, because the list holds pointers.
Property& DynamicPropertyTable::Adopt(std::unique_ptr<Property> descriptor, uint32_t flags) {
    Property* adopted = descriptor.release();
    m_Entries.push_back({adopted, flags});
    return *adopted;
}

// Two passes, so that a proper name anywhere in the table wins over an alternative name. If entry
// 0 has the alternative name "Note" and entry 5 is named "note", a search for "NOTE" returns entry
// 5. Null when neither pass finds it.
Property* DynamicPropertyTable::FindByName(const char* name) const {
    for (const Entry& entry : m_Entries) {
        if (entry.descriptor->GetNameString().CompareNoCase(name) == 0)
            return entry.descriptor;
    }
    for (const Entry& entry : m_Entries) {
        const DString& alternative = entry.descriptor->GetAlternativeName();
        if (alternative.IsNotEmpty() && alternative.CompareNoCase(name) == 0)
            return entry.descriptor;
    }
    return nullptr;
}

// Compares addresses, not names: two descriptors of the same name count as different.
bool DynamicPropertyTable::Contains(const Property& descriptor) const {
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [&](const Entry& entry) { return entry.descriptor == &descriptor; });
}

// An index past the end gives null here, whereas GetProperty and GetFlags do not check theirs.
const char* DynamicPropertyTable::GetName(uint32_t index) const {
    return index < m_Entries.size() ? m_Entries[index].descriptor->GetName() : nullptr;
}

DString& DynamicPropertyTable::GetNameString(DString& out, uint32_t index) const {
    out = GetName(index);
    return out;
}

DynamicPropertyTable& DynamicPropertyTable::Global() {
    // The descriptors' strings live in the pool, which must outlive this table at exit.
    static SmallBlockPool& pool = GetSmallBlockPool();
    (void)pool;
    // Built on first use, so registration does not depend on the order in which source files are
    // initialised.
    static DynamicPropertyTable global(true);
    return global;
}

Property& RegisterDynamicProperty(std::unique_ptr<Property> descriptor, ClassInfo& cls,
                                  uint32_t flags, const char* helpText) {
    // Adoption comes before propagation: a class table's Add then finds the descriptor in the
    // global table and does not append it a second time.
    Property& adopted = DynamicPropertyTable::Global().Adopt(std::move(descriptor), flags);
    cls.PropagateDynamicProperty(adopted, flags);
    if (helpText != nullptr)
        adopted.SetHelpText(helpText);
    return adopted;
}

// Holds just a reference to the descriptor, which the global table owns. Destroying the registrar
// therefore detaches nothing.
CDynamicPropertyRegistrar::CDynamicPropertyRegistrar(std::unique_ptr<Property> descriptor,
                                                     ClassInfo& cls, uint32_t flags,
                                                     const char* helpText)
    : m_Descriptor(RegisterDynamicProperty(std::move(descriptor), cls, flags, helpText)) {}

// The store.

DynamicPropertyStore::~DynamicPropertyStore() {
    DestroyAll();
}

// Undoes InitValue and then AllocValue, in that order. Both steps go through the descriptor, which
// must still exist whenever a store is destroyed.
void DynamicPropertyStore::DestroyEntry(const Entry& entry) {
    entry.descriptor->DestroyValue(entry.value);
    entry.descriptor->FreeValue(entry.value);
}

void DynamicPropertyStore::DestroyAll() {
    for (const Entry& entry : m_Entries)
        DestroyEntry(entry);
    m_Entries.clear();
    // The front still holds pointers to the freed blocks until this call blanks it.
    RefreshFront();
}

// Slots beyond the end of the list become null entries. With two values, slots 0 and 1 are filled
// and 2 and 3 are cleared. Any new code that changes m_Entries has to call this, or Find will
// return stale values.
void DynamicPropertyStore::RefreshFront() {
    for (size_t i = 0; i < kFrontEntries; ++i)
        m_Front[i] = i < m_Entries.size() ? m_Entries[i] : Entry{};
}

// Searches by descriptor address, first in the front copies and then in the rest of the list. With
// six entries the first loop covers 0 to 3 and the second 4 and 5; with two entries the second
// loop does not run. Null means that the object carries no such value.
void* DynamicPropertyStore::Find(const Property& descriptor) const {
    // The list's length is read from the store itself, as the front is.
    const size_t count = m_Entries.size();
    for (size_t i = 0; i < count && i < kFrontEntries; ++i) {
        if (m_Front[i].descriptor == &descriptor)
            return m_Front[i].value;
    }
    for (size_t i = kFrontEntries; i < count; ++i) {
        if (m_Entries[i].descriptor == &descriptor)
            return m_Entries[i].value;
    }
    return nullptr;
}

// The returned block keeps its address while other values come and go, since the list moves only
// the pointers to it.
void* DynamicPropertyStore::GetOrCreate(const Property& descriptor) {
    if (void* existing = Find(descriptor))
        return existing;
    void* value = descriptor.AllocValue();
    // AllocValue supplies just the block; InitValue has to run before the entry is listed, because
    // every listed value is later destroyed through DestroyValue.
    descriptor.InitValue(value);
    m_Entries.push_back({&descriptor, value});
    RefreshFront();
    return value;
}

// Unlike GetOrCreate, it lets the caller tell a new value from one that was there before;
// ReadBinary uses this to refuse duplicates.
void* DynamicPropertyStore::AddNew(const Property& descriptor) {
    return Find(descriptor) != nullptr ? nullptr : GetOrCreate(descriptor);
}

// An existing value is left as it is: null comes back and no default is set.
void* DynamicPropertyStore::AddNewWithDefault(const Property& descriptor) {
    void* value = AddNew(descriptor);
    if (value != nullptr)
        descriptor.SetDefault(value);
    return value;
}

bool DynamicPropertyStore::Remove(const Property& descriptor) {
    void* value = Find(descriptor);
    return value != nullptr && RemoveValue(value);
}

// Finds the entry by the address of its block, so the pointer must be one that this store handed
// out; any other gives false.
bool DynamicPropertyStore::RemoveValue(void* value) {
    auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                              [&](const Entry& entry) { return entry.value == value; });
    if (found == m_Entries.end())
        return false;
    // Copied out because erase() moves the later entries down over this place.
    Entry removed = *found;
    m_Entries.erase(found);
    // Removing the first of five entries brings the fifth into the front, so all slots are copied
    // again. List and front are both up to date before the descriptor's code runs on the removed
    // value.
    RefreshFront();
    DestroyEntry(removed);
    return true;
}

// The source has to be a different store, since the values here are gone before its list is read.
// Both stores then refer to the same descriptors, but each has its own value blocks.
void DynamicPropertyStore::CopyFrom(const DynamicPropertyStore& source) {
    DestroyAll();
    for (const Entry& entry : source.m_Entries) {
        void* value = GetOrCreate(*entry.descriptor);
        entry.descriptor->CopyValue(value, entry.value, *entry.descriptor);
    }
}

// Order counts: the same two values added as A, B and as B, A compare unequal. The descriptors
// must be the very same objects, not just have equal names.
bool DynamicPropertyStore::IsEqual(const DynamicPropertyStore& other) const {
    if (m_Entries.size() != other.m_Entries.size())
        return false;
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry& mine = m_Entries[i];
        const Entry& theirs = other.m_Entries[i];
        if (mine.descriptor != theirs.descriptor ||
            !mine.descriptor->IsEqual(mine.value, theirs.value, *theirs.descriptor))
            return false;
    }
    return true;
}

// The descriptor calls made from this loop, and from the three below, must not add or remove
// values of this store, because that would invalidate the iteration.
void DynamicPropertyStore::AfterRead(PointerVisitor* fixUp) {
    for (const Entry& entry : m_Entries)
        entry.descriptor->AfterReadValue(entry.value, fixUp);
}

void DynamicPropertyStore::FixUpPointers() {
    for (const Entry& entry : m_Entries)
        entry.descriptor->FixUpPointers(entry.value);
}

void DynamicPropertyStore::Visit(ObjectVisitor& visitor) {
    for (const Entry& entry : m_Entries)
        entry.descriptor->Visit(entry.value, visitor);
}

void DynamicPropertyStore::RemapReferences(const CloneMap& map) {
    for (const Entry& entry : m_Entries)
        entry.descriptor->RemapReferences(entry.value, map);
}

// The descriptor of the store.

DynamicPropertyListProperty::DynamicPropertyListProperty(const char* path, uint32_t offset,
                                                         Visibility visibility)
    : Property(path, nullptr, offset, sizeof(Store), visibility) {}

// Copies the description of the member, not any object's store.
std::unique_ptr<Property> DynamicPropertyListProperty::Clone() const {
    return std::make_unique<DynamicPropertyListProperty>(*this);
}

// The descriptor passed in decides where the store lies, so when two objects are involved each
// needs its own descriptor.
DynamicPropertyListProperty::Store& DynamicPropertyListProperty::StoreIn(
    void* object, const Property& descriptor) {
    return *static_cast<Store*>(descriptor.ValueIn(object));
}

const DynamicPropertyListProperty::Store& DynamicPropertyListProperty::StoreIn(
    const void* object, const Property& descriptor) {
    return *static_cast<const Store*>(descriptor.ValueIn(object));
}

// Expects raw memory and makes a null pointer in it. The store itself is created only when a value
// is copied or read in, so an object without dynamic values pays for one pointer.
void DynamicPropertyListProperty::InitValue(void* object) const {
    std::construct_at(static_cast<Store*>(ValueIn(object)));
}

// Ends the pointer's life and with it the store and all its values. SetDefault also drops the
// store, but leaves a usable null pointer.
void DynamicPropertyListProperty::DestroyValue(void* object) const {
    std::destroy_at(static_cast<Store*>(ValueIn(object)));
}

void DynamicPropertyListProperty::SetDefault(void* object) const {
    StoreIn(object, *this).reset();
}

// A deep copy into a fresh store. A null source leaves null; a source store without entries gives
// an empty store, which IsEqual treats alike.
void DynamicPropertyListProperty::CopyValue(void* destination, const void* source,
                                            const Property& sourceDescriptor) const {
    Store& target = StoreIn(destination, *this);
    const Store& from = StoreIn(source, sourceDescriptor);
    target.reset();
    if (from != nullptr) {
        target = std::make_unique<DynamicPropertyStore>();
        target->CopyFrom(*from);
    }
}

bool DynamicPropertyListProperty::IsEqual(const void* objectA, const void* objectB,
                                          const Property& descriptorOfB) const {
    const Store& a = StoreIn(objectA, *this);
    const Store& b = StoreIn(objectB, descriptorOfB);
    // An empty store holds no more than none at all.
    bool aEmpty = a == nullptr || a->GetCount() == 0;
    bool bEmpty = b == nullptr || b->GetCount() == 0;
    // Null against an empty store gives true, and either of them against a store of two values
    // gives false. Past this point both pointers are known to be set.
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    return a->IsEqual(*b);
}

// Looks at the number of entries alone: a store whose values are all at their defaults is still
// written and is not default.
bool DynamicPropertyListProperty::ShouldWrite(const void* object) const {
    const Store& store = StoreIn(object, *this);
    return store != nullptr && store->GetCount() > 0;
}

bool DynamicPropertyListProperty::IsDefault(const void* object) const {
    return !ShouldWrite(object);
}

void DynamicPropertyListProperty::AfterReadValue(void* object, PointerVisitor* fixUp) const {
    if (Store& store = StoreIn(object, *this))
        store->AfterRead(fixUp);
}

void DynamicPropertyListProperty::FixUpPointers(void* object) const {
    if (Store& store = StoreIn(object, *this))
        store->FixUpPointers();
}

void DynamicPropertyListProperty::Visit(void* object, ObjectVisitor& visitor) const {
    if (Store& store = StoreIn(object, *this))
        store->Visit(visitor);
}

void DynamicPropertyListProperty::RemapReferences(void* object, const CloneMap& map) const {
    if (Store& store = StoreIn(object, *this))
        store->RemapReferences(map);
}

// Three values give "3"; none give an empty text, not "0", which is why WriteValue handles that
// case by itself.
void DynamicPropertyListProperty::GetValueText(const void* object, DString& out) const {
    const Store& store = StoreIn(object, *this);
    out.Empty();
    if (store != nullptr && store->GetCount() > 0)
        out.AppendInt(static_cast<int32_t>(store->GetCount()));
}

void DynamicPropertyListProperty::WriteValue(const void* object, CObjectFileBuf& stream) const {
    const Store& store = StoreIn(object, *this);
    if (store == nullptr || store->GetCount() == 0) {
        stream.WriteLine("0");
        return;
    }
    DString count;
    GetValueText(object, count);
    // The count includes entries that the loop below leaves out, so "3" may be followed by two
    // properties. The reader only tells zero from non-zero and goes on to the closing brace.
    stream.WriteLine(count);
    stream.WriteLine("{");
    stream.Indent();
    bool withIds = stream.UsesObjectIds();
    for (uint32_t i = 0; i < store->GetCount(); ++i) {
        const Property& descriptor = store->GetProperty(i);
        const void* value = store->GetValue(i);
        if (!IsWrittenEntry(descriptor, value, withIds))
            continue;
        descriptor.WriteName(value, stream);
        descriptor.WriteValue(value, stream);
    }
    stream.Unindent();
    stream.WriteLine("}");
}

// The old store is dropped in every case. Without a stream there is nothing to read the entries
// from, so any text then just clears the value.
void DynamicPropertyListProperty::SetValueFromText(void* object, const char* text,
                                                   CObjectFileBuf* stream) const {
    Store& store = StoreIn(object, *this);
    store.reset();
    DString count(text);
    if (count.ToInt() == 0 || stream == nullptr)
        return;
    store = std::make_unique<DynamicPropertyStore>();
    // The cast holds because this descriptor belongs to CObject itself, so the object passed in is
    // a whole CObject. Its class's table decides which names are known.
    CObject& owner = *static_cast<CObject*>(object);
    const DynamicPropertyTable& table = owner.GetClass()->GetDynamicProperties();
    DString line;
    if (!stream->ReadLine(line))  // the opening brace
        return;
    while (stream->ReadLine(line)) {
        const char* entry = SkipBlanks(line.CStr());
        if (entry[0] == '}')
            break;
        // The first equals sign divides the line, so "Comment=a=b" gives the name "Comment" and
        // the value "a=b". Lines without one are skipped.
        const char* equals = std::strchr(entry, '=');
        if (equals == nullptr)
            continue;
        DString name(entry, static_cast<int>(equals - entry));
        const char* valueText = equals + 1;
        // The stream is passed on so that a value spanning several lines can take them itself,
        // before this loop looks for its own brace. A repeated name sets the same value again, and
        // an unknown one is offered to the owner.
        if (Property* descriptor = table.FindByName(name.CStr()))
            descriptor->SetValueFromText(store->GetOrCreate(*descriptor), valueText, stream);
        else
            owner.ReadCustomProperties(name.CStr(), valueText, *stream);
    }
}

// Count first, then name and value for each entry. No entry may be filtered out here, because
// ReadBinary reads exactly as many pairs as the count says.
void DynamicPropertyListProperty::WriteBinary(const void* object, CFileBuf& file) const {
    const Store& store = StoreIn(object, *this);
    uint32_t count = store != nullptr ? store->GetCount() : 0;
    file.WriteU32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const Property& descriptor = store->GetProperty(i);
        file.WriteCountedString(descriptor.GetName());
        descriptor.WriteBinary(store->GetValue(i), file);
    }
}

bool DynamicPropertyListProperty::ReadBinary(void* object, CFileBuf& file) const {
    Store& store = StoreIn(object, *this);
    store.reset();
    uint32_t count = 0;
    file.ReadU32(count);
    if (count == 0)
        return true;
    store = std::make_unique<DynamicPropertyStore>();
    const DynamicPropertyTable& table =
        static_cast<CObject*>(object)->GetClass()->GetDynamicProperties();
    std::array<char, kLongestBinaryName> name;
    for (uint32_t i = 0; i < count; ++i) {
        if (!file.ReadCountedString(name))
            return false;
        Property* descriptor = table.FindByName(name.data());
        // The form stores no length for a value, so an unknown one cannot be stepped over and the
        // read has to fail.
        if (descriptor == nullptr)
            return false;
        void* value = store->AddNew(*descriptor);
        // AddNew returns null for a name that came before in the same list, which makes a
        // duplicate a failed read, while the text form accepts it. Values read before a failure
        // stay in the store.
        if (value == nullptr || !descriptor->ReadBinary(value, file))
            return false;
    }
    return true;
}

// Sends a single bit that tells whether a store exists; the values are not part of this form. An
// empty store sends 1, although ShouldWrite is false for it.
void DynamicPropertyListProperty::WriteToBlockStream(const void* object, CBlockStream& stream,
                                                     const void*) const {
    stream.WriteBit(StoreIn(object, *this) != nullptr);
}

// A set bit keeps an existing store and its values and creates an empty one only where there was
// none.
void DynamicPropertyListProperty::ReadFromBlockStream(void* object, CBlockStream& stream) const {
    bool hasStore = false;
    stream.ReadBit(hasStore);
    Store& store = StoreIn(object, *this);
    if (!hasStore)
        store.reset();
    else if (store == nullptr)
        store = std::make_unique<DynamicPropertyStore>();
}

// The elements start out as null pointers. FreeArray has to delete them as the same type, so that
// the stores they came to own are destroyed too.
void* DynamicPropertyListProperty::AllocArray(uint32_t count) const {
    return new Store[count];
}

void DynamicPropertyListProperty::FreeArray(void* block) const {
    delete[] static_cast<Store*>(block);
}

void DynamicPropertyListProperty::Accept(PropertyVisitor& visitor) const {
    visitor.VisitDynamicPropertyList(*this);
}
