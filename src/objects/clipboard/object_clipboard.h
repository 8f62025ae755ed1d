#pragma once
// The editing tools copy and paste whole objects (a prop, a statement, a referenced object)
// through the system clipboard, and plain text along the same path. An object travels as its
// text object form under the private format "CObject"; text travels as ordinary clipboard text
// and, when an object is wanted, comes back wrapped in a CStringWrappedInAnObject. The shell
// hands the platform's clipboard to the one object clipboard at start-up; without it nothing is
// copied and nothing pasted.

#include <memory>

#include "foundation/strings/dstring.h"
#include "objects/reflection/object.h"

namespace platform {
class Clipboard;
}

// Plain text in the form of an object.
class CStringWrappedInAnObject : public CObject {
    PARVEL_CLASS(CStringWrappedInAnObject, CObject);

public:
    CStringWrappedInAnObject() = default;
    explicit CStringWrappedInAnObject(const DString& text) : m_String(text) {}

    void GetString(DString& out) const { out = m_String; }
    const DString& GetString() const { return m_String; }

private:
    DString m_String;
};

class CObjectClipboard {
public:
    static constexpr const char* kObjectFormat = "CObject";
    // The file that reports name while the clipboard's object is read.
    static constexpr const char* kReferrerName = "Your Clipboard!!!!!!";

    // Null: no clipboard. It must outlive its use.
    void SetSystemClipboard(platform::Clipboard* clipboard) { m_System = clipboard; }
    platform::Clipboard* GetSystemClipboard() const { return m_System; }

    // A wrapped text goes as plain text, any other object as its text form under "CObject".
    // False when there is no clipboard or it refused the data.
    bool Copy(const CObject& object);
    // A new object read from the clipboard; with wrapText, plain text comes back wrapped. Null
    // when the clipboard holds neither, or its object does not read.
    [[nodiscard]] std::unique_ptr<CObject> Paste(bool wrapText);
    // The class of the object held under "CObject", or null.
    ClassInfo* GetObjectClass();
    bool ContainsKindOf(const ClassInfo* cls);

private:
    platform::Clipboard* m_System = nullptr;
};

CObjectClipboard& GetClipboard();
