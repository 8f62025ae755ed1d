/*
 * Uploads one block of bytes over FTP with libcurl, on a worker thread. Start refuses unusable
 * settings, resets the state left by the previous transfer and launches Run, which configures a
 * curl handle and blocks until the transfer ends. During that time curl calls back on the worker
 * to fetch the next bytes and to ask whether a cancel was requested. Run stores its result under a
 * lock before it clears the running flag, and TakeResult hands that result over. The thread object
 * itself has no lock, so Start, Cancel and destruction must not overlap.
 */
#include "platform/file_upload.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr long kLowestSpeed = 1;  // bytes per second
constexpr long kFirstSuccessReply = 200, kLastSuccessReply = 299;
constexpr char kDeleteCharacter = 0x7F;

// The function-local static runs the global setup once, even if several workers arrive together. A
// failed setup is remembered too, so later uploads also end with NoTransferLibrary.
bool StartTransferLibrary() {
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return started;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // text would count as control characters.
        return static_cast<unsigned char>(c) < ' ' || c == kDeleteCharacter;
    });
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

bool IsAddressCharacter(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
           c == '.';
}

bool IsPort(std::string_view text) {
    constexpr std::size_t kMaxPortDigits = 5;
    constexpr long kHighestPort = 65535;
    // Five digits at most cannot overflow the long below. "00021" passes as 21, while "0", "65536"
    // and "+21" are refused.
    if (text.empty() || text.size() > kMaxPortDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    long port = 0;
    std::from_chars(text.data(), text.data() + text.size(), port);
    return port > 0 && port <= kHighestPort;
}

// "host", "host:port", "[v6 address]" or "[v6 address]:port": nothing that could bring a user,
// a path or a query into the address.
bool IsUsableServer(std::string_view server) {
    std::string_view host = server;
    std::string_view port;
    if (!server.empty() && server.front() == '[') {
        const std::size_t close = server.find(']');
        if (close == std::string_view::npos)
            return false;
        // For "[::1]:21" the bracket closes at index 4, so the address is "::1" and the rest is
        // ":21". "[]" leaves an empty address and is refused.
        const std::string_view address = server.substr(1, close - 1);
        if (address.empty() || !std::all_of(address.begin(), address.end(), IsAddressCharacter))
            return false;
        const std::string_view rest = server.substr(close + 1);
        if (rest.empty())
            return true;
        return rest.front() == ':' && IsPort(rest.substr(1));
    }
    // Splits at the first colon, so a v6 address without brackets fails: "::1" would give an empty
    // host and the port ":1". "host:" fails as well, because its port is empty.
    if (const std::size_t colon = server.find(':'); colon != std::string_view::npos) {
        host = server.substr(0, colon);
        port = server.substr(colon + 1);
        if (!IsPort(port))
            return false;
    }
    return !host.empty() && host.front() != '-' && host.front() != '.' &&
           std::all_of(host.begin(), host.end(), IsHostCharacter);
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

// What the library calls while the transfer runs, with the upload as its context.
struct TransferContext {
    const std::vector<std::uint8_t>* bytes;
    std::size_t* sent;
    const std::atomic<bool>* cancel;
};

std::size_t ReadNextBytes(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* context = static_cast<TransferContext*>(user);
    const std::size_t left = context->bytes->size() - *context->sent;
    // With 10 bytes left and room for 16384, this hands over 10, and the next call returns 0,
    // which tells curl that the upload is complete.
    const std::size_t taken = std::min(left, size * count);
    if (taken > 0)
        std::memcpy(buffer, context->bytes->data() + *context->sent, taken);
    *context->sent += taken;
    return taken;
}

// Called at least once a second, also while nothing moves: the place where a cancel takes hold.
int KeepGoing(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero answer makes curl_easy_perform stop with CURLE_ABORTED_BY_CALLBACK, which
    // ClassifyFailure turns into Cancelled.
    return static_cast<TransferContext*>(user)->cancel->load() ? 1 : 0;
}

UploadOutcome ClassifyFailure(CURLcode code, std::size_t sent, long reply) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_LOGIN_DENIED:
        return UploadOutcome::CouldNotConnect;
    case CURLE_ABORTED_BY_CALLBACK:
        return UploadOutcome::Cancelled;
    // A timeout after a greeting such as 220 has a reply code, so it counts as a failed transfer
    // even if no byte of the file was sent.
    case CURLE_OPERATION_TIMEDOUT:
        // A server that never answered at all was not reached.
        return sent == 0 && reply == 0 ? UploadOutcome::CouldNotConnect
                                       : UploadOutcome::TransferFailed;
    default:
        return UploadOutcome::TransferFailed;
    }
}

}  // namespace

