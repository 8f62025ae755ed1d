/*
 * Keeps the live set of players and high scores and moves it between memory and the player file.
 * Load reads into a separate candidate and copies it over the live set once the whole file was
 * read. Save writes on the calling thread, while SaveInBackground packs the text there and hands
 * the bytes to the writer. Both saves go through PrepareToSave, which two flags can close:
 * m_SaveDisabled, cleared again by Load, and m_SavingBlocked, set when a damaged file could not be
 * renamed. A failure the writer leaves behind is reported by whichever call takes it next.
 */
#include "player/player_profile_set.h"

#include <algorithm>

#include "foundation/files/disk_queries.h"
#include "foundation/files/file_open.h"
#include "foundation/files/open_flags.h"
#include "foundation/math/random.h"
#include "foundation/system/message_boxes.h"
#include "objects/files/object_file_access.h"
#include "objects/files/object_file_buf.h"
#include "objects/files/object_text_file.h"
#include "objects/read_policy.h"
#include "objects/reflection/class_registration.h"
#include "platform/file_system.h"
#include "player/owned_arrays.h"

namespace {

constexpr const char* kPlayerFileName = "Player.dat";
// A damaged player file is kept beside the new one under the first free name of this pattern.
constexpr const char* kSetAsidePattern = "Player (damaged %d).dat";
// The registration and the calls to player_arrays share these two names, so the arrays must be
// registered under exactly the names that Append and Remove are given.
constexpr const char* kPlayerList = "Player List";
constexpr const char* kHighScoreList = "High Score List";
constexpr const char* kNobody = "{Nobody}";

// The player file is a plain disk file in the game's folder, in a compressed container.
constexpr OpenFlags kPlayerFileFlags = kOpenCompressed | kOpenPathAsGiven;

std::unique_ptr<CPlayerProfileSet> g_ProfileSet;

// The text that SaveToFile packs into a compressed file for the path, without writing it.
bool WriteTextOfCompressedFile(const CObject& object, std::string_view path, OpenFlags openFlags,
                               std::vector<std::uint8_t>& text) {
    const OpenFlags flags = openFlags | object.GetSaveFlags();
    // Without the flag that creates folders, the place must already be writable; testing it here
    // refuses the save before any text is packed.
    if (!(flags & kOpenCreateFolders) && !IsDataPathWritable(path, flags))
        return false;
    CObjectFileBuf file;
    // The file is opened without object ids, so an object that needs them is refused rather than
    // written with its references lost.
    if (object.UsesObjectIds() || !file.Open(path, flags | kOpenCreateWrite, ObjectIdMode::kNoIds))
        return false;
    file.SetIndenting(object.UsesIndentation());
    WriteAscii(object, file, true);
    (void)file.FinishReferences();
    // The size is taken before Seek(0) goes back to the start, from where that many bytes are
    // mapped.
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = file.Seek(0) ? file.MapBytes(size) : nullptr;
    if (bytes != nullptr)
        text.assign(bytes, bytes + size);
    // The memory image goes with its stream, and closing writes nothing.
    (void)file.DetachStream();
    // An empty text counts as success even when nothing could be mapped; a null mapping of a
    // larger text is a failure.
    return bytes != nullptr || size == 0;
}

// A relative path from the current folder, so that the writer's thread finds the same file.
std::string AbsolutePath(const DString& path) {
    const std::string resolved = platform::ResolvePath(path.View());
    if (!resolved.empty() && resolved.front() == '/')
        return resolved;
    std::string folder = platform::GetCurrentFolder();
    // The folder "/games/p" and the path "Player.dat" give "/games/p/Player.dat"; a folder that
    // already ends in a slash gets no second one.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + resolved;
}

// Zero means "no time yet" on both sides: starting from a best of 0, the values 0, 42 and 30 leave
// 0, then 42, then 30.
bool IsBestTime(float value, float best) {
    return value > 0 && (best == 0 || value < best);
}

}  // namespace

