/*
 * Plays movies through the platform's movie control and shows them as ordinary frames. Each player
 * adds itself to the manager when built and takes itself out when destroyed, so the manager's list
 * holds plain pointers and owns nothing. Asking a player for its pixels, or drawing it through
 * DrawAll, leads to UpdateFrame, which copies the control's picture only when the movie's frame
 * number has changed. PlayMovies repeats that in a loop of its own, which draws, handles system
 * events and sleeps until the movies end or are interrupted.
 */
#include "app/flash_player.h"

#include <algorithm>
#include <cstring>

#include "app/game_base.h"
#include "app/game_shell.h"
#include "app/input_state.h"
#include "app/message_pump.h"
#include "app/screen_frame.h"
#include "app/shell_zones.h"
#include "app/window_manager.h"
#include "foundation/files/file_buf.h"
#include "foundation/files/file_open.h"
#include "foundation/files/file_search.h"
#include "foundation/system/message_boxes.h"
#include "objects/reflection/class_registration.h"
#include "pixels/normal_blit_type.h"
#include "platform/clock.h"
#include "platform/movie_control.h"

PARVEL_REGISTER(CFlashPlayer, 1.0f) {}

namespace {

constexpr char kRegistrationFailedTitle[] = "Error";
constexpr char kRegistrationFailedText[] =
    "CFlashPlayerManager was unable to RegisterFlashWindowClass\nFlash movies will not play";
constexpr std::uint32_t kRowAlignment = 4;  // bytes; the picture's rows are whole words

// The whole file, or nothing when it cannot be read.
std::vector<std::uint8_t> ReadWholeFile(std::string_view path, OpenFlags flags) {
    CFileBuf file;
    std::vector<std::uint8_t> bytes;
    if (!CFile_Open(file, path, flags))
        return bytes;
    bytes.resize(file.GetSize());
    // Cuts the buffer to what was really read, so a short read leaves no zero bytes at the end.
    bytes.resize(file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    (void)file.Close();
    return bytes;
}

}  // namespace

// --- Player ----------------------------------------------------------------------------------

CFlashPlayer::CFlashPlayer() {
    CFlashPlayerManager::Get().Add(this);
}

CFlashPlayer::CFlashPlayer(std::string_view path, std::int32_t width, std::int32_t height)
    : CFlashPlayer() {
    // Checked before registration, so a missing movie neither loads the player module nor brings
    // up its error message. The player is already in the manager's list by then and stays there as
    // an empty frame.
    if (!DataFileExists(path, 0))
        return;
    if (CFlashPlayerManager::Get().EnsureRegistered())
        m_Control = platform::GetMoviePlayerModule().CreateControl(width, height);
    // An unreadable movie leaves an empty buffer for the control.
    m_MovieData = ReadWholeFile(path, kOpenRead);
    if (m_Control)
        (void)m_Control->Load(m_MovieData);
}

CFlashPlayer::~CFlashPlayer() {
    // Taken off the list first, so the manager cannot reach a player whose control is gone.
    CFlashPlayerManager::Get().Remove(this);
    m_Control.reset();
}

// Reading may replace the picture, hence the const_cast. While a capture runs the refresh is
// skipped, and the base class answers with the buffer being filled.
std::uint8_t* CFlashPlayer::GetPixels() const {
    if (!m_Capturing)
        const_cast<CFlashPlayer*>(this)->UpdateFrame();
    return CFrame::GetPixels();
}

std::uint8_t* CFlashPlayer::GetPixelsForWrite(const IRect& rect) {
    if (!m_Capturing)
        UpdateFrame();
    return CFrame::GetPixelsForWrite(rect);
}

std::int32_t CFlashPlayer::GetCurrentFrame() const {
    if (!m_Control)
        return kUnknown;
    return m_Control->GetCurrentFrame().value_or(kUnknown);
}

std::int32_t CFlashPlayer::GetTotalFrames() {
    if (!m_Control)
        return kUnknown;
    // Only a known number is kept. If the control cannot tell yet, the value stays kUnknown and
    // the next call asks again.
    if (m_TotalFrames == kUnknown)
        m_TotalFrames = m_Control->GetTotalFrames().value_or(kUnknown);
    return m_TotalFrames;
}

void CFlashPlayer::GotoFrameAndPlay(std::int32_t frame) {
    if (!m_Control)
        return;
    m_Control->GotoFrame(frame);
    m_Control->Play();
}

bool CFlashPlayer::IsPlaying() const {
    return m_Control && m_Control->IsPlaying();
}

void CFlashPlayer::UpdateFrame() {
    if (!m_Control || m_Capturing)
        return;
    ProfileZoneScope zone(GetShellZone(ShellZone::FlashPlayerUpdateFrame));
    // A control that cannot tell counts as showing its first frame.
    const std::int32_t frame = std::max(GetCurrentFrame(), 0);
    // m_LastFrame starts at -1 and the frame here is at least 0, so the first update always tries
    // a capture, even for a movie standing on frame 0.
    if (frame == m_LastFrame)
        return;
    m_Capturing = true;
    CapturePicture(frame);
    m_Capturing = false;
}

void CFlashPlayer::CapturePicture(std::int32_t frame) {
    std::optional<platform::MoviePicture> picture = m_Control->CapturePicture();
    // m_LastFrame keeps its old value here, so the next update tries the same frame again.
    if (!picture)
        return;
    const std::uint32_t bytesPerPixel = std::max(picture->bitsPerPixel / 8, 1u);
    std::uint32_t width = picture->width;
    // Widens the row until its bytes are a multiple of 4. At 24 bits a width of 5 takes 15 bytes;
    // 18 and 21 do not fit either, and 24 does, so the width becomes 8. At 32 bits the width never
    // changes.
    while ((width * bytesPerPixel) % kRowAlignment != 0)
        ++width;
    Create(width, picture->height, 32);
    std::uint8_t* pixels = CFrame::GetPixels();
    if (pixels && picture->pixels.size() >= std::size_t{picture->width} * picture->height) {
        // Copied row by row because the frame's rows may be wider than the picture's; the source
        // advances by the picture's width, the target by the widened one.
        for (std::uint32_t y = 0; y < picture->height; ++y)
            std::memcpy(pixels + std::size_t{y} * width * 4,
                        picture->pixels.data() + std::size_t{y} * picture->width,
                        std::size_t{picture->width} * 4);
    }
    m_LastFrame = frame;
}

// --- Manager ---------------------------------------------------------------------------------

CFlashPlayerManager::CFlashPlayerManager() {
    ReadMovieList();
}

// Forgets the outcome of registration, a refusal included, but leaves the list of players as it
// is.
void CFlashPlayerManager::Reset() {
    m_Registration = Registration::kNotTried;
    ReadMovieList();
}

void CFlashPlayerManager::ReadMovieList() {
    FileSearchSpec search;
    search.InitFiles(kMovieFolder, kMovieExtension);
    search.SetMode(SearchMode::kThisFolderOnly);
    (void)m_MovieList.Load(search, PlayOrder::SortedByName, nullptr, 0);
}

CFlashPlayerManager& CFlashPlayerManager::Get() {
    static CFlashPlayerManager manager;
    return manager;
}

// The outcome is kept either way: after a refusal, later calls answer false without reading the
// module or showing the message again, until Reset. A module file that cannot be read reaches
// Register as an empty buffer.
bool CFlashPlayerManager::EnsureRegistered() {
    if (m_Registration == Registration::kNotTried) {
        const std::vector<std::uint8_t> module =
            ReadWholeFile(kPlayerModuleFile, kOpenRead | kOpenPathAsGiven);
        const bool registered = platform::GetMoviePlayerModule().Register(module);
        m_Registration = registered ? Registration::kRegistered : Registration::kRefused;
        if (!registered)
            (void)ShowMessage(kRegistrationFailedTitle, kRegistrationFailedText);
    }
    return m_Registration == Registration::kRegistered;
}

void CFlashPlayerManager::Add(CFlashPlayer* player) {
    m_Players.push_back(player);
}

void CFlashPlayerManager::Remove(CFlashPlayer* player) {
    std::erase(m_Players, player);
}

bool CFlashPlayerManager::IsAnyPlaying() const {
    return std::any_of(m_Players.begin(), m_Players.end(),
                       [](const CFlashPlayer* player) { return player->IsPlaying(); });
}

void CFlashPlayerManager::DrawAll() {
    CScreenFrame& screen = CScreenFrame::Get();
    const IRect screenRect = screen.GetRect();
    for (CFlashPlayer* player : m_Players) {
        // Updated before its rectangle is read, since a capture creates the frame anew and can
        // change its size.
        player->UpdateFrame();
        IRect source = player->GetRect();
        // Half the spare room goes on each side: a 640x480 movie on an 800x600 screen moves by 80
        // and 60. A movie larger than the screen gets negative offsets and overhangs on both
        // sides.
        const std::int32_t dx = (screenRect.Width() - source.Width()) / 2;
        const std::int32_t dy = (screenRect.Height() - source.Height()) / 2;
        IRect destination{source.left + dx, source.top + dy, source.right + dx, source.bottom + dy};
        (void)screen.Blit(*player, source, destination, DefaultBlitType);
    }
}

void CFlashPlayerManager::PlayMovies() {
    const std::uint32_t start = platform::Clock::GetTicks();
    PassClock lap;
    WindowManager& keys = WindowManager::Get();
    keys.ResetKeys(false);
    CScreenFrame& screen = CScreenFrame::Get();
    // Without a playing movie the loop is never entered and nothing is drawn.
    while (IsAnyPlaying() && !IsCloseRequested()) {
        screen.Lock();
        screen.Clear();
        DrawAll();
        screen.Unlock();
        (void)screen.Flip();
        if (CGameBase* application = GetApplication())
            application->CountExtraDraw();
        screen.UpdateFade(lap.Lap());
        // The loop holds the main thread, so system events have to be handled here for a key press
        // or a close request to be noticed while a movie runs.
        ProcessSystemEvents();
        const std::uint32_t now = platform::Clock::GetTicks();
        // The unsigned difference stays right when the tick counter wraps round. The time is
        // tested first, so no key is popped until more than 1000 ticks have passed.
        if (now - start > kUnskippableMilliseconds &&
            (keys.PopActiveKey() != 0 || CInputState::Get().GetMouseButtons() != 0))
            break;
        platform::Clock::Sleep(kPassMilliseconds);
    }
    keys.ResetKeys(false);
}
