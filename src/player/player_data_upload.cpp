/*
 * Sends a copy of the player file to a server and keeps a text that tells how it went. One shared
 * upload object holds the running transfer, the progress flag and that text. Starting it saves the
 * profiles, reads the file into memory and hands the bytes to the transfer. The outcome is picked
 * up only by polling: both script expressions poll before they answer, and until a poll has taken
 * the result the upload counts as in progress and a new start does nothing.
 */
#include "player/player_data_upload.h"

#include <string>
#include <vector>

#include "objects/reflection/class_registration.h"
#include "platform/file_handle.h"
#include "platform/file_system.h"
#include "platform/upload_account.h"
#include "player/player_profile_set.h"
#include "script/expression_value.h"

namespace {

constexpr int kYearsPerCentury = 100;
constexpr const char* kCategory = "Player Data/FTP";

// Made on first use by GetPlayerDataUpload and released by ShutDownPlayerDataUpload.
std::unique_ptr<PlayerDataUpload> g_Upload;

// The bytes of the file as they are on disk now; nothing when it cannot be read whole.
bool ReadSnapshot(const DString& path, std::vector<std::uint8_t>& bytes) {
    platform::FileHandle file;
    if (!file.Open(path.View(), platform::FileMode::Read))
        return false;
    const std::int64_t size = file.GetSize();
    // An empty file counts as a failure, just as one that cannot be opened.
    if (size <= 0)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
}

// What went wrong, for whoever looks into it: the library's general words and the server's last
// reply, never the account.
bool WriteProblemLog(const DString& path, const platform::UploadResult& result) {
    (void)platform::DeleteFile(path.View());
    // The old log is deleted first because Append would otherwise add this problem after the
    // earlier text.
    platform::FileHandle log;
    if (!log.Open(path.View(), platform::FileMode::Append))
        return false;
    const std::string text = "Transfer failed: " + result.problem +
                             "\nLast server reply: " + std::to_string(result.lastReplyCode) + "\n";
    const bool written = log.Write(text.data(), text.size()) == text.size();
    // Close stands first so that it runs even after a short write. A failed close also counts as a
    // log that was not written.
    return log.Close() && written;
}

}  // namespace

FtpFileNames BuildFtpFileNames(std::uint32_t guid, const platform::LocalTime& now) {
    FtpFileNames names;
    names.logFile = FtpFileNames::kLogFile;
    CPlayerProfileSet::GetPlayerFileName(names.localPlayerFile);
    DString stamp;
    // Every part has two digits, so the stamp keeps its length: year 2031 gives 31 and month 4
    // gives 04. The whole name is ID and the guid, the stamp between dashes, then the local file
    // name.
    stamp.Format("-%02d%02d%02d%02d%02d-", now.year % kYearsPerCentury, now.month, now.day,
                 now.hour, now.minute);
    names.remoteName.Format("ID%u", guid);
    names.remoteName += stamp;
    names.remoteName += names.localPlayerFile;
    return names;
}

void PlayerDataUpload::Start() {
    if (m_InProgress)
        return;
    CPlayerProfileSet& players = GetPlayerProfileSet();
    // While saving is switched off the file on disk is sent as it was.
    (void)players.Save();
    const FtpFileNames names =
        BuildFtpFileNames(players.GetGuid(), platform::Clock::GetLocalTime());
    std::vector<std::uint8_t> snapshot;
    // The transfer gets these bytes and not the file, so a save made while it runs cannot change
    // what is sent.
    if (!ReadSnapshot(names.localPlayerFile, snapshot)) {
        m_ResultText = upload_texts::kSnapshotFailed;
        return;
    }
    const std::optional<platform::UploadAccount> account =
        platform::ReadUploadAccount(FtpFileNames::kAccountFile);
    // A log from an earlier attempt goes before the new one starts, so it cannot be taken for this
    // attempt's.
    if (platform::Exists(names.logFile.View()))
        (void)platform::DeleteFile(names.logFile.View());
    // Without an account the transfer is not started, as the test stops at its first half. The
    // progress flag is still false here, so a later call can try again.
    if (!account || !m_Transfer.Start(*account, std::string(names.remoteName.View()),
                                      std::move(snapshot), m_Options)) {
        m_ResultText = upload_texts::kCouldNotStart;
        return;
    }
    m_ResultText = upload_texts::kPending;
    m_InProgress = true;
}

void PlayerDataUpload::CheckTransferResult() {
    if (!m_InProgress)
        return;
    const std::optional<platform::UploadResult> result = m_Transfer.TakeResult();
    // No result yet means the transfer is still running; flag and text stay as they are until a
    // later poll.
    if (!result)
        return;
    m_InProgress = false;
    // This text remains only if the outcome matches none of the cases below.
    m_ResultText = upload_texts::kNoResultWritten;
    switch (result->outcome) {
    case platform::UploadOutcome::Sent:
        m_ResultText = upload_texts::kSent;
        break;
    case platform::UploadOutcome::CouldNotConnect:
        m_ResultText = upload_texts::kCouldNotConnect;
        break;
    case platform::UploadOutcome::NoTransferLibrary:
        m_ResultText = upload_texts::kNoTransferProgram;
        break;
    case platform::UploadOutcome::TransferFailed:
    case platform::UploadOutcome::Cancelled:
        ReportFailure(*result);
        break;
    }
}

void PlayerDataUpload::ReportFailure(const platform::UploadResult& result) {
    const DString log(FtpFileNames::kLogFile);
    // The player is pointed to the log only when it was written; otherwise the text names the file
    // that could not be.
    if (!WriteProblemLog(log, result)) {
        m_ResultText = upload_texts::kLogUnwritable;
        m_ResultText += log;
        return;
    }
    m_ResultText.Format(upload_texts::kUnknownProblem, log.CStr());
}

PlayerDataUpload& GetPlayerDataUpload() {
    if (!g_Upload)
        g_Upload = std::make_unique<PlayerDataUpload>();
    return *g_Upload;
}

void CheckFtpTransferResult() {
    GetPlayerDataUpload().CheckTransferResult();
}

void ShutDownPlayerDataUpload() {
    // A later call to GetPlayerDataUpload would make a new object, with no memory of this one's
    // progress or text.
    g_Upload.reset();
}

PARVEL_REGISTER(CStatementFTPPlayerData, 1.0f) {
    r.Category(kCategory);
}

void CStatementFTPPlayerData::Execute(ScriptContext& context) {
    // Completes without waiting for the transfer. A script learns the outcome through the two
    // expressions below.
    GetPlayerDataUpload().Start();
    Finish(context);
}

PARVEL_REGISTER(CExpressionIsFTPInProgress, 1.0f) {
    r.Category(kCategory);
}

void CExpressionIsFTPInProgress::Evaluate(ScriptContext& /*context*/, CExpressionValue& out) {
    // Polling first lets a script that loops on this expression see the end of the transfer.
    CheckFtpTransferResult();
    out.SetBool(GetPlayerDataUpload().IsInProgress());
}

PARVEL_REGISTER(CExpressionFTPResultString, 1.0f) {
    r.Category(kCategory);
}

void CExpressionFTPResultString::Evaluate(ScriptContext& /*context*/, CExpressionValue& out) {
    CheckFtpTransferResult();
    out.SetString(GetPlayerDataUpload().GetResultText());
}
