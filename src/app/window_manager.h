#pragma once

// The keyboard state of the window toolkit, recorded by the pump and consumed by windows and
// controls at their own pace: one state word per key scan index (bit 0 down, bit 1 pressed since
// last consumed), a ring of the last typed characters and engine key codes, and hooks that see
// keys first. KeySequenceList fires callbacks when a registered word is typed. Both are
// process-wide, built on first use, main thread only.

#include <array>
#include <cstdint>
#include <vector>

class WindowManager {
public:
    static constexpr std::uint32_t kKeyCount = 512;
    static constexpr std::uint32_t kRingSize = 10;  // keeps the last kRingSize - 1 codes
    static constexpr std::uint32_t kDown = 1, kPressed = 2;

    // A hook answers true when it handled the code; later hooks then do not see it.
    using Hook = bool (*)(void* context, std::uint32_t code);

    static WindowManager& Get();

    void KeyDown(std::uint32_t scan);
    void KeyUp(std::uint32_t scan);
    void QueueTypedKey(std::uint32_t code);

    // Scan 0 always counts as down.
    bool IsKeyDown(std::uint32_t scan) const;
    // Either Shift, Ctrl or Alt.
    bool IsModifierDown() const;
    // Either key of the pair.
    bool IsCtrlDown() const;
    bool IsShiftDown() const;
    bool IsAltDown() const;
    bool ConsumeKeyPress(std::uint32_t scan);
    // Each non-zero modifier must be down.
    bool ConsumeKeyCombo(std::uint32_t scan, std::uint32_t modifier1, std::uint32_t modifier2,
                         std::uint32_t modifier3);
    void MarkKeyPressed(std::uint32_t scan);
    // The lowest scan index that was pressed (its mark cleared), or 0.
    std::uint32_t PopPressedKey();
    // Clears every pressed mark up to the first one of another key, which it answers.
    std::uint32_t PopPressedKeyExcept(std::uint32_t scan);
    // The lowest scan index that is down or was pressed (its mark cleared), or 0.
    std::uint32_t PopActiveKey();
    // The oldest typed code, or 0; works while input is disabled.
    std::uint32_t PopTypedKey();
    std::uint32_t GetTypedKeyCount() const { return m_RingCount; }
    std::uint32_t GetKeyState(std::uint32_t scan) const;

    // Unless noPump, the waiting events are taken in first, so that nothing recorded before the
    // reset survives it.
    void ClearTypedKeys(bool noPump);
    void ClearPressed(bool noPump);
    void ClearDown(bool noPump);
    void ResetKeys(bool noPump);

    // Hooks stay for the life of the process.
    void AddTypedKeyHook(Hook hook, void* context);
    void AddKeyDownHook(Hook hook, void* context);
    void AddKeyUpHook(Hook hook, void* context);

    // Consuming queries find nothing while it is set; recording goes on. Answers the previous.
    static bool SetInputDisabled(bool disabled);
    static bool IsInputDisabled();

private:
    struct HookEntry {
        Hook hook;
        void* context;
    };
    static bool CallHooks(const std::vector<HookEntry>& hooks, std::uint32_t code);
    static void PumpUnless(bool noPump);

    std::array<std::uint32_t, kKeyCount> m_Keys{};
    std::array<std::uint8_t, kRingSize> m_Ring{};
    std::uint32_t m_RingCount = 0;
    std::uint32_t m_WriteIndex = 0;
    std::uint32_t m_ReadIndex = 0;
    std::vector<HookEntry> m_TypedKeyHooks;
    std::vector<HookEntry> m_KeyDownHooks;
    std::vector<HookEntry> m_KeyUpHooks;
};

class KeySequenceList {
public:
    using Callback = void (*)();

    static KeySequenceList& Get();

    // The text must outlive the list. The first Add also starts listening to typed keys; adding
    // a word with the same callback again changes nothing.
    void Add(const char* text, Callback callback);
    void Enable() { m_Enabled = true; }
    void Disable() { m_Enabled = false; }
    bool IsEnabled() const { return m_Enabled; }
    void OnTypedKey(std::uint32_t code);

private:
    struct Sequence {
        const char* text;
        Callback callback;
        const char* cursor;
    };
    static bool TypedKeyHook(void* context, std::uint32_t code);

    std::vector<Sequence> m_Sequences;  // newest first
    bool m_Enabled = false;
    bool m_Hooked = false;
};
