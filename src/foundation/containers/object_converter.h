#pragma once
// The process-wide list of object converters that the "Convert to..." choices of object fields
// offer. An entry links itself in front of the list when it is constructed and unlinks itself when
// it is destroyed. The program defines no converter, so the list stays empty and the fields offer
// no conversion.

class CObject;

class ObjectConverter {
public:
    ObjectConverter();
    virtual ~ObjectConverter();
    ObjectConverter(const ObjectConverter&) = delete;
    ObjectConverter& operator=(const ObjectConverter&) = delete;

    // The text of the entry's choice.
    virtual const char* GetChoiceText() const = 0;
    // A new object converted from `source`, or null when this converter does not apply.
    virtual CObject* Convert(const CObject& source) const = 0;

    ObjectConverter* GetNext() const { return m_Next; }

private:
    friend  // Links the entry in front of the list; an entry already listed stays where it is.
        void
        RegisterObjectConverter(ObjectConverter* entry);
    ObjectConverter* m_Next = nullptr;
};

ObjectConverter* GetObjectConverterListHead();
ObjectConverter** GetObjectConverterListHeadAddress();
// Links the entry in front of the list; an entry already listed stays where it is.
void RegisterObjectConverter(ObjectConverter* entry);
