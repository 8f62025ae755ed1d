#pragma once
// The rows of the property window. A PropertyEditField edits one value of one object through its
// descriptor: it builds its controls in the row window that the property window gives it, shows
// the value (Refresh), turns its controls' notifications into stores through the descriptor, and
// answers the window's clipboard requests. CreateEditField picks the field of a descriptor's
// type (through the descriptor visitor, so the object layer never sees a control) and hands it
// to the property window, which owns the fields and the controls.
//
// PropertyEditHost is what a field needs of the property window; the window implements it, and
// tests implement a small one of their own.

#include <cstdint>
#include <memory>

#include "app/gui/window.h"
#include "foundation/strings/dstring.h"

class CJCommand;
class CNewAssetRequest;
class CObject;
class Property;
class PropertyEditField;
class VirtualArray;

class PropertyEditHost {
public:
    virtual ~PropertyEditHost() = default;

    // Appends a row holding the field under the label (null: the row has no label control), in
    // the tab of the descriptor's group, gives the field its row window and label control
    // (SetRow) and lets it build its controls (Create). Answers the field, which the window owns.
    virtual PropertyEditField* AddPropertyRow(std::unique_ptr<PropertyEditField> field,
                                              const char* label) = 0;
    // A value was changed through a field; the window refreshes what depends on it, but no row
    // while a rebuild is pending (the values of old rows may be gone).
    virtual void NotifyValueChanged() = 0;
    // The rows of the shown object are built again, but only once the handler that asked has
    // returned, because the asking field and its controls go with the old rows.
    virtual void RequestRebuild() = 0;
    // The object is about to die: the window and its history let go of it.
    virtual void ForgetObject(CObject& object) = 0;
    // The field whose controls hold the focus, or null.
    virtual PropertyEditField* GetCurrentField() const = 0;
    // Gives the focus to the row of the value, at once or, while a rebuild is pending, once the
    // rows are built again; false when the window shows no such row.
    virtual bool FocusRowOf(const void* object, const Property& descriptor) = 0;

    // Opens a property window on the object; forObject is the object whose row asked, or null
    // when the row edits a value that is no object of its own (an element, a dynamic value).
    virtual void OpenPropertyWindow(CObject& object, CObject* forObject) = 0;
    // Opens the browser of a list on the root window, titled, with the index selected and a
    // "Select" button that runs the command; null when the list has no browser.
    virtual CJWindow* OpenListBrowser(VirtualArray& list, const DString& title, uint32_t selected,
                                      std::unique_ptr<CJCommand> onSelect, CJWindow& root) = 0;
    // The item selected in a browser that OpenListBrowser opened; -1 for none.
    virtual intptr_t GetBrowserSelection(CJWindow& browser) = 0;
    // Opens the dialog in which the user names a new asset, centred on the root window; the
    // command runs once the request is filled in. False when no dialog could be opened.
    virtual bool OpenNewAssetDialog(CNewAssetRequest& request, CJWindow& parent,
                                    std::unique_ptr<CJCommand> onDone) = 0;
};

class PropertyEditField {
public:
    PropertyEditField(PropertyEditHost& host, void* object, const Property& descriptor);
    virtual ~PropertyEditField();
    PropertyEditField(const PropertyEditField&) = delete;
    PropertyEditField& operator=(const PropertyEditField&) = delete;

    // Builds the controls in the row window; their input is enabled as the row asks.
    virtual void Create(bool enabled) = 0;
    // A notification (NotifyCode) from a control of the row; true when the control was one of
    // the field's own.
    virtual bool HandleEvent(CJWindow* control, int code) = 0;
    // The clipboard requests of the property window, on the value's text form. With testOnly
    // they only answer whether the action is possible.
    virtual bool Cut(bool testOnly);
    virtual bool Copy(bool testOnly);
    virtual bool Paste(bool testOnly);
    virtual bool Delete(bool testOnly);
    virtual bool AllowsClipboard() const { return false; }
    // Enables or disables input to the field's controls.
    virtual void SetEnabled(bool enabled) = 0;
    // Shows the current value.
    virtual void Refresh() = 0;
    // The property window's current field changed (null: none).
    virtual void OnCurrentFieldChanged(PropertyEditField* current) { (void)current; }
    // Whether the field edits the value of this descriptor in this object.
    virtual bool Edits(const void* object, const Property& descriptor) const;

    // Tells the property window that the value changed.
    void NotifyChanged();
    // The window the field builds its controls in.
    CJWindow* GetGroupWindow() const { return m_RowWindow; }
    // The row's label control, or null; boolean fields enable it with their box.
    CJWindow* GetLabelControl() const { return m_LabelControl; }
    // Given by the property window before Create.
    void SetRow(CJWindow* rowWindow, CJWindow* labelControl);

    PropertyEditHost& GetHost() const { return m_Host; }
    void* GetObject() const { return m_Object; }
    const Property& GetDescriptor() const { return m_Descriptor; }
    // When set, every change made through the field is reported with NotifyChanged; fields
    // that always report changes ignore it.
    bool NotifiesChanges() const { return m_NotifyChanges; }
    void SetNotifyChanges(bool notify) { m_NotifyChanges = notify; }

protected:
    // NotifyChanged when the field is asked to report changes.
    void NotifyIfAsked();
    // Attaches a control to the row in the mode; the first control of a row without a label
    // starts at the row's top left.
    static void AddToRow(CJWindow& row, CJWindow* control, Placement mode);

private:
    PropertyEditHost& m_Host;
    void* m_Object;
    const Property& m_Descriptor;
    CJWindow* m_RowWindow = nullptr;
    CJWindow* m_LabelControl = nullptr;
    bool m_NotifyChanges = false;
};

// Adds the rows that edit the value of the descriptor in the object: none for a type without a
// field (blobs), one for most, and one per element or held field for arrays, embedded objects,
// dynamic-property lists and inline objects. The label is the row's label.
void CreateEditField(PropertyEditHost& host, void* object, const Property& descriptor,
                     const char* label);
// The rows of every shown descriptor of the object, each labelled with the label, a space and
// the descriptor's name (the space only when both are given).
void AddRowsOfObject(PropertyEditHost& host, CObject& object, const char* label);
