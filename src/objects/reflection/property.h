#pragma once
// A Property (descriptor) describes one stored value of a reflected class: where it lies in an
// object, its name and group for the editor, which file forms keep it, and how the value is
// defaulted, copied, compared, turned into text and back, written to binary form and block
// streams. One descriptor serves every object of its class and holds no value itself. The class
// record (ClassInfo) owns its descriptors; dynamic descriptors are owned by the global table.
//
// Every operation takes the "object" whose field it works on: the value lies at object + Offset.
// For a dynamic property and for an array element the object is the value block itself, and the
// descriptor's offset is 0.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"

class CBlockStream;
class CFileBuf;
class CObject;
class CObjectFileBuf;
class CJPropertyWindow;
class ClassInfo;
class CloneMap;
class ObjectVisitor;
class PointerVisitor;
class PropertyVisitor;

class Property {
public:
    // Who may see the value in the property window.
    enum class Visibility : uint32_t {
        kHidden = 0,
        kShown = 1,
        kShownToo = 2,
        kReadOnly = 3,
        kFeatureOnly = 4,  // shown when the application enables "Corvane Only Property"
    };

    // "Group/Name": the last "/" separates the group path from the short name.
    Property(const char* groupAndName, const char* units, uint32_t offset, uint32_t size,
             Visibility visibility);
    Property(const Property& other);
    Property& operator=(const Property&) = delete;
    virtual ~Property();

    // A new descriptor of the same type with the same fields. Each class record holds clones of
    // its parent's descriptors, so a subclass may change them without touching the parent's.
    [[nodiscard]] virtual std::unique_ptr<Property> Clone() const = 0;
    // One-line values (numbers, names, colours, references) as opposed to arrays, blobs and
    // embedded objects.
    virtual bool IsSimpleValue() const = 0;

    // Values in memory.
    virtual void CopyValue(void* destination, const void* source,
                           const Property& sourceDescriptor) const = 0;
    virtual bool IsEqual(const void* objectA, const void* objectB,
                         const Property& descriptorOfB) const;
    // Construct and destroy a value in raw memory (dynamic value blocks, array elements). Members
    // of a class are constructed by the class itself, so these do nothing for them.
    virtual void InitValue(void* object) const;
    virtual void DestroyValue(void* object) const;
    virtual void SetDefault(void* object) const = 0;
    // False for a type without this test, so that such a value is written to every file.
    virtual bool IsDefault(const void* object) const;
    virtual bool ShouldWrite(const void* object) const;
    virtual void AfterReadValue(void* object, PointerVisitor* fixUp) const;
    virtual void FixUpPointers(void* object) const;
    // Object holders let the visitor see the objects they hold.
    virtual void Visit(void* object, ObjectVisitor& visitor) const;
    // After a clone: pointers to objects of the original tree become pointers into the copy.
    virtual void RemapReferences(void* object, const CloneMap& map) const;

    // Text form. The stream may be null (the editor's paste); multi-line types need it.
    virtual void GetValueText(const void* object, DString& out) const = 0;
    virtual void SetValueFromText(void* object, const char* text, CObjectFileBuf* stream) const = 0;
    virtual void ReadValue(void* object, const char* name, const char* text, CObjectFileBuf& stream,
                           uint32_t lineStartPosition) const;
    // "Name=" on the current line; then the value and the line end (multi-line types write more).
    virtual void WriteName(const void* object, CObjectFileBuf& stream) const;
    virtual void WriteValue(const void* object, CObjectFileBuf& stream) const;
    virtual void WriteXml(const void* object, CObjectFileBuf& stream) const;
    virtual void WriteXmlValue(const void* object, CObjectFileBuf& stream) const;

    // Binary form: false from ReadBinary ends the read with failure.
    virtual void WriteBinary(const void* object, CFileBuf& file) const = 0;
    [[nodiscard]] virtual bool ReadBinary(void* object, CFileBuf& file) const = 0;

    // Block streams; reference is the object the receiver already holds, or null.
    virtual void WriteToBlockStream(const void* object, CBlockStream& stream,
                                    const void* reference) const;
    virtual void ReadFromBlockStream(void* object, CBlockStream& stream) const;

    // Bit-flag descriptors share a field; each answers its own mask.
    virtual uint32_t GetBitMask() const;
    // Whether the descriptor stands outside the class's own list (an array's item descriptor
    // does not).
    virtual bool IsOutsideClass(const ClassInfo& cls);
    // Arrays and object properties also answer to the names of their items.
    virtual bool AnswersToName(const char* name) const;

