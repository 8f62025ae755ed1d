#pragma once
// The level editor's tool palette: a small dialog over the editor with the editor's menu bar, a
// title that tells layout editing from live editing, the chooser of the layout to edit, the
// status lines (the prop under the mouse, the size of the selection), the "Edit Polygon"
// switch, and the layers of the edited layout with buttons to add and remove them. The layer
// list is rebuilt whenever the layers change. The editor window owns the palette as its child;
// the palette owns its controls.

#include <cstdint>
#include <vector>

#include "app/gui/button.h"
#include "app/gui/dialog.h"
#include "app/gui/menu.h"

class CJComboBox;
class CJStaticText;

// The editor's horizontal menu bar is the toolkit's menu bar.
using CEditorMenuBar = CJMenuBar;

// A layer's visibility box, drawn with pictures: eye open or shut, marked while the layer is
// the one being edited.
class CLayerVisibilityCheckBox : public CJCheckBox {
public:
    explicit CLayerVisibilityCheckBox(CJWindow* parent);

    void Draw(COffsetClippedProxyFrame& frame) override;
    void SetEditingMark(bool marked) { m_EditingMark = marked; }
    bool HasEditingMark() const { return m_EditingMark; }
    // The sequence whose first frame shows the box as it stands.
    const char* GetPictureName() const;
    // Takes the size of its picture, so that the picture is not cut; none keeps the box's size.
    void FitToPicture();

private:
    bool m_EditingMark = false;
};

// One button and one visibility box per layer of the edited layout, in layer order.
class CLayerListWindow : public CJWindow {
public:
    static constexpr int kWidth = 140;
    // The buttons leave room on their left for the box and for the mark of the layer under the
    // mouse.
    static constexpr int kButtonWidth = 116;
    static constexpr int kButtonX = 24;

    explicit CLayerListWindow(CJWindow* parent);

    void Build();
    void OnChildCommand(CJWindow* child, int code) override;

    std::uint32_t GetRowCount() const { return static_cast<std::uint32_t>(m_Buttons.size()); }
    CJButton* GetButton(std::uint32_t row) const { return m_Buttons[row]; }
    CLayerVisibilityCheckBox* GetBox(std::uint32_t row) const { return m_Boxes[row]; }
    // Where, in the list, the mark beside a row's button goes; false for a row it lacks.
    bool GetMarkPlace(std::uint32_t row, int markWidth, int markHeight, IntPoint& out) const;
    // A layer's label: its name, or "Layer n" for an unnamed one.
    static DString LabelOf(std::uint32_t index);

private:
    void PickLayer(std::uint32_t row, bool additive);

    std::vector<CJButton*> m_Buttons;
    std::vector<CLayerVisibilityCheckBox*> m_Boxes;
};

class CEditorToolPalette : public CJDialog {
public:
    static constexpr const char* kSettingsSection = "CEditorToolPalette";

    explicit CEditorToolPalette(CJWindow* editor);

    // Makes the controls the first time, and the layer list every time.
    void Build();
    void Update(float seconds) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnKeyDown(std::uint32_t key) override;
    void OnChildCommand(CJWindow* child, int code) override;

    void AddLayer();
    void RemoveCurrentLayer();
    CEditorMenuBar* GetMenuBar() const { return m_MenuBar; }
    CLayerListWindow* GetLayerList() const { return m_LayerList; }
    CJComboBox* GetLayoutChooser() const { return m_LayoutChooser; }
    CJCheckBox* GetPolygonSwitch() const { return m_PolygonSwitch; }
    const char* GetPropLine() const;
    const char* GetSelectionLine() const;

private:
    void BuildMenuBar();
    void SwitchLayout();

    CJStaticText* m_Title = nullptr;
    CJComboBox* m_LayoutChooser = nullptr;
    CJStaticText* m_PropLine = nullptr;
    CJStaticText* m_SelectionLine = nullptr;
    CJStaticText* m_LayersLabel = nullptr;
    CLayerListWindow* m_LayerList = nullptr;
    CJButton* m_AddButton = nullptr;
    CJButton* m_RemoveButton = nullptr;
    CJCheckBox* m_PolygonSwitch = nullptr;
    CEditorMenuBar* m_MenuBar = nullptr;
};