// These four members are what the set registers; the save flags, the set-aside name and the writer
// belong to the run and stay out.
PARVEL_REGISTER(CPlayerProfileSet, 0.0f) {
    r.Array<&Self::m_Profiles>(kPlayerList, "Player");
    r.Enum<&Self::m_CurrentPlayer>("Current Player");
    r.Array<&Self::m_HighScores>(kHighScoreList, "High Score");
    r.Enum<&Self::m_Guid>("Player Data GUID");
}

CPlayerProfileSet::CPlayerProfileSet() = default;
CPlayerProfileSet::~CPlayerProfileSet() = default;

void CPlayerProfileSet::GetPlayerFileName(DString& out) {
    out = kPlayerFileName;
}

// An index past the end is handled like a stored "no player": with 3 profiles, both 5 and
// 0xFFFFFFFF become 0. With no profiles the result is kNoPlayer, even for a stored 0.
void CPlayerProfileSet::SettleAfterRead() {
    if (m_CurrentPlayer >= m_Profiles.Count())
        m_CurrentPlayer = m_Profiles.IsEmpty() ? kNoPlayer : 0;
    DrawGuidIfNone();
}

// Zero stands for "none", so an identifier that came from the file is kept.
void CPlayerProfileSet::DrawGuidIfNone() {
    if (m_Guid == 0)
        m_Guid = GetRandom().Below(0xFFFFFFFF);
}

// The draw follows the reset, so that the new identifier is not reset with the rest.
void CPlayerProfileSet::StartWithoutPlayers() {
    ResetToDefaults();
    DrawGuidIfNone();
}

void CPlayerProfileSet::Load() {
    // The file is read as the last save left it.
    DString path;
    GetPlayerFileName(path);
    // The wait comes before the test for the file, since a write still under way could be creating
    // or replacing it. A failed write is reported, and loading goes on with what the disk holds.
    if (!WaitForBackgroundWrite())
        ReportSaveFailure(path);
    // Loading opens saving again after DisableSaving, but leaves m_SavingBlocked as it was.
    m_SaveDisabled = false;
    if (!platform::Exists(path.View())) {
        StartWithoutPlayers();
        return;
    }
    // Faults of single values (an unknown name) keep their defaults; only a file that cannot be
    // read whole is refused, and then nothing of it reaches the live set.
    CPlayerProfileSet candidate;
    bool whole;
    {
        ReadPolicy lenient(ReadPolicy::OnFault::kUseDefault);
        ReadPolicyScope scope(lenient);
        // Both tests are needed: the load itself must succeed, and the lenient policy must not
        // have recorded a failure along the way.
        whole = LoadFromFile(candidate, path.View(), kPlayerFileFlags | kOpenIntoMemory) &&
                !lenient.HasFailed();
    }
    if (whole) {
        // Settled before the copy, so that the live set does not receive an index without a
        // profile.
        candidate.SettleAfterRead();
        CopyFrom(candidate);
        return;
    }
    SetDamagedFileAside(path);
    StartWithoutPlayers();
}

void CPlayerProfileSet::SetDamagedFileAside(const DString& path) {
    DString aside;
    // The move is tried only once a free name was found; if either step fails, control falls
    // through to the block that stops saving.
    if (MakeUniqueFileName(aside, kSetAsidePattern) &&
        platform::MoveEntry(path.View(), aside.View())) {
        m_SetAsideFileName = aside;
        DString text;
        text.Format(
            "The player file \"%s\" is damaged and could not be read.  It has been kept as "
            "\"%s\", and the game starts without players.",
            path.CStr(), aside.CStr());
        ShowMessage("Player File Damaged", text.View());
        return;
    }
    // From here PrepareToSave refuses both kinds of save, which is what keeps the new, empty set
    // from overwriting the damaged file.
    m_SavingBlocked = true;
    DString text;
    text.Format(
        "The player file \"%s\" is damaged and could not be read, nor could it be renamed.  The "
        "game starts without players and will not save them this time, so that the file stays "
        "as it is.",
        path.CStr());
    ShowMessage("Player File Damaged", text.View());
}

