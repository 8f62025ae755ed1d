/*
 * Records key events as state bits and typed codes, and lets later queries take them out again.
 * Each new event is offered to its hooks first: a hook that takes a typed code keeps it out of the
 * ring, while the bits of a key are updated whatever its hooks answer. A press then waits in its
 * pressed bit until a query or a clear removes it, so recording and consuming need not keep step.
 * The word matcher at the end is itself a typed-key hook that moves a cursor through each
 * registered word.
 */
#include "app/window_manager.h"

#include <cstring>

#include "app/message_pump.h"
#include "platform/keyboard.h"

namespace {

// Tested by the queries that consume presses. The down and modifier queries, GetKeyState and
// PopTypedKey ignore it.
bool g_InputDisabled = false;

// Sequences are words of plain letters; the letters match in either case.
std::uint32_t UpperCase(std::uint32_t code) {
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
}

constexpr std::uint32_t kModifierKeys[] = {platform::scan::kLeftShift, platform::scan::kRightShift,
                                           platform::scan::kLeftCtrl,  platform::scan::kRightCtrl,
                                           platform::scan::kLeftAlt,   platform::scan::kRightAlt};

}  // namespace

WindowManager& WindowManager::Get() {
    static WindowManager manager;
    return manager;
}

// Runs the hooks in the order they were added. The size is read again in each round, so a hook
// added during the pass is called in that same pass unless an earlier one takes the code.
bool WindowManager::CallHooks(const std::vector<HookEntry>& hooks, std::uint32_t code) {
    // By index: a hook may add another while it runs.
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].hook(hooks[i].context, code))
            return true;
    }
    return false;
}

void WindowManager::KeyDown(std::uint32_t scan) {
    if (scan >= kKeyCount)
        return;
    // An auto-repeat marks the key again but is no new press for the hooks. A key that a hook
    // took is still marked, so that its release finds it down.
    if (!(m_Keys[scan] & kDown))
        (void)CallHooks(m_KeyDownHooks, scan);
    // Set after the hooks have run, so a key-down hook still finds the down bit of its own key
    // clear on a new press.
    m_Keys[scan] |= kDown | kPressed;
}

void WindowManager::KeyUp(std::uint32_t scan) {
    if (scan >= kKeyCount)
        return;
    if (m_Keys[scan] & kDown)
        (void)CallHooks(m_KeyUpHooks, scan);
    // The pressed bit stays. A tap that begins and ends between two queries goes 0, 3, 2, and
    // ConsumeKeyPress still finds it.
    m_Keys[scan] &= ~kDown;
}

void WindowManager::QueueTypedKey(std::uint32_t code) {
    if (code == 0 || CallHooks(m_TypedKeyHooks, code))
        return;
    // The hooks saw the full code; the ring keeps its low eight bits.
    m_Ring[m_WriteIndex] = static_cast<std::uint8_t>(code);
    m_WriteIndex = (m_WriteIndex + 1) % kRingSize;
    // At most 9 of the 10 slots count as filled. With count 9, write 9 and read 0, a tenth code
    // goes into slot 9, write wraps to 0, read moves to 1 and the oldest code is dropped.
    if (m_RingCount + 1 >= kRingSize)
        m_ReadIndex = (m_ReadIndex + 1) % kRingSize;
    else
        ++m_RingCount;
}

bool WindowManager::IsKeyDown(std::uint32_t scan) const {
    return scan == 0 || (scan < kKeyCount && (m_Keys[scan] & kDown));
}

bool WindowManager::IsModifierDown() const {
    for (std::uint32_t key : kModifierKeys) {
        if (m_Keys[key] & kDown)
            return true;
    }
    return false;
}

bool WindowManager::IsCtrlDown() const {
    return IsKeyDown(platform::scan::kLeftCtrl) || IsKeyDown(platform::scan::kRightCtrl);
}

bool WindowManager::IsShiftDown() const {
    return IsKeyDown(platform::scan::kLeftShift) || IsKeyDown(platform::scan::kRightShift);
}

bool WindowManager::IsAltDown() const {
    return IsKeyDown(platform::scan::kLeftAlt) || IsKeyDown(platform::scan::kRightAlt);
}

std::uint32_t WindowManager::GetKeyState(std::uint32_t scan) const {
    return scan < kKeyCount ? m_Keys[scan] : 0;
}

// A held key answers true at every call, as its down bit is enough; a key already released answers
// true once, for the mark it left.
bool WindowManager::ConsumeKeyPress(std::uint32_t scan) {
    if (g_InputDisabled || scan >= kKeyCount || !(m_Keys[scan] & (kDown | kPressed)))
        return false;
    m_Keys[scan] &= ~kPressed;
    return true;
}

bool WindowManager::ConsumeKeyCombo(std::uint32_t scan, std::uint32_t modifier1,
                                    std::uint32_t modifier2, std::uint32_t modifier3) {
    // Needs the pressed bit, unlike ConsumeKeyPress, so holding the key does not repeat the combo
    // until KeyDown marks it again.
    if (g_InputDisabled || scan >= kKeyCount || !(m_Keys[scan] & kPressed))
        return false;
    for (std::uint32_t modifier : {modifier1, modifier2, modifier3}) {
        // Leaving here keeps the pressed mark, so another combo on the same key can still match.
        if (modifier != 0 && !IsKeyDown(modifier))
            return false;
    }
    m_Keys[scan] &= ~kPressed;
    return true;
}

void WindowManager::MarkKeyPressed(std::uint32_t scan) {
    if (scan < kKeyCount)
        m_Keys[scan] |= kPressed;
}

