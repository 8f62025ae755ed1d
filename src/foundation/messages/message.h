#pragma once
// Engine messages: small objects that announce an event to whoever cares (mouse and key input, a
// typed character, a request to play a sound, an item added to a list). Each carries a type id
// from a registry of type names, so that a new kind of message needs no central list. Senders
// build messages on the stack. Ids follow the order in which the types first asked for them, so
// they are never stored or sent anywhere.

#include <cstdint>
#include <string_view>

#include "foundation/math/points.h"
#include "foundation/strings/dstring.h"

class InputMessageRegistry {
public:
    // The id of a type name, registering the name when it is new. Names match exactly.
    static uint32_t GetTypeId(std::string_view name);
    // The name of a registered id; empty for an unknown one.
    static std::string_view GetTypeName(uint32_t id);
    static uint32_t GetTypeCount();
};

class CMessage {
public:
    explicit CMessage(uint32_t typeId) : m_TypeId(typeId) {}
    virtual ~CMessage() = default;

    uint32_t GetTypeId() const { return m_TypeId; }
    bool IsOfType(uint32_t typeId) const { return m_TypeId == typeId; }
    // What a handler that took the message wrote; 0 after construction.
    uint32_t GetHandled() const { return m_Handled; }
    void SetHandled(uint32_t handled) { m_Handled = handled; }

private:
    uint32_t m_TypeId;
    uint32_t m_Handled = 0;
};

// The bits of the mouse buttons.
enum MouseButtonBits : uint32_t {
    kMouseLeft = 1,
    kMouseRight = 2,
    kMouseMiddle = 4,
};

class CKeyMessage : public CMessage {
public:
    CKeyMessage(uint32_t typeId, uint32_t key) : CMessage(typeId), m_Key(key) {}
    uint32_t GetKey() const { return m_Key; }

private:
    uint32_t m_Key;
};

class CKeyDownMessage : public CKeyMessage {
public:
    static uint32_t TypeId();
    explicit CKeyDownMessage(uint32_t key) : CKeyMessage(TypeId(), key) {}
};

class CKeyUpMessage : public CKeyMessage {
public:
    static uint32_t TypeId();
    explicit CKeyUpMessage(uint32_t key) : CKeyMessage(TypeId(), key) {}
};

// The base of the mouse messages. The system mouse's messages carry kSystemMouseIndex (-1 read as
// a signed number); several-mice input gives each player mouse its own index from 0 on.
class CMouseMessage : public CMessage {
public:
    static constexpr uint32_t kSystemMouseIndex = 0xFFFFFFFFu;

    CMouseMessage(uint32_t typeId, uint32_t mouseIndex, IntPoint point)
        : CMessage(typeId), m_MouseIndex(mouseIndex), m_Point(point) {}
    uint32_t GetMouseIndex() const { return m_MouseIndex; }
    IntPoint GetPoint() const { return m_Point; }

private:
    uint32_t m_MouseIndex;
    IntPoint m_Point;
};

// buttons: the bits that went down since the last look.
class CMouseDownMessage : public CMouseMessage {
public:
    static uint32_t TypeId();
    CMouseDownMessage(uint32_t mouseIndex, uint32_t buttons, IntPoint point)
        : CMouseMessage(TypeId(), mouseIndex, point), m_Buttons(buttons) {}
    uint32_t GetButtons() const { return m_Buttons; }

private:
    uint32_t m_Buttons;
};

// buttons: the bits that went up since the last look.
class CMouseUpMessage : public CMouseMessage {
public:
    static uint32_t TypeId();
    CMouseUpMessage(uint32_t mouseIndex, uint32_t buttons, IntPoint point)
        : CMouseMessage(TypeId(), mouseIndex, point), m_Buttons(buttons) {}
    uint32_t GetButtons() const { return m_Buttons; }

private:
    uint32_t m_Buttons;
};

// point: the new position; motion: the new position minus the previous one.
class CMouseMovedMessage : public CMouseMessage {
public:
    static uint32_t TypeId();
    CMouseMovedMessage(uint32_t mouseIndex, IntPoint point, IntPoint motion)
        : CMouseMessage(TypeId(), mouseIndex, point), m_Motion(motion) {}
    IntPoint GetMotion() const { return m_Motion; }

private:
    IntPoint m_Motion;
};

// notches: the whole notches the wheel moved; the input state keeps the fraction.
class CMouseWheelMovedMessage : public CMouseMessage {
public:
    static uint32_t TypeId();
    CMouseWheelMovedMessage(uint32_t mouseIndex, int32_t notches, IntPoint point)
        : CMouseMessage(TypeId(), mouseIndex, point), m_Notches(notches) {}
    int32_t GetNotches() const { return m_Notches; }

private:
    int32_t m_Notches;
};

class CMouseDoubleClickedMessage : public CMouseMessage {
public:
    static uint32_t TypeId();
    CMouseDoubleClickedMessage(uint32_t mouseIndex, uint32_t buttons, IntPoint point, bool flag)
        : CMouseMessage(TypeId(), mouseIndex, point), m_Buttons(buttons), m_Flag(flag) {}
    uint32_t GetButtons() const { return m_Buttons; }
    bool GetFlag() const { return m_Flag; }

private:
    uint32_t m_Buttons;
    bool m_Flag;
};

class CCharacterTypedMessage : public CMessage {
public:
    static uint32_t TypeId();
    explicit CCharacterTypedMessage(uint32_t code) : CMessage(TypeId()), m_Code(code) {}
    uint32_t GetCode() const { return m_Code; }

private:
    uint32_t m_Code;
};

class CDoIdleProcessingMessage : public CMessage {
public:
    static uint32_t TypeId();
    CDoIdleProcessingMessage() : CMessage(TypeId()) {}
};

// A request to play an interface sound, by file name.
class CPlaySoundMessage : public CMessage {
public:
    static uint32_t TypeId();
    explicit CPlaySoundMessage(const DString& name) : CMessage(TypeId()), m_Name(name) {}
    explicit CPlaySoundMessage(const char* name) : CMessage(TypeId()), m_Name(name) {}
    const DString& GetName() const { return m_Name; }

private:
    DString m_Name;
};
