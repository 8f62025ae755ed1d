#pragma once

// Sends one file to a file-transfer server on a worker thread of its own, so that the game's
// main thread only starts the transfer and later asks how it went. What is sent is a copy of the
// bytes taken when the transfer starts, so a file changed meanwhile cannot be sent half old, half
// new. The account is handed to the transfer library directly (never through a command line, a
// script or an address), and is never written anywhere. Both channels must be encrypted, with the
// server's certificate verified, before the account is given: a server that cannot encrypt hears
// nothing but the client's request for encryption, and the transfer fails. Whoever starts the
// transfer owns the object; destroying it cancels a running transfer and waits for the worker to
// end.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

// The upload account. The server is a host name or address, optionally followed by ":port".
struct UploadAccount {
    std::string server;
    std::string user;
    std::string password;
};

enum class UploadOutcome {
    Sent,               // every byte went and the server confirmed the stored file
    CouldNotConnect,    // no server answered there, or it refused the account
    TransferFailed,     // the server was reached, but was not trusted or did not take the file
    NoTransferLibrary,  // the transfer library could not be started on this host
    Cancelled,          // stopped before it ended
};

struct UploadResult {
    UploadOutcome outcome = UploadOutcome::Cancelled;
    // The transfer library's description of a failure and the server's last reply code. Neither
    // holds the account.
    std::string problem;
    long lastReplyCode = 0;
};

// Limits in seconds, whose defaults suit a person's connection, and the certificate
// authorities a server's certificate is checked against (empty: the system's).
struct UploadOptions {
    long connect = 20;
    // A transfer that moves less than a byte a second for this long has stalled.
    long stalled = 30;
    long whole = 300;
    std::string certificateAuthorities;
};

class FileUpload {
public:
    FileUpload() = default;
    ~FileUpload();
    FileUpload(const FileUpload&) = delete;
    FileUpload& operator=(const FileUpload&) = delete;

    // Accepts an account whose server, user and password are not empty and hold no control
    // characters, and whose server is a plain host name, address or bracketed address with an
    // optional port, so that it cannot change what the address of the transfer means.
    static bool IsUsableAccount(const UploadAccount& account);
    // A remote name holds no separator, control character or ".." and is not empty.
    static bool IsUsableRemoteName(std::string_view name);

    // Starts sending the bytes under the remote name. False, with nothing started, when a
    // transfer is still running or the account or name is refused.
    [[nodiscard]] bool Start(const UploadAccount& account, std::string remoteName,
                             std::vector<std::uint8_t> bytes, UploadOptions options = {});
    bool IsRunning() const { return m_Running.load(); }
    // The result once the worker has ended; taken only once.
    std::optional<UploadResult> TakeResult();
    // Stops a running transfer and waits for its worker; the result then says Cancelled unless
    // the transfer ended first.
    void Cancel();

private:
    void Run(UploadAccount account, std::string remoteName, UploadOptions options);
    void Join();

    std::thread m_Worker;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_CancelRequested{false};
    std::vector<std::uint8_t> m_Bytes;
    std::size_t m_Sent = 0;
    std::mutex m_ResultLock;
    std::optional<UploadResult> m_Result;
};

}  // namespace platform
