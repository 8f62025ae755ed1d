/*
 * Sends the saved player file to FTP servers that run on this machine and checks both the file
 * that arrives and the text a screen would show. A test puts the account into environment
 * variables, sets the trusted certificate in the upload options, starts the upload through its
 * script statement and then asks script expressions until it is over. The upload is one shared
 * object that works on while the test continues, so the fixture shuts it down before and after
 * each test. Each server has a mode that makes it behave or fail in a particular way.
 */
#include "player/player_data_upload.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/file_system.h"
#include "platform/upload_account.h"
#include "player/player_profile_set.h"
#include "script/expression_value.h"
#include "support/game_folder.h"
#include "support/platform/loopback_ftp_server.h"
#include "support/player/player_fixture.h"
#include "support/script/script_fixtures.h"

using fixtures::LoopbackFtpServer;

namespace {

constexpr float kStep = 1.0f / 60.0f;

void RunUploadStatement() {
    std::unique_ptr<CStatement> statement =
        fixtures::ReadAs<CStatement>("CStatementFTPPlayerData\n{\n}\n");
    ASSERT_NE(statement, nullptr);
    statement->Begin();
    // The statement completes in its first execution even though the upload goes on, so the result
    // has to be awaited separately.
    EXPECT_EQ(fixtures::ExecutionsUntilDone(*statement, kStep, 1), 1);
}

CExpressionValue Evaluate(const char* className) {
    std::unique_ptr<CExpression> expression =
        fixtures::ReadAs<CExpression>(std::string(className) + "\n{\n}\n");
    CExpressionValue value;
    // A class name that does not read is recorded as a failure, and the unset value then goes back
    // to the caller.
    if (expression == nullptr) {
        ADD_FAILURE() << className;
        return value;
    }
    ScriptContext context;
    expression->Evaluate(context, value);
    return value;
}

bool IsInProgress() {
    return Evaluate("CExpressionIsFTPInProgress").IsTrue();
}

std::string ResultText() {
    return Evaluate("CExpressionFTPResultString").GetString().CStr();
}

// As a screen would: asks every frame until the upload is over (bounded, so a hang fails).
std::string WaitForResultText() {
    // The steady clock is not moved by changes to the system time, so the limit holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (IsInProgress() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Fails when the loop ended at the deadline. The text is still returned, so the caller's
    // comparison shows what the upload reported last.
    EXPECT_FALSE(IsInProgress());
    return ResultText();
}

class PlayerDataUploadTest : public fixtures::PlayerDataTest {
protected:
    void SetUp() override {
        fixtures::PlayerDataTest::SetUp();
        // The upload outlives a test, so anything left from an earlier one is ended first. The
        // options are set afterwards, so that they apply to the upload this test uses.
        ShutDownPlayerDataUpload();
        GetPlayerDataUpload().SetOptions(QuickOptions());
    }
    void TearDown() override {
        // The upload is stopped before the environment changes, since changing it while another
        // thread may read it is a data race. The base fixture is taken down last, in the reverse
        // order of SetUp.
        ShutDownPlayerDataUpload();
        for (const char* variable : {platform::kUploadServerVariable, platform::kUploadUserVariable,
                                     platform::kUploadPasswordVariable})
            unsetenv(variable);
        fixtures::PlayerDataTest::TearDown();
    }
    // Short limits: every server here is on this machine.
    static platform::UploadOptions QuickOptions() {
        platform::UploadOptions quick;
        quick.connect = quick.stalled = 5;
        quick.whole = 30;
        return quick;
    }
    // The next uploads trust the server's own certificate.
    static void TrustServer(const LoopbackFtpServer& server) {
        // SetOptions takes a whole set of options, so the short limits are put in again beside the
        // certificate.
        platform::UploadOptions options = QuickOptions();
        options.certificateAuthorities = server.GetCertificate();
        GetPlayerDataUpload().SetOptions(options);
    }
    static void UseAccount(const std::string& server, const char* password) {
        // The last argument of setenv makes it overwrite, so a value from the calling shell or
        // from an earlier case does not remain.
        setenv(platform::kUploadServerVariable, server.c_str(), 1);
        setenv(platform::kUploadUserVariable, LoopbackFtpServer::kUser, 1);
        setenv(platform::kUploadPasswordVariable, password, 1);
    }
    static std::vector<std::string> ReceivedFiles(const LoopbackFtpServer& server) {
        std::vector<std::string> names;
        for (const platform::FolderEntry& entry : platform::ListFolder(server.GetHome()))
            names.push_back(entry.name);
        return names;
    }
};

}  // namespace

