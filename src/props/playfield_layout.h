#pragma once
// A playfield layout is one screen of the game: a named, ordered list of layers (first = bottom),
// each holding props. Layouts are stored one per object file in the layout library, which owns
// them; the playfield stack shows a clone of a library layout (the editor shows the library's
// own). The layout forwards each per-frame pass to its layers in order and answers the searches
// by which props and scripts find each other.

#include <cstdint>
#include <memory>

#include "foundation/math/points.h"
#include "foundation/strings/dstring.h"
#include "objects/libraries/object_library.h"
#include "objects/properties/array_property.h"
#include "objects/reflection/object.h"

class CMessage;
class CPlayfieldLayer;
class CProp;

class CPlayfieldLayout : public CObject {
    PARVEL_CLASS(CPlayfieldLayout, CObject);

public:
    // How SelectLayer treats the layers already selected.
    enum class SelectMode : uint32_t {
        kOnly = 0,  // the layer alone
        kAdd = 1,   // the layer as well
    };

    CPlayfieldLayout();
    ~CPlayfieldLayout() override;

    // References between props (groups, paths, targets) survive saving and loading.
    bool UsesObjectIds() const override { return true; }

    const DString& GetName() const { return m_Name; }
    void SetName(const DString& name) { m_Name = name; }
    const DString& GetDescription() const { return m_Description; }
    void SetDescription(const DString& text) { m_Description = text; }
    int32_t GetLastSelectedLayer() const { return m_LastSelectedLayer; }

    // Per-frame passes, called by the playfield stack.
    virtual void HandleInput(const CMessage& message);
    // Every layer's scripts, then every layer's updates, then every layer's cached frames.
    virtual void Update(float dt);
    virtual void UpdateParticles(float dt);
    // Every layer, then the editor drawing of the selected layers when it is shown.
    virtual void Draw();
    virtual void DrawOverlay();
    virtual void Activate();
    virtual void OnShown();
    virtual void OnHidden();

    // Layers.
    uint32_t GetLayerCount() const { return m_Layers.Count(); }
    // Null when out of range.
    CPlayfieldLayer* GetLayer(uint32_t index) const;
    // Ignoring case.
    CPlayfieldLayer* FindLayer(const char* name) const;
    CPlayfieldLayer* FindLayerContaining(const char* text) const;
    CPlayfieldLayer* FindLayerOfProp(const CProp* prop) const;
    // Appends the prop to the first layer of exactly that name (activating it); without one the
    // prop is deleted and the answer is null.
    CProp* AddPropToLayer(std::unique_ptr<CProp> prop, const char* layerName);
    // -1 or past the end appends; an index holding a layer inserts after it; an empty entry
    // takes the layer.
    void InsertLayer(std::unique_ptr<CPlayfieldLayer> layer, int32_t index);
    // Out of range does nothing.
    void DeleteLayer(uint32_t index);
    void SelectLayer(int32_t index, SelectMode mode);

    // Searches over all layers in order, props in list order; null when nothing matches.
    CProp* FindPropByName(const char* name) const;
    CProp* FindPropByClass(const ClassInfo* cls) const;
    // Smallest squared distance of the current position; the first of equals wins.
    CProp* FindNearestProp(const FloatPoint& point, const ClassInfo* cls) const;

private:
    // The editor drawing of Draw is shown now.
    bool ShowsEditorDrawing() const;
    template <typename Fn>
    void ForEachLayer(Fn&& fn);
    template <typename Fn>
    CProp* FindProp(Fn&& matches) const;

    PropertyArray<std::unique_ptr<CPlayfieldLayer>> m_Layers;
    int32_t m_LastSelectedLayer = 0;
    DString m_Name;
    DString m_Description;
};

// The layouts of the game, one per file, read with object IDs.
class CPlayfieldLayoutLibrary : public ObjectLibraryOf<CPlayfieldLayout> {
public:
    static constexpr const char* kTypeName = "PlayfieldLayout";
    static constexpr const char* kListName = "Playfield Layouts";
    static constexpr const char* kFolder = "Resources/Levels";

    CPlayfieldLayoutLibrary() : ObjectLibraryOf<CPlayfieldLayout>(kTypeName) {}

    bool GetReadMode() const override { return true; }
    // Null for an index at or past the count (never item 0 in its place).
    CPlayfieldLayout* GetByIndex(uint32_t index);
    // The index of the entry holding the layout; -1 when absent.
    int32_t IndexOf(const CPlayfieldLayout* layout);
    // The layout's "Name", else the file-name part of the entry's name; "{BAD INDEX}" and false
    // past the end.
    bool GetDisplayName(uint32_t index, DString& out);
};

CPlayfieldLayoutLibrary& GetPlayfieldLayoutLibrary();
// Enters the library in the list registry with its folder; the game's content set-up calls it.
void RegisterPlayfieldLayoutLibrary();
// Null when the library does not know the name.
CPlayfieldLayout* GetPlayfieldLayoutByName(const char* name);
