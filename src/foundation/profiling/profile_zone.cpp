#include "foundation/profiling/profile_zone.h"

#include <algorithm>

#include "platform/clock.h"

namespace {

struct ProfilerState {
    bool on = false;
    bool requested = false;
    bool pending = false;
    ProfileZone* current = nullptr;
    // While 0, zones outside the selection are not measured.
    uint32_t gate = 1;
    // Counter ticks taken off every measured interval.
    uint64_t overhead = 0;
};

// Constant-initialised, so that zones may use it in their constructors and destructors whatever
// the order of static initialisation.
constinit ProfilerState g_State;

ProfilerState& State() {
    return g_State;
}

std::vector<ProfileZone*>& Registry() {
    static std::vector<ProfileZone*> zones;
    return zones;
}

uint64_t Now() {
    return platform::Clock::GetCounter();
}

// Zone intervals are summed in 32 bits, as a frame's ticks fit them.
uint32_t Ticks(uint64_t from, uint64_t to) {
    return static_cast<uint32_t>(to - from - State().overhead);
}

// Runs a call on "Everything" with the gate open, so that it is measured whatever is selected.
template <typename Call>
void WithGateOpen(Call call) {
    ProfilerState& state = State();
    const uint32_t saved = state.gate;
    state.gate = 1;
    call();
    state.gate = saved;
}

// Built at start-up, so that they exist before the first frame.
[[maybe_unused]] ProfileZone& g_Everything = GetEverythingZone();
[[maybe_unused]] ProfileZone& g_Nothing = GetNothingZone();

}  // namespace

ProfileZone::ProfileZone(const char* name, uint32_t flags, float threshold)
    : m_Name(name), m_Flags(flags), m_Threshold(threshold > 0 ? threshold : kDefaultThreshold) {
    Registry().push_back(this);
}

ProfileZone::~ProfileZone() {
    std::vector<ProfileZone*>& zones = Registry();
    if (const auto found = std::find(zones.begin(), zones.end(), this); found != zones.end())
        zones.erase(found);
    if (State().current == this)
        State().current = m_Enclosing;
}

void ProfileZone::Begin() {
    ProfilerState& state = State();
    if (!state.on)
        return;
    if (m_Selected)
        ++state.gate;
    if (state.gate == 0)
        return;
    if (m_Depth == 0) {
        const uint64_t now = Now();
        m_EntryCount = now;
        m_ResumeCount = now;
        ++m_EntriesThisFrame;
        if (ProfileZone* outer = state.current) {
            outer->m_SelfThisFrame += Ticks(outer->m_ResumeCount, now);
            outer->m_ResumeCount = 0;  // paused while this one runs
        }
        m_Enclosing = state.current;
        state.current = this;
    }
    ++m_Depth;
}

void ProfileZone::End() {
    ProfilerState& state = State();
    if (!state.on)
        return;
    if (state.gate != 0 && m_Depth > 0 && --m_Depth == 0) {
        const uint64_t now = Now();
        m_TotalThisFrame += Ticks(m_EntryCount, now);
        m_SelfThisFrame += Ticks(m_ResumeCount, now);
        m_EntryCount = 0;
        m_ResumeCount = 0;
        state.current = m_Enclosing;
        if (m_Enclosing)
            m_Enclosing->m_ResumeCount = now;
    }
    if (m_Selected)
        --state.gate;
}

namespace {
// A history slot takes over a new frame's value; the sum follows.
void Store(std::array<uint64_t, ProfileZone::kHistoryFrames>& frames, uint64_t& sum, uint32_t index,
           bool full, uint64_t value) {
    if (full)
        sum -= frames[index];
    frames[index] = value;
    sum += value;
}
}  // namespace

void ProfileZone::RollFrame() {
    const bool full = m_HistoryFill == kHistoryFrames;
    if (!full)
        ++m_HistoryFill;
    Store(m_Self.frames, m_Self.sum, m_HistoryIndex, full, m_SelfThisFrame);
    Store(m_Total.frames, m_Total.sum, m_HistoryIndex, full, m_TotalThisFrame);
    Store(m_Entries.frames, m_Entries.sum, m_HistoryIndex, full, m_EntriesThisFrame);
    m_HistoryIndex = (m_HistoryIndex + 1) % kHistoryFrames;
    m_EntryCount = 0;
    m_TotalThisFrame = 0;
    m_ResumeCount = 0;
    m_SelfThisFrame = 0;
    m_EntriesThisFrame = 0;
    m_Depth = 0;
}