std::uint32_t WindowManager::PopPressedKey() {
    if (g_InputDisabled)
        return 0;
    for (std::uint32_t scan = 1; scan < kKeyCount; ++scan) {
        if (m_Keys[scan] & kPressed) {
            m_Keys[scan] &= ~kPressed;
            return scan;
        }
    }
    return 0;
}

std::uint32_t WindowManager::PopPressedKeyExcept(std::uint32_t except) {
    if (g_InputDisabled)
        return 0;
    for (std::uint32_t scan = 1; scan < kKeyCount; ++scan) {
        if (m_Keys[scan] & kPressed) {
            // The mark goes before the comparison, so the excepted key loses its press too when it
            // is reached. With 5, 9 and 12 pressed and 5 excepted, 5 and 9 are cleared, 9 is
            // returned and 12 stays marked.
            m_Keys[scan] &= ~kPressed;
            if (scan != except)
                return scan;
        }
    }
    return 0;
}

std::uint32_t WindowManager::PopActiveKey() {
    if (g_InputDisabled)
        return 0;
    for (std::uint32_t scan = 1; scan < kKeyCount; ++scan) {
        if (m_Keys[scan] & (kDown | kPressed)) {
            // The down bit remains, so a held key is returned by each call and hides all higher
            // indexes until it is released.
            m_Keys[scan] &= ~kPressed;
            return scan;
        }
    }
    return 0;
}

std::uint32_t WindowManager::PopTypedKey() {
    if (m_RingCount == 0)
        return 0;
    const std::uint32_t code = m_Ring[m_ReadIndex];
    m_ReadIndex = (m_ReadIndex + 1) % kRingSize;
    --m_RingCount;
    return code;
}

void WindowManager::PumpUnless(bool noPump) {
    if (!noPump)
        ProcessSystemEvents();
}

void WindowManager::ClearTypedKeys(bool noPump) {
    PumpUnless(noPump);
    m_RingCount = 0;
    // Moving read up to write, rather than zeroing both, keeps write equal to read plus count,
    // modulo the ring size.
    m_ReadIndex = m_WriteIndex;
}

void WindowManager::ClearPressed(bool noPump) {
    PumpUnless(noPump);
    for (std::uint32_t scan = 1; scan < kKeyCount; ++scan)
        m_Keys[scan] &= ~kPressed;
}

// Runs no key-up hooks. A key still held physically counts as released: its later KeyUp calls no
// hooks, and a repeat counts as a new press.
void WindowManager::ClearDown(bool noPump) {
    PumpUnless(noPump);
    for (std::uint32_t scan = 1; scan < kKeyCount; ++scan)
        m_Keys[scan] &= ~kDown;
}

void WindowManager::ResetKeys(bool noPump) {
    PumpUnless(noPump);
    // The events were taken in once above; pumping again between the steps could refill what an
    // earlier step had emptied.
    ClearTypedKeys(true);
    ClearPressed(true);
    ClearDown(true);
}

void WindowManager::AddTypedKeyHook(Hook hook, void* context) {
    m_TypedKeyHooks.push_back({hook, context});
}

void WindowManager::AddKeyDownHook(Hook hook, void* context) {
    m_KeyDownHooks.push_back({hook, context});
}

void WindowManager::AddKeyUpHook(Hook hook, void* context) {
    m_KeyUpHooks.push_back({hook, context});
}

// The returned value lets a caller put back the former state, so nested uses do not enable input
// too early.
bool WindowManager::SetInputDisabled(bool disabled) {
    const bool previous = g_InputDisabled;
    g_InputDisabled = disabled;
    return previous;
}

bool WindowManager::IsInputDisabled() {
    return g_InputDisabled;
}

KeySequenceList& KeySequenceList::Get() {
    static KeySequenceList list;
    return list;
}

void KeySequenceList::Add(const char* text, Callback callback) {
    // An empty word has no first character for the cursor, and OnTypedKey steps forward before it
    // looks for the end.
    if (!text || !*text)
        return;
    // Each start of the game adds its words again; a word already there would fire twice.
    for (const Sequence& sequence : m_Sequences)
        if (sequence.callback == callback && std::strcmp(sequence.text, text) == 0)
            return;
    // Cursors point into the texts and not into the vector, so half-typed words keep their
    // progress when the entries move.
    m_Sequences.insert(m_Sequences.begin(), Sequence{text, callback, text});
    if (!m_Hooked) {
        m_Hooked = true;
        WindowManager::Get().AddTypedKeyHook(&KeySequenceList::TypedKeyHook, this);
    }
}

bool KeySequenceList::TypedKeyHook(void* context, std::uint32_t code) {
    static_cast<KeySequenceList*>(context)->OnTypedKey(code);
    return false;  // typed keys still reach the ring
}

void KeySequenceList::OnTypedKey(std::uint32_t code) {
    // Cursors stand still while disabled, so a half-typed word goes on from the same place after
    // Enable.
    if (!m_Enabled)
        return;
    const std::uint32_t typed = UpperCase(code);
    std::vector<Callback> fired;
    for (Sequence& sequence : m_Sequences) {
        // The cast keeps characters above 127 from turning into huge values by sign extension.
        // With the word ABC, typing AABC does not fire: the second A resets the cursor, then B and
        // C fail against A.
        if (UpperCase(static_cast<unsigned char>(*sequence.cursor)) != typed) {
            // The mismatching character is not tried again as a first one.
            sequence.cursor = sequence.text;
            continue;
        }
        if (*++sequence.cursor == '\0') {
            sequence.cursor = sequence.text;
            fired.push_back(sequence.callback);
        }
    }
    // Afterwards, as a callback may add sequences.
    for (Callback callback : fired) {
        if (callback)
            callback();
    }
}
