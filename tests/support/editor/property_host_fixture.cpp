/*
 * Implements the property host the fields talk to, without a real property window. AddPropertyRow
 * builds a window for each field and keeps the pair in rows; control notifications then travel
 * from the row window to its field. Requests for browsers, dialogs and property windows are stored
 * in public members, which a test reads and whose commands it can run itself. Clear, also called
 * by the destructor, takes the rows apart in a fixed order.
 */
#include "support/editor/property_host_fixture.h"

#include "app/gui/static_text.h"
#include "app/gui/text_edit.h"
#include "app/window_manager.h"
#include "objects/clipboard/object_clipboard.h"
#include "objects/reflection/property.h"
#include "platform/backend.h"

namespace fixtures {

void PropertyRowWindow::OnChildCommand(CJWindow* child, int code) {
    // The field has the first say; only what it does not handle goes on to the base class.
    if (!m_Field->HandleEvent(child, code))
        CJWindow::OnChildCommand(child, code);
}

TestPropertyHost::~TestPropertyHost() {
    Clear();
}

PropertyEditField* TestPropertyHost::AddPropertyRow(std::unique_ptr<PropertyEditField> field,
                                                    const char* label) {
    Row row;
    row.label = label != nullptr ? label : "";
    row.window = new PropertyRowWindow(&m_Container, field.get());
    // Rows stack by count: with two rows present the third spans 80 to 120.
    const int top = static_cast<int>(rows.size()) * kRowHeight;
    row.window->SetRect(IRect{0, top, m_Container.GetWidth(), top + kRowHeight});
    m_Container.AddChild(row.window, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                         PlaceFlag::NoGrow);
    row.window->SetDefaultChildFlags(PlaceFlag::NoGrow);
    if (label != nullptr) {
        row.labelControl = new CJStaticText(row.window, label);
        row.window->AddChild(row.labelControl, Placement::TopLeft);
    }
    // The field learns its row and label before Create makes its controls. The label control is
    // null when no label was given.
    field->SetRow(row.window, row.labelControl);
    const bool enabled = field->GetDescriptor().GetVisibility() != Property::Visibility::kReadOnly;
    field->Create(enabled);
    // Taken before the move empties the pointer; the field itself stays where it is, even when
    // rows grows.
    PropertyEditField* added = field.get();
    row.field = std::move(field);
    rows.push_back(std::move(row));
    return added;
}

bool TestPropertyHost::FocusRowOf(const void* object, const Property& descriptor) {
    focusRequests.emplace_back(object, &descriptor);
    return true;
}

void TestPropertyHost::OpenPropertyWindow(CObject& object, CObject*) {
    opened.push_back(&object);
}

CJWindow* TestPropertyHost::OpenListBrowser(VirtualArray&, const DString& title, uint32_t selected,
                                            std::unique_ptr<CJCommand> onSelect, CJWindow& root) {
    browserTitle = title.CStr();
    browserSelected = selected;
    browserSelect = std::move(onSelect);
    // A plain window stands in for the browser. The pointer kept here does not own it, and the
    // next call overwrites it.
    browser = new CJWindow(&root, "browser");
    root.AddChild(browser);
    return browser;
}

bool TestPropertyHost::OpenNewAssetDialog(CNewAssetRequest& request, CJWindow&,
                                          std::unique_ptr<CJCommand> onDone) {
    // Only borrowed, so it is usable no longer than the caller's request lives. No dialog opens: a
    // test completes the request through assetDone.
    assetRequest = &request;
    assetDone = std::move(onDone);
    return true;
}

void TestPropertyHost::Clear() {
    // Dropped first, so that GetCurrentField cannot return a field being deleted. The rows
    // themselves stay until the second loop has used their window pointers.
    current = nullptr;
    for (Row& row : rows)
        row.field.reset();
    for (Row& row : rows)
        row.window->Destroy();
    rows.clear();
}

PropertyEditField* TestPropertyHost::FieldLabelled(const char* label) const {
    // With equal labels the first row wins. A row added with a null label is stored as "" and
    // found by that.
    for (const Row& row : rows) {
        if (row.label == label)
            return row.field.get();
    }
    return nullptr;
}

std::vector<std::string> TestPropertyHost::Labels() const {
    std::vector<std::string> labels;
    for (const Row& row : rows)
        labels.push_back(row.label);
    return labels;
}

void TestPropertyHost::SetCurrent(PropertyEditField* field) {
    // Stored before the fields are told, so one that asks GetCurrentField meanwhile gets the new
    // answer.
    current = field;
    for (Row& row : rows)
        row.field->OnCurrentFieldChanged(field);
}

void PropertyRowsTest::SetUp() {
    ScreenControlTest::SetUp();
    m_Container = new CJWindow(m_Screen.get(), "container");
    m_Container->SetRect(
        IRect{0, 0, static_cast<int>(m_Target.GetWidth()), static_cast<int>(m_Target.GetHeight())});
    m_Screen->AddChild(m_Container, Placement::None, nullptr, kDefaultGap, kDefaultGap,
                       PlaceFlag::NoGrow);
    m_Host = std::make_unique<TestPropertyHost>(*m_Container);
    GetClipboard().SetSystemClipboard(&platform::GetBackend().GetClipboard());
}

void PropertyRowsTest::TearDown() {
    GetClipboard().SetSystemClipboard(nullptr);
    // The fields go before the windows they point into.
    m_Host.reset();
    ScreenControlTest::TearDown();
}

void PropertyRowsTest::TypeInto(CJWindow& edit, const char* text) {
    Click(Centre(edit));
    WindowManager::Get().QueueTypedKey(EditKey::SelectAll);
    Step();
    // An empty text types nothing, which leaves the old text selected but in place.
    for (const char* c = text; *c; ++c) {
        WindowManager::Get().QueueTypedKey(static_cast<unsigned char>(*c));
        Step();
    }
}

}  // namespace fixtures