void ProfileZone::Reset() {
    RollFrame();
    m_HistoryFill = 0;
    m_HistoryIndex = 0;
    m_Self.sum = 0;
    m_Total.sum = 0;
    m_Entries.sum = 0;
}

namespace {
double PerFrame(uint64_t sum, uint32_t fill) {
    return fill == 0 ? 0 : double(sum) / fill;
}
double InSeconds(double ticks) {
    const uint64_t frequency = platform::Clock::GetCounterFrequency();
    return frequency == 0 ? 0 : ticks / double(frequency);
}
}  // namespace

double ProfileZone::GetAverageSelfSeconds() const {
    return InSeconds(PerFrame(m_Self.sum, m_HistoryFill));
}

double ProfileZone::GetAverageTotalSeconds() const {
    return InSeconds(PerFrame(m_Total.sum, m_HistoryFill));
}

double ProfileZone::GetAverageEntries() const {
    return PerFrame(m_Entries.sum, m_HistoryFill);
}

double ProfileZone::GetRankKey() const {
    constexpr double kSelfWeight = 4;  // a zone's own time matters more than what it encloses
    const double ticks = kSelfWeight * double(m_Self.sum) + double(m_Total.sum);
    return InSeconds(ticks) + GetAverageEntries() / m_Threshold;
}

ProfileZoneScope::ProfileZoneScope(ProfileZone& zone) : m_Zone(IsProfiling() ? &zone : nullptr) {
    if (m_Zone)
        m_Zone->Begin();
}

ProfileZoneScope::~ProfileZoneScope() {
    if (m_Zone)
        m_Zone->End();
}

bool IsProfiling() {
    return State().on;
}

void RequestProfiling(bool on) {
    State().requested = on;
    State().pending = true;
}

void BeginEverything() {
    WithGateOpen([] { GetEverythingZone().Begin(); });
}

void EndEverything() {
    WithGateOpen([] { GetEverythingZone().End(); });
}

namespace {

void ResetAllZones() {
    for (ProfileZone* zone : Registry())
        zone->Reset();
}

// Times an empty zone inside "Everything" once, so that the first real frame starts warm.
void Calibrate() {
    ProfilerState& state = State();
    ProfileZone& nothing = GetNothingZone();
    state.overhead = 0;
    BeginEverything();
    nothing.Begin();
    nothing.End();
    EndEverything();
    state.overhead = 0;
    nothing.Reset();
}

}  // namespace

void EndFrame() {
    ProfilerState& state = State();
    bool selectionChanged = false;
    bool anySelected = false;
    if (state.on) {
        for (ProfileZone* zone : Registry()) {
            zone->RollFrame();
            selectionChanged |= zone->m_Selected != zone->m_SelectionRequested;
            zone->m_Selected = zone->m_SelectionRequested;
            anySelected |= zone->m_Selected;
        }
    }
    state.gate = anySelected ? 0 : 1;
    if (state.pending) {
        state.pending = false;
        state.on = state.requested;
        if (state.on)
            Calibrate();
        ResetAllZones();
    } else if (selectionChanged) {
        ResetAllZones();
    }
}

ProfileZone& GetEverythingZone() {
    static ProfileZone zone("Everything", 0, ProfileZone::kDefaultThreshold);
    return zone;
}

ProfileZone& GetNothingZone() {
    static ProfileZone zone("Nothing", 0, ProfileZone::kDefaultThreshold);
    return zone;
}

const std::vector<ProfileZone*>& GetProfileZones() {
    return Registry();
}

std::vector<ProfileZone*> SortZones() {
    std::vector<ProfileZone*> zones = Registry();
    std::stable_sort(zones.begin(), zones.end(), [](const ProfileZone* a, const ProfileZone* b) {
        return a->GetRankKey() > b->GetRankKey();
    });
    return zones;
}