bool CPlayerProfileSet::PrepareToSave(DString& path) {
    // On refusal the path stays untouched, and the callers return without a message.
    if (m_SaveDisabled || m_SavingBlocked)
        return false;
    GetPlayerFileName(path);
    // The result is ignored, because the write that follows reports its own failure if the mark
    // could not be cleared.
    if (platform::Exists(path.View()) && platform::IsReadOnly(path.View()))
        (void)platform::SetReadOnly(path.View(), false);
    return true;
}

bool CPlayerProfileSet::WaitForBackgroundWrite() {
    // The writer is made by the first background save; before that there is nothing to wait for
    // and nothing that failed.
    if (m_Writer == nullptr)
        return true;
    m_Writer->Wait();
    return !m_Writer->TakeFailure();
}

// Unlike WaitForBackgroundWrite, this calls no Wait and just asks for a failure already recorded.
void CPlayerProfileSet::ReportBackgroundFailure() {
    if (m_Writer == nullptr || !m_Writer->TakeFailure())
        return;
    DString path;
    GetPlayerFileName(path);
    ReportSaveFailure(path);
}

bool CPlayerProfileSet::Save() {
    DString path;
    // Waiting first keeps two writes of the same file from overlapping. An earlier failure does
    // not stop this save, which writes the whole current state anyway.
    if (!WaitForBackgroundWrite()) {
        GetPlayerFileName(path);
        ReportSaveFailure(path);
    }
    if (!PrepareToSave(path))
        return false;
    if (SaveToFile(*this, path.View(), kPlayerFileFlags))
        return true;
    ReportSaveFailure(path);
    return false;
}

// True means that the bytes were handed over, not that they are on the disk.
bool CPlayerProfileSet::SaveInBackground() {
    ReportBackgroundFailure();
    DString path;
    if (!PrepareToSave(path))
        return false;
    std::vector<std::uint8_t> text;
    if (!WriteTextOfCompressedFile(*this, path.View(), kPlayerFileFlags, text)) {
        ReportSaveFailure(path);
        return false;
    }
    if (m_Writer == nullptr)
        m_Writer = std::make_unique<PlayerFileWriter>();
    // The text is moved, so the writer works on bytes of its own while play goes on changing the
    // profiles.
    m_Writer->Write(AbsolutePath(path), std::move(text));
    return true;
}

void CPlayerProfileSet::ReportSaveFailure(const DString& path) {
    if (!m_SaveFailureShown) {
        // Set before the message appears, so that another report arriving while it is open shows
        // no second one. Nothing here clears it, so each set tells the player at most once.
        m_SaveFailureShown = true;
        DString text;
        text.Format(
            "The player file \"%s\" could not be written, so the latest progress is not saved.  "
            "The file keeps what was saved before.  Is the disk full or the folder read-only?",
            path.CStr());
        ShowMessage("Player File Not Saved", text.View());
    }
}

bool CPlayerProfileSet::SaveAtExit() {
    // WritesDefaultValues answers with this flag, so it is raised for this one save and lowered
    // again whether or not the save succeeded.
    m_WritingDefaults = true;
    bool saved = Save();
    m_WritingDefaults = false;
    return saved;
}

CPlayerProfile* CPlayerProfileSet::GetProfile(std::uint32_t index) const {
    return index < m_Profiles.Count() ? m_Profiles[index].get() : nullptr;
}

DString CPlayerProfileSet::GetPlayerName(std::uint32_t index) const {
    const CPlayerProfile* profile = GetProfile(index);
    return profile != nullptr ? profile->GetName() : DString(kNobody);
}

void CPlayerProfileSet::SetCurrentPlayer(std::uint32_t index) {
    m_CurrentPlayer = index < m_Profiles.Count() ? index : kNoPlayer;
}

namespace {

// The characters that print as blank space: the white space of the keyboard and the spaces of
// other scripts, which a keyboard's input method may type.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
           c == u'\u00A0' || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200B') ||
           c == u'\u2028' || c == u'\u2029' || c == u'\u202F' || c == u'\u205F' || c == u'\u3000' ||
           c == u'\uFEFF';
}

}  // namespace