    // Value blocks of dynamic properties, and arrays of values. The base allocates Size bytes per
    // value; types with constructed values override all four.
    [[nodiscard]] virtual void* AllocValue() const;
    virtual void FreeValue(void* block) const;
    [[nodiscard]] virtual void* AllocArray(uint32_t count) const;
    virtual void FreeArray(void* block) const;
    // Moves ValueSize bytes, overlap-safe, so an array can shift its elements in place.
    virtual void CopyRawValue(void* destination, const void* source) const;

    // The property window: the editor builds its field for the descriptor's type through the
    // visitor; object holders pass the buttons request on to the held object.
    virtual void Accept(PropertyVisitor& visitor) const;
    virtual void AddEditorButtons(CJPropertyWindow& window, void* object) const;

    // Names and paths.
    const char* GetName() const { return m_Name.CStr(); }
    const DString& GetNameString() const { return m_Name; }
    const DString& GetGroupPath() const { return m_GroupPath; }
    void SetGroupPath(const char* groupPath) { m_GroupPath = groupPath; }
    const DString& GetMemberName() const { return m_MemberName; }
    void SetMemberName(const char* memberName) { m_MemberName = memberName; }
    const DString& GetAlternativeName() const { return m_AlternativeName; }
    void SetAlternativeName(const char* name) { m_AlternativeName = name; }
    const DString& GetHelpText() const { return m_HelpText; }
    void SetHelpText(const char* text) { m_HelpText = text; }
    void SetHelpText(const DString& text) { m_HelpText = text; }
    const DString& GetUnits() const { return m_Units; }
    void SetUnits(const char* units) { m_Units = units; }

    // Where the value lies.
    uint32_t GetOffset() const { return m_Offset; }
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetValueSize() const { return m_ValueSize; }
    void* ValueIn(void* object) const { return static_cast<char*>(object) + m_Offset; }
    const void* ValueIn(const void* object) const {
        return static_cast<const char*>(object) + m_Offset;
    }

    // The effective visibility: feature-only properties become shown or hidden as the
    // application decides (EditorHooks).
    Visibility GetVisibility() const;
    Visibility GetDeclaredVisibility() const { return m_Visibility; }
    void SetVisibility(Visibility visibility) { m_Visibility = visibility; }

    // Which forms keep the value.
    bool IsSaved() const { return m_Saved; }
    bool IsSavedBinary() const { return m_SavedBinary; }
    bool IsSavedWithIds() const { return m_SavedWithIds; }
    bool IsSavedWithoutIds() const { return m_SavedWithoutIds; }
    void SetSaved(bool text, bool binary) {
        m_Saved = text;
        m_SavedBinary = binary;
    }
    bool ConsidersWhenDefault() const { return m_ConsiderWhenDefault; }
    bool IsForceWrite() const { return m_ForceWrite; }
    void SetForceWrite(bool force) { m_ForceWrite = force; }
    uint32_t GetSaveFlags() const { return m_SaveFlags; }
    uint32_t GetOrder() const { return m_Order; }
    void SetSaveFlagsAndOrder(uint32_t flags, uint32_t order) {
        m_SaveFlags = flags;
        m_Order = order;
    }

    // Dynamic use: the value lives in the object's dynamic-property store.
    bool IsDynamic() const { return m_IsDynamic; }
    void MarkDynamic() { m_IsDynamic = true; }
    // A new value block in the object's store, or null when the object has one already.
    void* AddToObject(CObject& object) const;
    void* AddToObjectWithDefault(CObject& object) const;
    void RemoveFromObject(CObject& object) const;
    bool IsOnObject(const CObject& object) const;
    // Attaches this descriptor to the class and all its subclasses; the global table owns it.
    void RegisterDynamic(ClassInfo& cls, uint32_t flags);

private:
    DString m_Name;
    DString m_HelpText;
    DString m_GroupPath;
    DString m_MemberName;
    DString m_AlternativeName;
    DString m_Units;
    uint32_t m_Offset;
    uint32_t m_Size;
    uint32_t m_ValueSize;
    uint32_t m_SaveFlags = 0;
    uint32_t m_Order = 0;
    Visibility m_Visibility;
    bool m_ConsiderWhenDefault = true;
    bool m_ForceWrite = false;
    bool m_Saved = true;
    bool m_SavedBinary = true;
    bool m_SavedWithoutIds = true;
    bool m_SavedWithIds = true;
    bool m_IsDynamic = false;
};

// Sets a value from text through a descriptor; appends a value's text.
void SetPropertyText(void* object, const Property& descriptor, const char* text,
                     CObjectFileBuf* stream);
void AppendPropertyText(const void* object, const Property& descriptor, DString& out);
