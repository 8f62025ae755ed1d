#pragma once
// Profiling zones measure where a frame's time goes. Each zone is a named, statically created
// object; code brackets an operation with Begin and End of its zone. Zones nest: while an inner
// zone runs the outer one's own time is paused, so each zone knows its total and its self time.
// At the end of every frame the counts roll into a 90-frame history, which the performance
// display ranks. Profiling is off by default, and then Begin and End cost one test.

#include <array>
#include <cstdint>
#include <vector>

class ProfileZone {
public:
    static constexpr int kHistoryFrames = 90;
    static constexpr float kDefaultThreshold = 1000.0f;

    // Registers the zone. A threshold of 0 or less becomes kDefaultThreshold. The zone lives as
    // long as the registry refers to it: make zones static.
    ProfileZone(const char* name, uint32_t flags = 0, float threshold = 0);
    ~ProfileZone();
    ProfileZone(const ProfileZone&) = delete;
    ProfileZone& operator=(const ProfileZone&) = delete;

    void Begin();
    void End();

    const char* GetName() const { return m_Name; }
    uint32_t GetFlags() const { return m_Flags; }
    float GetThreshold() const { return m_Threshold; }

    // This frame's counter ticks and entries.
    uint32_t GetTotalThisFrame() const { return m_TotalThisFrame; }
    uint32_t GetSelfThisFrame() const { return m_SelfThisFrame; }
    uint32_t GetEntriesThisFrame() const { return m_EntriesThisFrame; }
    uint32_t GetDepth() const { return m_Depth; }

    // The history: frames held (up to 90) and the sums over them.
    uint32_t GetHistoryFill() const { return m_HistoryFill; }
    uint64_t GetSelfSum() const { return m_Self.sum; }
    uint64_t GetTotalSum() const { return m_Total.sum; }
    uint64_t GetEntrySum() const { return m_Entries.sum; }
    // Per-frame averages over the history, in seconds and in entries; 0 without history.
    double GetAverageSelfSeconds() const;
    double GetAverageTotalSeconds() const;
    double GetAverageEntries() const;
    // The display's ranking key: (4 x self sum + total sum) / counter frequency, plus the
    // entries per frame divided by the threshold; a zone without history ranks by time alone.
    double GetRankKey() const;

    // The display's selection: asked for now, in force from the next frame end. While any zone
    // is selected only the selected zones (and "Everything") are measured.
    void RequestSelection(bool selected) { m_SelectionRequested = selected; }
    bool IsSelectionRequested() const { return m_SelectionRequested; }
    bool IsSelected() const { return m_Selected; }

    // Moves this frame's counts into the history and clears them.
    void RollFrame();
    // Rolls once, then forgets the history.
    void Reset();

private:
    friend void EndFrame();
    friend void BeginEverything();
    friend void EndEverything();

    struct History {
        std::array<uint64_t, kHistoryFrames> frames{};
        uint64_t sum = 0;
    };

    const char* m_Name;
    uint32_t m_Flags;
    uint64_t m_EntryCount = 0;
    uint32_t m_TotalThisFrame = 0;
    uint64_t m_ResumeCount = 0;
    uint32_t m_SelfThisFrame = 0;
    uint32_t m_EntriesThisFrame = 0;
    uint32_t m_Depth = 0;
    ProfileZone* m_Enclosing = nullptr;
    uint32_t m_HistoryFill = 0;
    uint32_t m_HistoryIndex = 0;
    History m_Self;
    History m_Total;
    History m_Entries;
    float m_Threshold;
    bool m_SelectionRequested = false;
    bool m_Selected = false;
};

// Begins a zone for the length of a scope while profiling is on.
class ProfileZoneScope {
public:
    explicit ProfileZoneScope(ProfileZone& zone);
    ~ProfileZoneScope();
    ProfileZoneScope(const ProfileZoneScope&) = delete;
    ProfileZoneScope& operator=(const ProfileZoneScope&) = delete;

private:
    ProfileZone* m_Zone;  // null when profiling was off at the start
};

// The switch that callers on hot paths test before they call Begin and End.
bool IsProfiling();
// Profiling starts or stops at the end of the frame in which it was asked for, with every
// history reset.
void RequestProfiling(bool on);

// The main loop's bracket: "Everything" is measured even while a selection closes the gate.
void BeginEverything();
void EndEverything();
// Rolls every zone's frame after "Everything" has ended, and applies a pending request.
void EndFrame();

// The zones that exist from the start.
ProfileZone& GetEverythingZone();
ProfileZone& GetNothingZone();

// Every registered zone, in registration order.
const std::vector<ProfileZone*>& GetProfileZones();
// The zones ranked for the display, highest rank key first.
std::vector<ProfileZone*> SortZones();