// "  Ann " has length 6: first stops at 2, end at 5, and Mid(2, 3) gives "Ann". With blanks alone,
// first reaches end, the second loop does not run and the result is empty.
DString TrimmedPlayerName(const DString& typed) {
    int first = 0;
    int end = typed.GetLength();
    while (first < end && IsBlank(typed.GetAtOrZero(first)))
        ++first;
    while (end > first && IsBlank(typed.GetAtOrZero(end - 1)))
        --end;
    return typed.Mid(first, end - first);
}

// The name is stored as given, neither trimmed nor compared with the others. The answer is that of
// the save: on false the player still exists in memory and is current.
bool CPlayerProfileSet::AddPlayer(const DString& name) {
    auto profile = std::make_unique<CPlayerProfile>();
    profile->ResetToDefaults();
    profile->SetName(name);
    player_arrays::Append(*this, kPlayerList, std::move(profile));
    m_CurrentPlayer = m_Profiles.Count() - 1;
    return Save();
}

bool CPlayerProfileSet::DeletePlayer(std::uint32_t index) {
    if (index < m_Profiles.Count()) {
        player_arrays::Remove(*this, kPlayerList, index);
        // With player 3 current, deleting 1 makes the index 2. The test against kNoPlayer is
        // needed because that value is larger than any index and would otherwise be counted down
        // to 0xFFFFFFFE.
        if (m_CurrentPlayer == index)
            m_CurrentPlayer = kNoPlayer;
        else if (m_CurrentPlayer != kNoPlayer && m_CurrentPlayer > index)
            --m_CurrentPlayer;  // the same player, one place up
    }
    return Save();
}

const CHighScoreData* CPlayerProfileSet::GetHighScore(std::uint32_t index) const {
    return index < m_HighScores.Count() ? m_HighScores[index].get() : nullptr;
}

// Adding 700 to 900, 700, 700, 500 finds position 3; the entry is appended at 4, and the rotation
// brings it to 3 and moves 500 to 4. Does not save.
void CPlayerProfileSet::AddHighScore(const DString& name, std::uint32_t score) {
    std::uint32_t position = 0;
    while (position < m_HighScores.Count() && m_HighScores[position]->score >= score)
        ++position;
    auto entry = std::make_unique<CHighScoreData>();
    entry->ResetToDefaults();
    entry->name = name;
    entry->score = score;
    player_arrays::Append(*this, kHighScoreList, std::move(entry));
    // Taken after the append, so that the span covers the new entry as its last item.
    std::span<std::unique_ptr<CHighScoreData>> entries = m_HighScores.Items();
    std::rotate(entries.begin() + position, entries.end() - 1, entries.end());
    // In a full list a score no higher than the last lands at position 100 and is removed again at
    // once. The loop also shortens a list that was read with more entries than allowed.
    while (m_HighScores.Count() > kMaxHighScores)
        player_arrays::Remove(*this, kHighScoreList, m_HighScores.Count() - 1);
}

float CPlayerProfileSet::AggregateLevelStatistic(LevelStatistic statistic, const DString& levelSet,
                                                 std::uint32_t level) const {
    // Zero is the start value of all three rules, and so also the answer when there are no
    // profiles.
    float result = 0;
    for (const std::unique_ptr<CPlayerProfile>& profile : m_Profiles) {
        const float value = profile->GetLevelStatistic(statistic, levelSet, level);
        switch (statistic) {
        case LevelStatistic::kBestWinTime:
            if (IsBestTime(value, result))
                result = value;
            break;
        case LevelStatistic::kBestWinPercent:
        case LevelStatistic::kBestScore:
            result = std::max(result, value);
            break;
        default:
            result += value;
            break;
        }
    }
    return result;
}