TEST(FtpFileNames, TheRemoteNameIsTheInstallationAndTheLocalMinute) {
    // The first case reads as year 26, month 12, day 29, hour 01 and minute 30. The fourth field,
    // 2 here, does not appear in the name. The second case shows that each part is padded to two
    // digits.
    const std::pair<platform::LocalTime, const char*> cases[] = {
        {{2026, 12, 29, 2, 1, 30}, "ID42-2612290130-Player.dat"},
        {{2009, 1, 5, 1, 4, 7}, "ID42-0901050407-Player.dat"},
    };
    for (const auto& [time, name] : cases)
        EXPECT_STREQ(BuildFtpFileNames(42, time).remoteName.CStr(), name);
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so the number has to be
    // printed as unsigned. The year 2000 becomes 00.
    EXPECT_STREQ(BuildFtpFileNames(4000000000u, {2000, 10, 31, 2, 23, 59}).remoteName.CStr(),
                 "ID4000000000-0010312359-Player.dat");
    EXPECT_STREQ(BuildFtpFileNames(1, {}).localPlayerFile.CStr(), "Player.dat");
}

TEST_F(PlayerDataUploadTest, TheSavedPlayerFileArrivesOnceAndTheScreenHearsOfIt) {
    LoopbackFtpServer server;
    ASSERT_TRUE(server.IsRunning());
    UseAccount(server.GetServer(), LoopbackFtpServer::kPassword);
    TrustServer(server);
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    EXPECT_EQ(ResultText(), "");

    RunUploadStatement();
    // A second start while the first has not been seen to end does nothing.
    RunUploadStatement();
    EXPECT_EQ(ResultText(), upload_texts::kPending);
    EXPECT_EQ(WaitForResultText(), upload_texts::kSent);

    const std::vector<std::string> received = ReceivedFiles(server);
    ASSERT_EQ(received.size(), 1u);
    // The comparison below drops the last 13 characters of each name, two for the minute and 11
    // for "-Player.dat". The installation number, the date and the hour remain.
    const std::string expected =
        BuildFtpFileNames(GetPlayerProfileSet().GetGuid(), platform::Clock::GetLocalTime())
            .remoteName.CStr();
    // Names carry the minute, which may just have turned.
    EXPECT_EQ(received[0].substr(0, received[0].size() - 13),
              expected.substr(0, expected.size() - 13));
    EXPECT_EQ(fixtures::ReadGameFile(server.GetHome() + "/" + received[0]), PlayerFileBytes());
    // The log file belongs to failures; an upload that succeeds leaves none.
    EXPECT_FALSE(platform::Exists(FtpFileNames::kLogFile));
}

TEST_F(PlayerDataUploadTest, WhileSavingIsOffTheFileOnDiskIsSentAsItWas) {
    LoopbackFtpServer server;
    ASSERT_TRUE(server.IsRunning());
    UseAccount(server.GetServer(), LoopbackFtpServer::kPassword);
    TrustServer(server);
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    // Taken while only Ada is in the file. Adding Bert afterwards changes the set in memory alone,
    // so an upload that wrote the set out first would send different bytes.
    const std::string before = PlayerFileBytes();
    GetPlayerProfileSet().DisableSaving();
    (void)GetPlayerProfileSet().AddPlayer("Bert");

    RunUploadStatement();
    EXPECT_EQ(WaitForResultText(), upload_texts::kSent);
    const std::vector<std::string> received = ReceivedFiles(server);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(fixtures::ReadGameFile(server.GetHome() + "/" + received[0]), before);
}

