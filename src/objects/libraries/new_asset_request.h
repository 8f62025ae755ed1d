#pragma once
// A request for a new library item: the library says where the item goes and of which classes
// it may be; the editor asks the user for the name, the class and possibly an object to copy,
// then hands the request back to the library (AddNewItem), which makes and saves the item. The
// caller that asked the library for the request owns it.

#include <memory>

#include "foundation/strings/dstring.h"

class CObject;
class ClassInfo;

class CNewAssetRequest {
public:
    virtual ~CNewAssetRequest();

    DString title;
    DString location;   // the library's folder
    DString subFolder;  // the folder below it that the item goes into; empty for none
    DString extension;  // with its dot, as in ".Object"
    DString typeName;   // shown to the user
    DString itemName;   // filled in by the editor; may end with the extension

    // An object to copy into the new item; null for an item of default values.
    void SetTemplate(std::unique_ptr<CObject> object);
    CObject* GetTemplate() const { return m_Template.get(); }
    // The class of the new item; null when the request does not say.
    virtual ClassInfo* GetChosenClass() const { return nullptr; }

private:
    std::unique_ptr<CObject> m_Template;
};

// A request whose item is an object of a class the user picks below a base class.
class CNewAssetOfClassRequest : public CNewAssetRequest {
public:
    CNewAssetOfClassRequest(ClassInfo* baseClass, ClassInfo* chosenClass)
        : m_BaseClass(baseClass), m_ChosenClass(chosenClass) {}

    ClassInfo* GetBaseClass() const { return m_BaseClass; }
    ClassInfo* GetChosenClass() const override { return m_ChosenClass; }
    // Kept only when it is a kind of the base class.
    void SetChosenClass(ClassInfo* cls);

private:
    ClassInfo* m_BaseClass;
    ClassInfo* m_ChosenClass;
};
