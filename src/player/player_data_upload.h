#pragma once
// The upload of the player file to the game's server, which a screen starts through a script
// statement and watches through two expressions. One upload runs at a time, on the platform's
// transfer worker: the player file is saved, a copy of its bytes on disk is taken and sent under
// a name made of the installation's identifier and the local time, and the end is noticed when a
// script next asks. The account comes from the environment or the owner-only account file; it is
// never written, logged or shown. Made on first use; the shut-down cancels a running upload and
// waits for its worker.

#include <cstdint>
#include <memory>

#include "foundation/strings/dstring.h"
#include "platform/clock.h"
#include "platform/file_upload.h"
#include "script/expression.h"
#include "script/statement.h"

// The result texts the screens show.
namespace upload_texts {
inline constexpr const char* kPending = "File Transfer Pending...";
inline constexpr const char* kSnapshotFailed = "Error creating file transfer Script";
// Kept with the others; the transfer needs no batch file, so nothing reports it now.
inline constexpr const char* kBatchFileFailed = "Error creating batch file";
inline constexpr const char* kCouldNotStart = "Failed to run transfer script";
inline constexpr const char* kNoResultWritten = "Send Done, code for result not written";
inline constexpr const char* kLogUnwritable = "Transfer Done, result unknown - couldn't open log: ";
inline constexpr const char* kSent = "Send Successful! Thank You!";
inline constexpr const char* kCouldNotConnect =
    "FAILED: Could not Connect to Server - (Are you connected to the internet?)";
inline constexpr const char* kNoTransferProgram =
    "Could not find the FTP program - can not send automatically on this machine";
inline constexpr const char* kUnknownProblem =
    "Transfer Attempt Finished, Unknown Problem Occurred (error log: %s)";
}  // namespace upload_texts

// The files of one upload, in the game's folder, and the name the file gets on the server.
struct FtpFileNames {
    static constexpr const char* kLogFile = "FTPScript.log";
    static constexpr const char* kAccountFile = "Upload Account.txt";
    DString logFile;
    DString localPlayerFile;
    // "ID<identifier>-<yymmddhhmm>-Player.dat".
    DString remoteName;
};
FtpFileNames BuildFtpFileNames(std::uint32_t guid, const platform::LocalTime& now);

class PlayerDataUpload {
public:
    PlayerDataUpload() = default;
    // Cancels a running transfer and waits for its worker.
    ~PlayerDataUpload() = default;

    // Starts an upload unless one is in progress; every failure ends in the result text.
    void Start();
    // Notices the end of the running upload and sets the result text.
    void CheckTransferResult();
    bool IsInProgress() const { return m_InProgress; }
    const DString& GetResultText() const { return m_ResultText; }

    // For tests: the limits and trusted authorities of the next transfers.
    void SetOptions(const platform::UploadOptions& options) { m_Options = options; }

private:
    // Writes the log and names it in the result text.
    void ReportFailure(const platform::UploadResult& result);

    platform::FileUpload m_Transfer;
    platform::UploadOptions m_Options;
    bool m_InProgress = false;
    DString m_ResultText;
};

PlayerDataUpload& GetPlayerDataUpload();
// The poll the expressions run.
void CheckFtpTransferResult();
// Cancels a running upload and frees the state; safe to call when there is none.
void ShutDownPlayerDataUpload();

// Starts an upload of the player file, then completes.
PARVEL_PLAIN_STATEMENT(CStatementFTPPlayerData);

// True while an upload runs.
PARVEL_PLAIN_EXPRESSION(CExpressionIsFTPInProgress);

// The text of the last upload's state or outcome.
PARVEL_PLAIN_EXPRESSION(CExpressionFTPResultString);
