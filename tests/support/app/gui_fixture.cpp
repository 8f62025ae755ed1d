/*
 * Runs a screen window on top of the shell fixture and lets tests read from one log which window
 * got which event. Injected events wait until Step, which pumps them, updates the screen window by
 * a sixtieth of a second and then tells the input state that the buttons were seen. The windows
 * that AddLogged makes share the fixture's m_Log, so entries of different windows stand in order
 * of arrival.
 */
#include "support/app/gui_fixture.h"

#include "app/input_state.h"
#include "app/message_pump.h"
#include "app/window_manager.h"

namespace fixtures {

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kFontPointSize = 15.0f;
constexpr std::uint32_t kEngineBitDepth = 24;

}  // namespace

void LoggingWindow::Log(const char* what) {
    // A window titled "A" that is pressed adds "A down"; with a null log nothing is written.
    if (m_Log)
        m_Log->push_back(std::string(GetTitleText()) + " " + what);
}

bool LoggingWindow::OnMouseDown(int button, IntPoint point) {
    // The base class goes first, so a press it takes leaves no "down" here. OnMouseUp and
    // OnMouseWheel log before they pass the event on, whatever the base answers.
    if (CJWindow::OnMouseDown(button, point))
        return true;
    Log("down");
    return takesPresses;
}

bool LoggingWindow::OnMouseUp(int button, IntPoint point) {
    Log("up");
    return CJWindow::OnMouseUp(button, point);
}

bool LoggingWindow::OnMouseDrag(IntPoint, IntPoint, std::uint32_t, CSequence*&) {
    return dragsOnPress;
}

bool LoggingWindow::OnMouseWheel(int steps, IntPoint point) {
    Log("wheel");
    return CJWindow::OnMouseWheel(steps, point);
}

bool LoggingWindow::OnKeyDown(std::uint32_t key) {
    if (CJWindow::OnKeyDown(key))
        return true;
    Log("key");
    return takesKeys;
}

bool LoggingWindow::Activate() {
    Log("activate");
    return true;
}

void GuiTest::SetUp() {
    ShellTest::SetUp();
    // As the engine's start-up sets it; the toolkit draws for that depth.
    SetDefaultBitDepth(kEngineBitDepth);
    m_Target.Create(kScreenWidth, kScreenHeight, 32);
    m_Font = std::make_unique<CFont>();
    m_Font->SetPointSize(kFontPointSize);
    SetDefaultGuiFont(m_Font.get());
    m_Screen = std::make_unique<CScreenWindow>(&m_Target, m_Font.get());
    Step();
    m_Log.clear();
}

void GuiTest::TearDown() {
    // The screen window was built on m_Target and m_Font, so it goes while both, and the shell
    // under them, still exist.
    m_Screen.reset();
    SetDefaultGuiFont(nullptr);
    ShellTest::TearDown();
}

void GuiTest::Step() {
    ProcessSystemEvents();
    m_Screen->Update(kStep);
    CInputState::Get().OnButtonsSeen();
}

void GuiTest::ClickAt(int x, int y) {
    m_Events->MoveMouse(x, y);
    m_Events->PressButton(platform::kMouseLeft);
    // The press gets an update of its own, so the button is down for one whole step before the
    // release arrives.
    Step();
    m_Events->ReleaseButton(platform::kMouseLeft);
    Step();
}

void GuiTest::TypeKey(std::uint32_t scan) {
    m_Events->TapKey(static_cast<platform::ScanCode>(scan));
    Step();
}

LoggingWindow* GuiTest::AddLogged(CJWindow* parent, const char* title, IRect rect) {
    auto* window = new LoggingWindow(parent, title, &m_Log);
    window->SetRect(rect);
    parent->AddChild(window, Placement::None, nullptr, kDefaultGap, kDefaultGap, PlaceFlag::NoGrow);
    return window;
}

std::vector<std::string> GuiTest::ChildTitles(const CJWindow& parent) {
    std::vector<std::string> titles;
    for (CJWindow* child = parent.GetFirstChild(); child; child = child->GetNextSibling())
        titles.emplace_back(child->GetTitleText());
    return titles;
}

}  // namespace fixtures
