#pragma once
// The credits: a prop that scrolls the credits text upward inside a clipping rectangle, fading
// lines in and out at its edges. The text is a compressed file of lines with a few marks: "&"
// takes the alternate font, "_" and "+" underline in red or green, a "~" splits a line into two
// columns at the centre, and "FRAME:" names a picture of the frame library. FrameNameList holds
// the lines and the scroll; the prop owns its list.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/strings/dstring.h"
#include "objects/properties/list_item_property.h"
#include "props/prop.h"

class CFont;
class CFrame;
class CFrameInterface;

class FrameNameList {
public:
    static constexpr const char* kCreditsPath = "Cache/Credits.bin";

    struct Entry {
        DString text;
        CFrame* picture = nullptr;  // borrowed from the frame library
    };

    // Reads the list; a missing file gives an empty one.
    FrameNameList(const char* path, float speed);

    void ResetTime() { m_Time = 0; }
    void SetSpeed(float speed) { m_Speed = speed; }
    void Advance(float dt) { m_Time += dt; }
    float GetTime() const { return m_Time; }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    // Draws the lines into the frame's rectangle; starts again from the bottom once the last one
    // has left the top of the frame.
    void Draw(CFrameInterface& frame, ListIndex fontIndex, ListIndex alternateFontIndex);

private:
    void DrawEntry(CFrameInterface& frame, const Entry& entry, CFont* font, std::int32_t centre,
                   std::int32_t y, std::int32_t clipWidth, float alpha) const;

    std::vector<Entry> m_Entries;
    float m_Speed = 0;
    float m_Time = 0;
};

class CPropCredits : public CProp {
    PARVEL_CLASS(CPropCredits, CProp);

public:
    CPropCredits();
    ~CPropCredits() override;

    void AfterRead(PointerVisitor* fixUp) override;
    void Update(float dt) override;
    void Draw() override;
    void DrawEditor() override;

    void SetScrollSpeed(float speed);
    void SetClip(const IRect& clip);
    IRect GetClip() const { return IRect{m_ClipLeft, m_ClipTop, m_ClipRight, m_ClipBottom}; }
    void SetFonts(ListIndex font, ListIndex alternateFont) {
        m_Font = font;
        m_AlternateFont = alternateFont;
    }
    // Made on first need.
    FrameNameList& GetList();

private:
    ListIndex m_Font = 0;
    ListIndex m_AlternateFont = 0;
    std::int32_t m_ClipLeft = 100;
    std::int32_t m_ClipTop = 100;
    std::int32_t m_ClipRight = 300;
    std::int32_t m_ClipBottom = 300;
    float m_ScrollSpeed = 20.0f;
    std::unique_ptr<FrameNameList> m_List;
};
