#pragma once
// The level editor's selection: which props the designer has picked, in the order they were
// picked, each with the name of the layer that held it. The first entry leads: it opens the
// property window, rotating and scaling measure from it and spreading and pasting anchor on it.
// The selection is a reflected object so that a whole selection goes to the clipboard as text,
// its props written in full beside their layer names. The editor window owns the one live
// selection; its entries borrow their props from the layers, while a selection read back from
// the clipboard owns the copies it holds.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"

class CProp;
class CPlayfieldLayout;

class CSelectedProp : public CObject {
    PARVEL_CLASS(CSelectedProp, CObject);

public:
    CSelectedProp();
    // Borrows the prop: the entry never deletes it.
    CSelectedProp(CProp* prop, const DString& layerName);
    ~CSelectedProp() override;

    CProp* GetProp() const { return m_SelectedProp.get(); }
    const DString& GetLayerName() const { return m_LayerName; }

private:
    std::unique_ptr<CProp> m_SelectedProp;
    DString m_LayerName;
    bool m_Borrowed = false;
};

class CSelectedProps : public CObject {
    PARVEL_CLASS(CSelectedProps, CObject);

public:
    enum class SelectMode : std::uint32_t {
        kReplace = 0,  // the prop (and its group) alone
        kAdd = 1,      // the prop and its group as well
        kToggle = 2,   // a selected prop leaves, another comes in with its group
        kAddWithoutGroup = 3,
    };

    CSelectedProps();
    ~CSelectedProps() override;

    // Names of layers come from the layout, which may be null (no layer names then). Holding
    // either Alt key leaves the prop's group out as kAddWithoutGroup does.
    void Select(CProp* prop, SelectMode mode, const CPlayfieldLayout* layout);
    bool Contains(const CProp* prop) const;
    std::uint32_t GetCount() const { return m_SelectedProps.Count(); }
    const CSelectedProp* GetEntry(std::uint32_t index) const;
    // Null past the end and for an entry without a prop.
    CProp* GetProp(std::uint32_t index) const;
    CProp* GetFirstProp() const;
    // The first entry holding the prop goes; nothing when none holds it.
    void Remove(const CProp* prop);
    // Every entry whose prop the test accepts goes.
    template <typename Fn>
    void RemoveIf(Fn&& shouldGo);
    void RemoveAt(std::uint32_t index);
    void Clear();

private:
    void Add(CProp* prop, const CPlayfieldLayout* layout);

    PropertyArray<std::unique_ptr<CSelectedProp>> m_SelectedProps;
};

template <typename Fn>
void CSelectedProps::RemoveIf(Fn&& shouldGo) {
    for (std::uint32_t i = m_SelectedProps.Count(); i-- > 0;)
        if (shouldGo(m_SelectedProps[i]->GetProp()))
            RemoveAt(i);
}