bool FileUpload::IsUsableAccount(const UploadAccount& account) {
    // Control characters matter here because FTP commands end at a line break: one inside a user
    // name or password would cut its command short.
    for (const std::string* setting : {&account.server, &account.user, &account.password})
        if (setting->empty() || HasControlCharacter(*setting))
            return false;
    return IsUsableServer(account.server);
}

bool FileUpload::IsUsableRemoteName(std::string_view name) {
    // Two dots in a row are refused anywhere, so "save..dat" fails although it names no parent
    // folder.
    return !name.empty() && !HasControlCharacter(name) &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

FileUpload::~FileUpload() {
    // The worker uses this object's members, and destroying a std::thread that is still joinable
    // would end the program.
    Cancel();
}

bool FileUpload::Start(const UploadAccount& account, std::string remoteName,
                       std::vector<std::uint8_t> bytes, UploadOptions options) {
    if (m_Running.load() || !IsUsableAccount(account) || !IsUsableRemoteName(remoteName))
        return false;
    // A finished worker stays joinable until it is joined, and assigning a new thread over it
    // would terminate the program.
    Join();
    m_Bytes = std::move(bytes);
    m_Sent = 0;
    // A flag left over from an earlier Cancel would otherwise abort the new transfer at once.
    m_CancelRequested = false;
    {
        std::lock_guard<std::mutex> lock(m_ResultLock);
        m_Result.reset();
    }
    // Set before the thread exists: a quick worker could otherwise clear the flag first, and it
    // would then stay true with nothing running.
    m_Running = true;
    m_Worker = std::thread(&FileUpload::Run, this, account, std::move(remoteName), options);
    return true;
}

std::optional<UploadResult> FileUpload::TakeResult() {
    std::lock_guard<std::mutex> lock(m_ResultLock);
    std::optional<UploadResult> result = std::move(m_Result);
    // Moving from an optional leaves it holding a moved-from value, so without the reset a second
    // call would return an emptied result.
    m_Result.reset();
    return result;
}

void FileUpload::Cancel() {
    // Harmless when nothing runs, since Start clears the flag. A result not yet taken stays
    // available.
    m_CancelRequested = true;
    Join();
}

void FileUpload::Join() {
    if (m_Worker.joinable())
        m_Worker.join();
}

void FileUpload::Run(UploadAccount account, std::string remoteName, UploadOptions options) {
    UploadResult result;
    std::unique_ptr<CURL, CurlDeleter> handle(StartTransferLibrary() ? curl_easy_init() : nullptr);
    if (!handle) {
        result.outcome = UploadOutcome::NoTransferLibrary;
    } else {
        CURL* curl = handle.get();
        // Escaping keeps the name a single path component of the address: "my file#1" becomes
        // "my%20file%231", where a bare "#" would cut the name off.
        char* escaped = curl_easy_escape(curl, remoteName.c_str(), 0);
        const std::string address = "ftp://" + account.server + "/" + (escaped ? escaped : "");
        curl_free(escaped);
        TransferContext context{&m_Bytes, &m_Sent, &m_CancelRequested};
        curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.c_str());
        // The account never goes over a channel that is not encrypted, and the server proves
        // who it is first.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.certificateAuthorities.empty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, options.certificateAuthorities.c_str());
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(m_Bytes.size()));
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadNextBytes);
        curl_easy_setopt(curl, CURLOPT_READDATA, &context);
        // Progress calls are off by default; without this line KeepGoing would never run and
        // Cancel would wait for the transfer to end by itself.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &KeepGoing);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
        // Keeps curl from using signals for its timeouts, which is unsuitable in a process with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connect);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, options.stalled);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowestSpeed);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.stalled);
        // Caps the entire operation, connecting included, even while bytes still flow. At 100 kB a
        // second, the default 300 seconds allow at most about 30 MB.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.whole);
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.lastReplyCode);
        // The callbacks ran on this same thread, so the count needs no lock. An empty file counts
        // as whole, with 0 equal to 0.
        const bool whole = m_Sent == m_Bytes.size();
        const bool confirmed =
            result.lastReplyCode >= kFirstSuccessReply && result.lastReplyCode <= kLastSuccessReply;
        // All three must hold: curl reports no error, every byte was handed over, and the last
        // reply is a success such as 226.
        if (code == CURLE_OK && whole && confirmed) {
            result.outcome = UploadOutcome::Sent;
        } else {
            result.outcome = code == CURLE_OK ? UploadOutcome::TransferFailed
                                              : ClassifyFailure(code, m_Sent, result.lastReplyCode);
            // The library's own words may name the server, which is part of the account: only
            // the general description of the failure is kept.
            result.problem = code == CURLE_OK ? "the server did not confirm the whole file"
                                              : curl_easy_strerror(code);
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_ResultLock);
        m_Result = std::move(result);
    }
    // Cleared last, so a caller that sees IsRunning() turn false finds the result already stored.
    m_Running = false;
}

}  // namespace platform
