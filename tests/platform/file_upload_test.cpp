/*
 * Runs FileUpload against FTP servers on the loopback interface and reads upload accounts from
 * files and the environment. Start checks the account and the name, then hands the transfer to a
 * worker; callers poll IsRunning and collect the outcome with TakeResult, which gives it out once.
 * The servers play different roles, such as normal, dropping, silent or without encryption, and
 * the tests look at the server's folder or at what it heard instead of relying on the reported
 * outcome alone. The account tests share the process environment, so their fixture clears it
 * around each test.
 */
#include "platform/file_upload.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "platform/upload_account.h"
#include "support/game_folder.h"
#include "support/platform/loopback_ftp_server.h"

using namespace platform;
using fixtures::LoopbackFtpServer;

namespace {

// The fixed seed gives the same bytes on each run, so a failure can be repeated and the received
// file compared.
std::vector<std::uint8_t> RandomBytes(std::size_t count) {
    std::mt19937 generator(17);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// Bounded: a transfer that never ends fails the test instead of hanging it.
std::optional<UploadResult> WaitForResult(FileUpload& upload) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (upload.IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Past the deadline the transfer is still running and TakeResult comes back empty, so the
    // caller's has_value check is what reports the timeout.
    return upload.TakeResult();
}

UploadAccount AccountFor(const LoopbackFtpServer& server) {
    return {server.GetServer(), LoopbackFtpServer::kUser, LoopbackFtpServer::kPassword};
}

// Short limits: every server here is on this machine.
UploadOptions QuickOptions() {
    UploadOptions options;
    options.connect = options.stalled = 5;
    options.whole = 30;
    return options;
}

// Quick, and trusting the server's own certificate.
UploadOptions TrustingOptions(const LoopbackFtpServer& server) {
    // Without this certificate the transfer to the encrypting server is refused, so tests that
    // expect success, a rejected login or a drop in mid-transfer start from these options.
    UploadOptions options = QuickOptions();
    options.certificateAuthorities = server.GetCertificate();
    return options;
}

}  // namespace

TEST(FileUpload, RefusesAccountsAndNamesThatCouldChangeTheTransfer) {
    // The flag tells whether the account is usable. The server may be a name, an IPv4 address or a
    // bracketed IPv6 address, with an optional port from 1 to 65535, so 0, 70000 and "21x" fail.
    // Characters that have a meaning in a URL are refused in the server but allowed in the
    // password, as "p@ss:/?#" shows. Control characters are refused in all three fields, and none
    // of them may be empty.
    const std::pair<UploadAccount, bool> accounts[] = {
        {{"ftp.example.org", "user", "secret word"}, true},
        {{"127.0.0.1:2121", "user", "p@ss:/?#"}, true},
        {{"[::1]:21", "user", "secret"}, true},
        {{"", "user", "secret"}, false},
        {{"host", "", "secret"}, false},
        {{"host", "user", ""}, false},
        {{"host", "user", "line\nbreak"}, false},
        {{"host", "us\ter", "secret"}, false},
        {{"host\r", "user", "secret"}, false},
        {{"host/path", "user", "secret"}, false},
        {{"evil@host", "user", "secret"}, false},
        {{"host?x=1", "user", "secret"}, false},
        {{"host name", "user", "secret"}, false},
        {{"-option", "user", "secret"}, false},
        {{"host:0", "user", "secret"}, false},
        {{"host:70000", "user", "secret"}, false},
        {{"host:21x", "user", "secret"}, false},
        {{"[::1", "user", "secret"}, false},
    };
    // The message names the server and leaves out the password, so a failing case does not print
    // it.
    for (const auto& [account, usable] : accounts)
        EXPECT_EQ(FileUpload::IsUsableAccount(account), usable) << account.server;

    // The name has to stay a single path part: a separator or ".." would lead to another folder,
    // and a line break would end the FTP command early and start a new one.
    const std::pair<const char*, bool> names[] = {
        {"ID42-2612290130-Player.dat", true},
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {"x\ny", false},
    };
    for (const auto& [name, usable] : names)
        EXPECT_EQ(FileUpload::IsUsableRemoteName(name), usable) << name;

    // Start applies the same checks itself, so a caller that skips them still gets false and no
    // worker is left running.
    FileUpload upload;
    EXPECT_FALSE(upload.Start({"host/x", "u", "p"}, "name", {1, 2, 3}));
    EXPECT_FALSE(upload.IsRunning());
}

TEST(FileUpload, TheFileArrivesByteForByteUnderItsName) {
    LoopbackFtpServer server;
    ASSERT_TRUE(server.IsRunning());
    // Large enough to take many reads and several network packets.
    const std::vector<std::uint8_t> bytes = RandomBytes(300 * 1024);
    FileUpload upload;
    ASSERT_TRUE(upload.Start(AccountFor(server), "ID7-2612290130-Player.dat", bytes,
                             TrustingOptions(server)));
    // One transfer at a time.
    EXPECT_FALSE(upload.Start(AccountFor(server), "Other.dat", {1}, TrustingOptions(server)));
    const std::optional<UploadResult> result = WaitForResult(upload);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, UploadOutcome::Sent) << result->problem;

