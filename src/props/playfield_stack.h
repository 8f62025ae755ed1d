#pragma once
// The playfield stack holds the screens (playfield layouts) active at a time, bottom first: a
// game with a menu pushed over it, a dialog over that. The application drives the visible game
// through its five passes: input, update, particles, draw and the deletion of marked props. A
// layout with a layer named "Background" hides the layouts below it, so the passes start at the
// topmost such layout (the base). The stack owns the clones it pushes; a library layout shown by
// Goto stays the library's. One instance, created on first use; the program's shut-down calls
// Clear before it disposes of the libraries.
//
// Layouts are pushed and popped while the passes run (a script may do either): the update pass
// reads the entry count again after every layout, and a popped clone waits in the pending list
// until the next update pass, so that nothing running inside it is freed under its feet.

#include <cstdint>
#include <memory>
#include <vector>

class CMessage;
class CPlayfieldLayout;
class CProp;
class ClassInfo;

struct PlayfieldStackEntry {
    bool updated = false;  // the current update pass has reached this entry
    CPlayfieldLayout* layout = nullptr;
    uint32_t libraryIndex = 0;
    bool libraryOwned = false;  // the library's own layout, never deleted by the stack
};

class CPlayfieldStack {
public:
    CPlayfieldStack();
    virtual ~CPlayfieldStack();
    CPlayfieldStack(const CPlayfieldStack&) = delete;
    CPlayfieldStack& operator=(const CPlayfieldStack&) = delete;

    // From the top down to the base.
    virtual void HandleInput(const CMessage& message);
    // Frees the layouts popped before, then updates from the base up (see the .cpp).
    virtual void Update(float dt);
    virtual void UpdateParticles(float dt);
    // From the base with a captured "Background" up; each layout's overlay before the next.
    virtual void Draw();
    virtual void DeleteMarkedProps();

    // A clone of the library's layout; an index outside the library pushes nothing (false).
    bool Push(uint32_t libraryIndex);
    bool PushByName(const char* name);
    void Pop();
    void PopAll();
    // The library's own layout, for editing in place.
    bool Goto(uint32_t libraryIndex);
    // Deletes every owned layout and the pending ones without notifying them.
    void Clear();

    CPlayfieldLayout* GetTopLayout() const;
    CPlayfieldLayout* GetBaseLayout() const;
    int32_t GetBaseLayoutIndex() const;
    bool IsOnStack(uint32_t libraryIndex) const;
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_Entries.size()); }
    CPlayfieldLayout* GetLayoutAt(uint32_t index) const;
    // The layout being processed, or processed last.
    CPlayfieldLayout* GetCurrentLayout() const;

    // From the base with a captured "Background" up to the top; null when none.
    CProp* FindPropByName(const char* name) const;
    CProp* FindPropByClass(const ClassInfo* cls) const;

private:
    // How strictly the base's "Background" must be flattened.
    enum class BaseRule { kAnyBackground, kFlattenedBackground };

    uint32_t FindBaseIndex(BaseRule rule) const;
    // After a pop inside an update: where the pass goes on (the index before the next one).
    uint32_t FindResumeIndex() const;
    void DeletePendingLayouts();
    bool PushLayout(uint32_t libraryIndex, CPlayfieldLayout* layout, bool libraryOwned);
    void SetCurrent(CPlayfieldLayout* layout);
    template <typename Fn>
    CProp* FindInVisible(Fn&& find) const;
    // From the base up to the top as the stack stood when the pass began.
    template <typename Fn>
    void ForEachFromBase(BaseRule rule, Fn&& fn);
    // Ticks the selection of every prop and deletes the marked ones that may go.
    static void DeleteMarkedIn(CPlayfieldLayout& layout);

    std::vector<std::unique_ptr<PlayfieldStackEntry>> m_Entries;
    std::vector<std::unique_ptr<CPlayfieldLayout>> m_PendingDelete;
};

CPlayfieldStack& GetPlayfieldStack();
// The layout that the stack is processing or processed last (null before any); props, scripts
// and statements find their screen through it.
CPlayfieldLayout* GetCurrentPlayfieldLayout();
// Nulls the current layout when it is the one given (a layout about to be freed).
void ForgetCurrentPlayfieldLayout(const CPlayfieldLayout* layout);
