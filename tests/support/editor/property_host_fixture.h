#pragma once

// A stand-in for the property window: it stacks one row window per field in a container, each
// row holding a label and the field's controls and passing their notifications to the field,
// and it records what the fields ask of the window (changes, rebuilds, property windows,
// browsers, new-asset dialogs) so that tests can check them.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/gui/command.h"
#include "app/gui/window.h"
#include "editor/fields/property_edit_field.h"
#include "support/app/gui/control_fixture.h"

class CJStaticText;

namespace fixtures {

class PropertyRowWindow : public CJWindow {
public:
    PropertyRowWindow(CJWindow* parent, PropertyEditField* field)
        : CJWindow(parent, "row"), m_Field(field) {}
    void OnChildCommand(CJWindow* child, int code) override;

private:
    PropertyEditField* m_Field;
};

class TestPropertyHost : public PropertyEditHost {
public:
    static constexpr int kRowHeight = 40;

    struct Row {
        std::string label;
        std::unique_ptr<PropertyEditField> field;
        PropertyRowWindow* window = nullptr;
        CJStaticText* labelControl = nullptr;
    };

    // The rows go into the container, which must outlive the host.
    explicit TestPropertyHost(CJWindow& container) : m_Container(container) {}
    ~TestPropertyHost() override;

    PropertyEditField* AddPropertyRow(std::unique_ptr<PropertyEditField> field,
                                      const char* label) override;
    void NotifyValueChanged() override { ++changes; }
    void RequestRebuild() override { ++rebuilds; }
    void ForgetObject(CObject& object) override { forgotten.push_back(&object); }
    PropertyEditField* GetCurrentField() const override { return current; }
    bool FocusRowOf(const void* object, const Property& descriptor) override;
    void OpenPropertyWindow(CObject& object, CObject* forObject) override;
    CJWindow* OpenListBrowser(VirtualArray& list, const DString& title, uint32_t selected,
                              std::unique_ptr<CJCommand> onSelect, CJWindow& root) override;
    intptr_t GetBrowserSelection(CJWindow&) override { return browserSelection; }
    bool OpenNewAssetDialog(CNewAssetRequest& request, CJWindow& parent,
                            std::unique_ptr<CJCommand> onDone) override;

    // Removes every row, fields first.
    void Clear();
    // The field of the row with the label; null when there is none.
    PropertyEditField* FieldLabelled(const char* label) const;
    template <typename F>
    F& Field(const char* label) const {
        return dynamic_cast<F&>(*FieldLabelled(label));
    }
    std::vector<std::string> Labels() const;
    // Tells every field that the current field changed.
    void SetCurrent(PropertyEditField* field);

    std::vector<Row> rows;
    int changes = 0;
    int rebuilds = 0;
    PropertyEditField* current = nullptr;
    std::vector<CObject*> forgotten;
    std::vector<CObject*> opened;
    std::vector<std::pair<const void*, const Property*>> focusRequests;
    // The last browser opened.
    std::string browserTitle;
    uint32_t browserSelected = 0;
    CJWindow* browser = nullptr;
    std::unique_ptr<CJCommand> browserSelect;
    intptr_t browserSelection = -1;
    // The last new-asset dialog asked for.
    CNewAssetRequest* assetRequest = nullptr;
    std::unique_ptr<CJCommand> assetDone;

private:
    CJWindow& m_Container;
};

// Rows in a container that fills the screen of the control tests, with the object clipboard on
// the back end's clipboard.
class PropertyRowsTest : public ScreenControlTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Clicks into the edit, selects its text and types the text over it.
    void TypeInto(CJWindow& edit, const char* text);

    CJWindow* m_Container = nullptr;
    std::unique_ptr<TestPropertyHost> m_Host;
};

}  // namespace fixtures
