/*
 * Reads props and layouts from text, gives them a screen in memory, and records the order in which
 * the playfield calls them. Each logging prop adds entries such as "update A" to one list shared
 * by the whole process. PropTestScreen installs its hooks on construction and removes them on
 * destruction.
 */
#include "support/props/prop_fixtures.h"

#include "objects/files/object_file_access.h"
#include "objects/reflection/class_registration.h"
#include "props/playfield_layer.h"
#include "props/playfield_layout.h"
#include "props/playfield_stack.h"
#include "support/objects/memory_object_file.h"

namespace fixtures {

// No function here empties the list, so a test that compares it must clear it first.
std::vector<std::string>& PropLog() {
    static std::vector<std::string> log;
    return log;
}

PropTestScreen::PropTestScreen() {
    m_Screen.Create(800, 600, 32);
    auto hooks = std::make_unique<TestPlayfieldHooks>();
    hooks->screen = &m_Screen;
    // Taken before the move, because the playfield owns the hooks afterwards. The pointer is good
    // while these hooks stay installed.
    m_Hooks = hooks.get();
    [[maybe_unused]] auto previous = SetPlayfieldHooks(std::move(hooks));
}

PropTestScreen::~PropTestScreen() {
    // The hooks come back into a local and die at the end of this body, before the screen member
    // they point to. No earlier hooks are restored.
    [[maybe_unused]] auto ours = SetPlayfieldHooks(nullptr);
}

void RegisterPropsForTests() {
    RegisterPropProperties();
}

std::unique_ptr<CObject> ReadPropObjectText(std::string_view text) {
    MemoryObjectFile file(text, true);
    std::unique_ptr<CObject> object = CreateObjectFromStream(file.File());
    file.File().FinishReferences();
    return object;
}

std::unique_ptr<CPlayfieldLayout> ReadAsLayout(std::string_view text) {
    std::unique_ptr<CObject> object = ReadPropObjectText(text);
    if (object == nullptr || !object->IsKindOf(CPlayfieldLayout::SGetClassInfo()))
        return nullptr;
    // Ownership is released only after the class check; an object of another kind is freed and the
    // caller gets null.
    return std::unique_ptr<CPlayfieldLayout>(static_cast<CPlayfieldLayout*>(object.release()));
}

}  // namespace fixtures

namespace {

void Log(const char* pass, const CProp& prop) {
    fixtures::PropLog().push_back(std::string(pass) + " " + prop.GetName().CStr());
}

}  // namespace

PARVEL_REGISTER(CTestLogProp, 1.0f) {
    r.Bool<&Self::m_RecordedForGhost>("Recorded For Ghost").Default(false);
    r.Bool<&Self::m_AddsProp>("Adds Prop").Default(false);
}

void CTestLogProp::OnPlayfieldHidden() {
    Log("hidden", *this);
}

void CTestLogProp::HandleInput(const CMessage& /*message*/) {
    Log("input", *this);
}

void CTestLogProp::RunScript(float dt) {
    // The base class runs first, so this prop's entry follows whatever its script logs.
    CProp::RunScript(dt);
    Log("script", *this);
}

void CTestLogProp::Update(float dt) {
    CProp::Update(dt);
    Log("update", *this);
    if (!m_AddsProp)
        return;
    // Cleared before the search for a layer, so the prop tries once, even if it finds no layer.
    m_AddsProp = false;
    CPlayfieldLayout* layout = GetCurrentPlayfieldLayout();
    CPlayfieldLayer* layer = layout != nullptr ? layout->FindLayerOfProp(this) : nullptr;
    if (layer == nullptr)
        return;
    auto added = std::make_unique<CTestLogProp>();
    DString name = GetName();
    name += "+";
    added->SetName(name);
    // The layer receives "A+" while the update of "A" is still running, so the log shows whether
    // the newcomer is updated in the same pass.
    layer->AddProp(std::move(added));
}

void CTestLogProp::Draw() {
    CProp::Draw();
    Log("draw", *this);
}

PARVEL_REGISTER(CTestOtherProp, 1.0f) {}
