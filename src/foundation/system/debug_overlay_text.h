#pragma once
// Loading progress printed straight onto the game window while content loads, when no frame is
// being drawn. The overlay lays the lines out (indent, wrapping, starting again at the top when
// the area is full); the shell supplies the surface that measures and draws the text in its
// 12-pixel "Arial" face. One instance, made on first use.

#include <cstdint>
#include <memory>
#include <string_view>

struct OverlayTextSize {
    int width = 0;
    int height = 0;
};

// The face the surface draws the overlay in.
inline constexpr const char* kDebugOverlayFontFace = "Arial";
inline constexpr int kDebugOverlayFontHeight = 12;  // pixels

// Drawing on the game window for the overlay; installed by the shell once the window exists.
class DebugOverlaySurface {
public:
    virtual ~DebugOverlaySurface() = default;
    virtual OverlayTextSize Measure(std::string_view text) = 0;
    virtual void FillBlack(int x, int y, int width, int height) = 0;
    virtual void DrawText(int x, int y, std::string_view text) = 0;
    // Shows what was drawn at once.
    virtual void Flush() = 0;
};

class DebugOverlayText {
public:
    static constexpr int kIndentStep = 10;  // pixels
    static constexpr int kMargin = 1;       // pixels left free at the top and the left

    // Sets the area and enables the overlay.
    void SetArea(int width, int height);
    void Enable() { m_Enabled = true; }
    void Disable() { m_Enabled = false; }
    bool IsEnabled() const { return m_Enabled; }

    // The option "Enable Loading Messages", which the option registry keeps.
    void SetLoadingMessagesOption(bool on) { m_OptionOn = on; }
    // Answers the previous surface; null removes it, and the overlay prints nothing.
    std::unique_ptr<DebugOverlaySurface> SetSurface(std::unique_ptr<DebugOverlaySurface> surface);

    void Indent();
    void Unindent();

    // Prints the text gap pixels after the cursor (a negative gap moves back over the previous
    // text) and answers its width, or 0 when the overlay does not print. endLine moves the
    // cursor to the start of the next line afterwards.
    int Print(std::string_view text, bool endLine, int gap);

    int GetCursorX() const { return m_CursorX; }
    int GetCursorY() const { return m_CursorY; }
    int GetIndent() const { return m_Indent; }

private:
    void StartAgainAtTop();

    bool m_Enabled = false;
    bool m_OptionOn = false;
    int m_AreaWidth = 0;
    int m_AreaHeight = 0;
    int m_CursorY = kMargin;
    int m_CursorX = kMargin;
    int m_Indent = 0;
    std::unique_ptr<DebugOverlaySurface> m_Surface;
};

DebugOverlayText& GetDebugOverlayText();