    // Reads the file from the server's own folder, so the check does not depend on what the
    // uploader reports.
    const std::optional<std::string> arrived =
        fixtures::ReadGameFile(server.GetHome() + "/ID7-2612290130-Player.dat");
    ASSERT_TRUE(arrived.has_value());
    EXPECT_EQ(*arrived, std::string(bytes.begin(), bytes.end()));
    // The result was handed out above, and a second request finds nothing.
    EXPECT_FALSE(upload.TakeResult().has_value());
}

TEST(FileUpload, FailuresEndInAFailureAndNeverInSuccess) {
    LoopbackFtpServer normal;
    LoopbackFtpServer dropping(LoopbackFtpServer::Mode::DropMidTransfer);
    ASSERT_TRUE(normal.IsRunning());
    ASSERT_TRUE(dropping.IsRunning());
    const int closedPort = fixtures::FindClosedLoopbackPort();
    ASSERT_NE(closedPort, 0);

    struct Case {
        const char* what;
        UploadAccount account;
        UploadOptions options;
        UploadOutcome expected;
    };
    // The wrong password goes with trusting options on purpose: the encryption has to succeed
    // first so that the login is what fails. The closed port has no certificate to trust, so it
    // takes the plain quick options. A refused login and a refused connection share one outcome,
    // while a connection lost later has its own.
    const Case cases[] = {
        {"wrong password",
         {normal.GetServer(), LoopbackFtpServer::kUser, "not the password"},
         TrustingOptions(normal),
         UploadOutcome::CouldNotConnect},
        {"closed port",
         {"127.0.0.1:" + std::to_string(closedPort), "tester", "secret"},
         QuickOptions(),
         UploadOutcome::CouldNotConnect},
        {"dropped mid-transfer", AccountFor(dropping), TrustingOptions(dropping),
         UploadOutcome::TransferFailed},
    };
    for (const Case& c : cases) {
        FileUpload upload;
        // Two mebibytes give the dropping server a long enough transfer to break off in the
        // middle.
        ASSERT_TRUE(upload.Start(c.account, "Player.dat", RandomBytes(2 * 1024 * 1024), c.options))
            << c.what;
        const std::optional<UploadResult> result = WaitForResult(upload);
        ASSERT_TRUE(result.has_value()) << c.what;
        EXPECT_EQ(result->outcome, c.expected) << c.what << ": " << result->problem;
        // The library's words never carry the account.
        EXPECT_EQ(result->problem.find(c.account.password), std::string::npos) << c.what;
        // The address is kept out of the problem text as well as the password, so the text can be
        // shown or logged without giving the account away.
        EXPECT_EQ(result->problem.find("127.0.0.1"), std::string::npos) << c.what;
    }
}