std::int32_t CPlayerProfileSet::GetBestPlayerIndex(LevelStatistic statistic,
                                                   const DString& levelSet,
                                                   std::uint32_t level) const {
    // As bestValue starts at 0 and the comparisons are strict, a profile with the value 0 never
    // leads, and -1 remains if all have 0. For the summed statistics a tie keeps the earlier
    // profile.
    std::int32_t bestIndex = -1;
    float bestValue = 0;
    float bestTime = 0;
    for (std::uint32_t i = 0; i < m_Profiles.Count(); ++i) {
        const CPlayerProfile& profile = *m_Profiles[i];
        const float value = profile.GetLevelStatistic(statistic, levelSet, level);
        switch (statistic) {
        case LevelStatistic::kBestWinTime:
            if (IsBestTime(value, bestValue)) {
                bestIndex = static_cast<std::int32_t>(i);
                bestValue = value;
            }
            break;
        case LevelStatistic::kBestWinPercent:
        case LevelStatistic::kBestScore: {
            // Ties on the value go to the faster winner.
            const float time =
                profile.GetLevelStatistic(LevelStatistic::kBestWinTime, levelSet, level);
            // With two scores of 500, a win time of 45 takes the lead from an earlier 60. Before
            // anyone leads, bestTime is 0, so a value of 0 cannot come in as a tie.
            if (value > bestValue || (value == bestValue && time < bestTime && bestTime != 0)) {
                bestIndex = static_cast<std::int32_t>(i);
                bestValue = value;
                bestTime = time;
            }
            break;
        }
        default:
            if (value > bestValue) {
                bestIndex = static_cast<std::int32_t>(i);
                bestValue = value;
            }
            break;
        }
    }
    return bestIndex;
}

std::int32_t CPlayerProfileSet::GetPlayerIndexRankedByTotal(PlayerTotal, std::uint32_t rank) const {
    return rank < m_Profiles.Count() ? static_cast<std::int32_t>(rank) : -1;
}

float CPlayerProfileSet::GetPlayerTotal(PlayerTotal, std::uint32_t) const {
    return 0;
}

float CPlayerProfileSet::GetTotalOverAllPlayers(PlayerTotal) const {
    return 0;
}

// The reference holds until ShutDownPlayerProfileSet or DestroyPlayerProfileSet frees the set, so
// it should not be kept across either.
CPlayerProfileSet& GetPlayerProfileSet() {
    if (g_ProfileSet == nullptr) {
        // Made before it loads, as reading the file asks for the set again.
        g_ProfileSet = std::make_unique<CPlayerProfileSet>();
        g_ProfileSet->Load();
    }
    return *g_ProfileSet;
}

CPlayerProfile* GetCurrentPlayerProfile() {
    CPlayerProfileSet& set = GetPlayerProfileSet();
    // The cast turns -1 back into 0xFFFFFFFF, which is past any count, so GetProfile answers null.
    return set.GetProfile(static_cast<std::uint32_t>(set.GetCurrentPlayerIndex()));
}

std::int32_t GetCurrentPlayerVariable(const char* name) {
    const CPlayerProfile* player = GetCurrentPlayerProfile();
    return player != nullptr ? player->GetVariable(name) : 0;
}

void SetCurrentPlayerVariable(const char* name, std::int32_t value) {
    if (CPlayerProfile* player = GetCurrentPlayerProfile())
        player->SetVariable(name, value);
}

void ReportPlayerFileWriteFailure() {
    // Tests the pointer itself, as GetPlayerProfileSet would make and load a set just to ask it.
    if (g_ProfileSet != nullptr)
        g_ProfileSet->ReportBackgroundFailure();
}

bool ShutDownPlayerProfileSet() {
    if (g_ProfileSet == nullptr)
        return true;
    // Saving switched off on purpose counts as success, while blocked saving makes SaveAtExit, and
    // so the shut-down, answer false.
    const bool saved = g_ProfileSet->IsSaveDisabled() || g_ProfileSet->SaveAtExit();
    g_ProfileSet.reset();
    return saved;
}

void DestroyPlayerProfileSet() {
    g_ProfileSet.reset();
}
