/*
 * Builds the account in two layers: settings from the file, if ReadPrivateText accepts it, then
 * environment variables over them. ReadOwnerOnlyAccountFile may return an incomplete account,
 * because usability is judged only in ReadUploadAccount after both layers are merged. One source
 * can thus complete the other.
 */
#include "platform/upload_account.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/file_system.h"

namespace platform {

namespace {

constexpr mode_t kGroupAndOthers = S_IRWXG | S_IRWXO;
// An account file is a few lines; anything larger is not one.
constexpr std::size_t kMaxAccountFileBytes = 4096;

// Opened without following a link and checked on the open file itself, so that what is checked
// is what is read.
std::optional<std::string> ReadPrivateText(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_CLOEXEC keeps the
    // descriptor out of programs started by exec.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<std::string> text;
    // Mode 0600 passes, while 0640 is refused for its group bit. The type is checked before the
    // size is relied on.
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        (status.st_mode & kGroupAndOthers) == 0 &&
        static_cast<std::size_t>(status.st_size) <= kMaxAccountFileBytes) {
        std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t done = 0;
        // A read may deliver less than asked, so it repeats. An error or an early end leaves done
        // short, and the partial text is discarded.
        while (done < bytes.size()) {
            const ssize_t got = read(descriptor, bytes.data() + done, bytes.size() - done);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        if (done == bytes.size())
            text = std::move(bytes);
    }
    close(descriptor);
    return text;
}

bool TakeSetting(std::string_view line, std::string_view key, std::string& value) {
    // A key with nothing after it does not count, so "User=" leaves the value as it was. The match
    // is exact in case and spacing.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key)
        return false;
    value = std::string(line.substr(key.size()));
    return true;
}

void TakeFromEnvironment(const char* variable, std::string& value) {
    // A variable that is set but empty still replaces the file's value.
    if (const char* set = std::getenv(variable))
        value = set;
}

}  // namespace

std::optional<UploadAccount> ReadOwnerOnlyAccountFile(std::string_view path) {
    const std::optional<std::string> text = ReadPrivateText(ResolvePath(path));
    if (!text)
        return std::nullopt;
    UploadAccount account;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // Without a further line break, end is npos and the line takes everything left, so the
        // last line needs no terminator.
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        (void)(TakeSetting(line, "Server=", account.server) ||
               TakeSetting(line, "User=", account.user) ||
               TakeSetting(line, "Password=", account.password));
    }
    return account;
}

std::optional<UploadAccount> ReadUploadAccount(std::string_view accountFile) {
    // A refused or missing file counts as an empty account, so the environment alone can supply
    // all three settings.
    UploadAccount account = ReadOwnerOnlyAccountFile(accountFile).value_or(UploadAccount{});
    TakeFromEnvironment(kUploadServerVariable, account.server);
    TakeFromEnvironment(kUploadUserVariable, account.user);
    TakeFromEnvironment(kUploadPasswordVariable, account.password);
    if (!FileUpload::IsUsableAccount(account))
        return std::nullopt;
    return account;
}

}  // namespace platform