TEST(FileUpload, AServerThatNeverAnswersDoesNotHoldUpTheCallerOrTheExit) {
    LoopbackFtpServer silent(LoopbackFtpServer::Mode::Silent);
    ASSERT_TRUE(silent.IsRunning());
    // Held by pointer so that the test can destroy the upload at a chosen moment, while the silent
    // server is still alive.
    auto upload = std::make_unique<FileUpload>();
    // Uses the default limits, not the quick ones, so that Cancel is what ends the transfer.
    ASSERT_TRUE(upload->Start(AccountFor(silent), "Player.dat", RandomBytes(1024)));
    // Start came back while the server has not said a word.
    EXPECT_TRUE(upload->IsRunning());
    EXPECT_FALSE(upload->TakeResult().has_value());
    upload->Cancel();
    // Cancel returns with the transfer already over: no polling is needed before the result can be
    // taken, and the same object can then be started again.
    EXPECT_FALSE(upload->IsRunning());
    const std::optional<UploadResult> result = upload->TakeResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, UploadOutcome::Cancelled);

    // Destroying a running transfer cancels it and waits for its worker.
    ASSERT_TRUE(upload->Start(AccountFor(silent), "Player.dat", RandomBytes(1024)));
    upload.reset();
}

// The environment belongs to the whole process and wins over the file. Clearing it before each
// test keeps out settings from the shell that started the run, and clearing it afterwards keeps
// these values from reaching later tests.
class UploadAccountTest : public ::testing::Test {
protected:
    void SetUp() override { ClearEnvironment(); }
    void TearDown() override { ClearEnvironment(); }
    static void ClearEnvironment() {
        for (const char* variable :
             {kUploadServerVariable, kUploadUserVariable, kUploadPasswordVariable})
            unsetenv(variable);
    }
    // chmod follows the write because permissions given at creation are narrowed by the umask;
    // setting them afterwards gives exactly the mode under test. If the write fails, chmod is not
    // tried.
    static bool WriteAccountFile(const char* name, const char* text, mode_t mode) {
        return fixtures::WriteGameFile(name, text) &&
               chmod(fixtures::GetGamePath(name).c_str(), mode) == 0;
    }
};

TEST_F(UploadAccountTest, ComesFromAnOwnerOnlyFileOrTheEnvironment) {
    EXPECT_FALSE(ReadUploadAccount("Missing.txt").has_value());

    // The text mixes what the reader has to cope with: a comment line, Windows line ends, and
    // spaces around the password. The carriage return is dropped, but the spaces belong to the
    // value, so " two words " is expected with both of them.
    ASSERT_TRUE(WriteAccountFile("Account.txt",
                                 "# the game's server\r\nServer=files.example.org\r\n"
                                 "User=parvel\r\nPassword= two words \r\n",
                                 S_IRUSR | S_IWUSR));
    std::optional<UploadAccount> account = ReadUploadAccount("Account.txt");
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->server, "files.example.org");
    EXPECT_EQ(account->user, "parvel");
    EXPECT_EQ(account->password, " two words ");

    // The environment wins, setting by setting.
    setenv(kUploadPasswordVariable, "from outside", 1);
    account = ReadUploadAccount("Account.txt");
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->password, "from outside");
    EXPECT_EQ(account->user, "parvel");
    // An empty setting is refused, not taken from the file.
    setenv(kUploadPasswordVariable, "", 1);
    EXPECT_FALSE(ReadUploadAccount("Account.txt").has_value());
    // A control character in the environment is refused too, even though the file still holds a
    // good password.
    setenv(kUploadPasswordVariable, "bad\x01", 1);
    EXPECT_FALSE(ReadUploadAccount("Account.txt").has_value());
    // Leaves the environment empty again, so the last part proves that three variables are enough
    // without a file.
    ClearEnvironment();

    setenv(kUploadServerVariable, "127.0.0.1:21", 1);
    setenv(kUploadUserVariable, "u", 1);
    setenv(kUploadPasswordVariable, "p", 1);
    EXPECT_TRUE(ReadUploadAccount("Missing.txt").has_value());
}