TEST_F(PlayerDataUploadTest, EveryFailureEndsInItsText) {
    LoopbackFtpServer normal;
    LoopbackFtpServer dropping(LoopbackFtpServer::Mode::DropMidTransfer);
    LoopbackFtpServer plain(LoopbackFtpServer::Mode::Plain);
    ASSERT_TRUE(normal.IsRunning());
    ASSERT_TRUE(dropping.IsRunning());
    ASSERT_TRUE(plain.IsRunning());
    // With saving off the file on disk goes as it is: here one large enough that the transfer
    // is cut while it runs.
    GetPlayerProfileSet().DisableSaving();
    std::string bytes(2 * 1024 * 1024, '\0');
    // A linear congruential generator with a fixed start, so each run sends the same bytes. The
    // unsigned arithmetic wraps on overflow, and the top eight bits are used because the low bits
    // of such a generator repeat after short cycles.
    std::uint32_t noise = 12345;
    for (char& byte : bytes)
        byte = static_cast<char>((noise = noise * 1103515245u + 12345u) >> 24);
    WritePlayerFile(bytes);

    const std::string closed = "127.0.0.1:" + std::to_string(fixtures::FindClosedLoopbackPort());
    // The message has a place for the name of the log file, so the expected text is built from the
    // same format. The lambda is called at once, which allows the string to be const.
    const std::string unknownProblem = [] {
        DString text;
        text.Format(upload_texts::kUnknownProblem, FtpFileNames::kLogFile);
        return std::string(text.CStr());
    }();
    struct Case {
        const char* what;
        // The server whose certificate is trusted, which need not be the one addressed: in the
        // closed port case nothing listens at the address.
        const LoopbackFtpServer& trusted;
        std::string server;
        const char* password;
        std::string expected;
    };
    // The text tells how far an upload came. A server name with a path or an empty password stops
    // it before it starts, a refused login or a closed port counts as not connecting, and the
    // other failures point to the log.
    const Case cases[] = {
        {"wrong password", normal, normal.GetServer(), "not the password",
         upload_texts::kCouldNotConnect},
        {"closed port", normal, closed, LoopbackFtpServer::kPassword,
         upload_texts::kCouldNotConnect},
        {"server with a path", normal, normal.GetServer() + "/x", LoopbackFtpServer::kPassword,
         upload_texts::kCouldNotStart},
        {"empty password", normal, normal.GetServer(), "", upload_texts::kCouldNotStart},
        {"server without encryption", plain, plain.GetServer(), LoopbackFtpServer::kPassword,
         unknownProblem},
        {"dropped mid-transfer", dropping, dropping.GetServer(), LoopbackFtpServer::kPassword,
         unknownProblem},
    };
    // Each case waits for its upload to end before the next begins, because a start during a
    // running upload does nothing.
    for (const Case& c : cases) {
        UseAccount(c.server, c.password);
        TrustServer(c.trusted);
        RunUploadStatement();
        EXPECT_EQ(WaitForResultText(), c.expected) << c.what;
    }
    // The upload has to give up before it sends the password to a server that offers no
    // encryption.
    EXPECT_EQ(plain.GetReceived().find(LoopbackFtpServer::kPassword), std::string::npos);
    // The log tells what happened without the account.
    const std::optional<std::string> log = fixtures::ReadGameFile(FtpFileNames::kLogFile);
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("Transfer failed: "), std::string::npos);
    // The dropping server belongs to the last case, so its failure is the latest one when the log
    // is read.
    EXPECT_EQ(log->find(dropping.GetServer()), std::string::npos);
    EXPECT_EQ(log->find(LoopbackFtpServer::kPassword), std::string::npos);
    EXPECT_EQ(log->find(LoopbackFtpServer::kUser), std::string::npos);

    for (const char* variable : {platform::kUploadServerVariable, platform::kUploadUserVariable,
                                 platform::kUploadPasswordVariable})
        unsetenv(variable);
    // Without an account the statement still completes, and the failure is known at once, so there
    // is nothing to wait for.
    RunUploadStatement();
    EXPECT_FALSE(IsInProgress());
    EXPECT_EQ(ResultText(), upload_texts::kCouldNotStart);
}

TEST_F(PlayerDataUploadTest, WithoutAPlayerFileOnDiskNothingIsSent) {
    LoopbackFtpServer server;
    ASSERT_TRUE(server.IsRunning());
    UseAccount(server.GetServer(), LoopbackFtpServer::kPassword);
    TrustServer(server);
    // No player was added, so there is no file on disk yet, and with saving off none can be
    // written for the upload.
    GetPlayerProfileSet().DisableSaving();
    RunUploadStatement();
    EXPECT_FALSE(IsInProgress());
    EXPECT_EQ(ResultText(), upload_texts::kSnapshotFailed);
    EXPECT_TRUE(ReceivedFiles(server).empty());
}

TEST_F(PlayerDataUploadTest, TheShutDownStopsAnUploadThatHangs) {
    LoopbackFtpServer silent(LoopbackFtpServer::Mode::Silent);
    ASSERT_TRUE(silent.IsRunning());
    UseAccount(silent.GetServer(), LoopbackFtpServer::kPassword);
    ASSERT_TRUE(GetPlayerProfileSet().AddPlayer("Ada"));
    // Returns although the server never answers, so starting an upload must not wait for the
    // connection.
    RunUploadStatement();
    // The game goes on while the server says nothing.
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_TRUE(IsInProgress());
    // The server never ends this upload, so the shut-down has to. Asking for the state afterwards
    // is still allowed and reports that nothing is running.
    ShutDownPlayerDataUpload();
    EXPECT_FALSE(IsInProgress());
}