TEST_F(UploadAccountTest, RefusesAFileOthersMayReadOrChange) {
    const char* text = "Server=files.example.org\nUser=parvel\nPassword=secret\n";
    // Each mode is owner read and write plus one extra bit: 0640 lets the group read, 0604 lets
    // others read and 0602 lets others write. One such bit is enough for refusal, although the
    // content is complete.
    const mode_t modes[] = {S_IRUSR | S_IWUSR | S_IRGRP, S_IRUSR | S_IWUSR | S_IROTH,
                            S_IRUSR | S_IWUSR | S_IWOTH};
    for (mode_t mode : modes) {
        ASSERT_TRUE(WriteAccountFile("Open.txt", text, mode));
        EXPECT_FALSE(ReadUploadAccount("Open.txt").has_value()) << std::oct << mode;
    }
    // Here the mode is right, so the missing password alone causes the refusal.
    ASSERT_TRUE(
        WriteAccountFile("Open.txt", "Server=files.example.org\nUser=parvel\n", S_IRUSR | S_IWUSR));
    EXPECT_FALSE(ReadUploadAccount("Open.txt").has_value());
}

TEST(FileUpload, AnEncryptingServerIsTrustedOnlyWithAVerifiedCertificate) {
    LoopbackFtpServer server;
    ASSERT_TRUE(server.IsRunning());
    const std::vector<std::uint8_t> bytes = RandomBytes(64 * 1024);

    // Its certificate is signed by nobody the system trusts: nothing is sent.
    FileUpload refused;
    ASSERT_TRUE(refused.Start(AccountFor(server), "Refused.dat", bytes, QuickOptions()));
    const std::optional<UploadResult> refusal = WaitForResult(refused);
    ASSERT_TRUE(refusal.has_value());
    // Accepts whichever failure is reported; what counts is that it is not a success and that no
    // file appears on the server.
    EXPECT_NE(refusal->outcome, UploadOutcome::Sent);
    EXPECT_FALSE(fixtures::ReadGameFile(server.GetHome() + "/Refused.dat").has_value());

    // Trusted, it gets the file over channels it would not open without encryption.
    FileUpload upload;
    // Same server and same bytes as the refused attempt; the options differ only in the trusted
    // certificate.
    ASSERT_TRUE(upload.Start(AccountFor(server), "Trusted.dat", bytes, TrustingOptions(server)));
    const std::optional<UploadResult> result = WaitForResult(upload);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, UploadOutcome::Sent) << result->problem;
    EXPECT_EQ(fixtures::ReadGameFile(server.GetHome() + "/Trusted.dat"),
              std::string(bytes.begin(), bytes.end()));
}

TEST(FileUpload, AServerThatCannotEncryptHearsNeitherTheUserNorThePassword) {
    LoopbackFtpServer plain(LoopbackFtpServer::Mode::Plain);
    ASSERT_TRUE(plain.IsRunning());
    FileUpload upload;
    ASSERT_TRUE(upload.Start(AccountFor(plain), "Plain.dat", RandomBytes(1024), QuickOptions()));
    const std::optional<UploadResult> result = WaitForResult(upload);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, UploadOutcome::TransferFailed) << result->problem;
    EXPECT_FALSE(fixtures::ReadGameFile(plain.GetHome() + "/Plain.dat").has_value());

    // The server heard the request for encryption, and at most a goodbye after its refusal.
    const std::string received = plain.GetReceived();
    // AUTH is the FTP command that asks for encryption, and it goes out before any login.
    EXPECT_NE(received.find("AUTH "), std::string::npos) << received;
    EXPECT_EQ(received.find(LoopbackFtpServer::kPassword), std::string::npos) << received;
    EXPECT_EQ(received.find(LoopbackFtpServer::kUser), std::string::npos) << received;
    // Goes through the commands line by line, so a USER or PASS command would fail the test even
    // if its argument did not contain the known name or password.
    std::istringstream lines(received);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.starts_with("AUTH ") || line == "QUIT") << line;
}
