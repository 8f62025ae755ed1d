/*
 * Runs a Python server script as a child process and learns its port from a file. The constructor
 * makes the folders, launches the script with its mode, paths and account, then polls for the port
 * file. If the folders, the launch or the wait fail, m_Port stays 0, which is what IsRunning
 * tests.
 */
#include "support/platform/loopback_ftp_server.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "support/game_folder.h"

namespace fixtures {

namespace {

constexpr auto kStartWait = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

const char* ModeName(LoopbackFtpServer::Mode mode) {
    switch (mode) {
    case LoopbackFtpServer::Mode::DropMidTransfer:
        return "drop";
    case LoopbackFtpServer::Mode::Silent:
        return "silent";
    case LoopbackFtpServer::Mode::Plain:
        return "plain";
    case LoopbackFtpServer::Mode::Normal:
        break;
    }
    return "normal";
}

// Counts from 1, so each server of this process gets its own folder (FtpServer1, FtpServer2) and
// does not pick up the port file of an earlier one.
int NextServerNumber() {
    static int number = 0;
    return ++number;
}

}  // namespace

LoopbackFtpServer::LoopbackFtpServer(Mode mode) {
    const std::string name = "FtpServer" + std::to_string(NextServerNumber());
    // Home and received stay relative to the game folder, while the script is given whole paths
    // through GetGamePath.
    m_Home = name + "/Home";
    const std::string portFile = GetGamePath(name + "/port");
    m_Certificate = GetGamePath(name + "/certificate.pem");
    m_Received = name + "/received";
    if (!platform::CreateFolder(name) || !platform::CreateFolder(m_Home))
        return;
    const std::vector<std::string> arguments = {PARVEL_SYSTEM_PYTHON,
                                                GetTestDataPath("platform/loopback_ftp_server.py"),
                                                ModeName(mode),
                                                portFile,
                                                GetGamePath(m_Home),
                                                kUser,
                                                kPassword};
    if (!m_Process.Start(arguments, platform::ProcessOptions{"", true}))
        return;
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    // Watching the process as well ends the wait early when the script exits at once, instead of
    // using up the full 20 seconds.
    while (std::chrono::steady_clock::now() < deadline && m_Process.IsRunning()) {
        if (const std::optional<std::string> port = ReadGameFile(name + "/port")) {
            m_Port = std::stoi(*port);
            return;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

LoopbackFtpServer::~LoopbackFtpServer() {
    // SIGKILL cannot be caught or ignored, so even a silent server ends; the Wait after it
    // collects the child.
    if (m_Process.IsStarted() && m_Process.IsRunning()) {
        (void)kill(m_Process.GetId(), SIGKILL);
        (void)m_Process.Wait();
    }
}

std::string LoopbackFtpServer::GetServer() const {
    return "127.0.0.1:" + std::to_string(m_Port);
}

std::string LoopbackFtpServer::GetReceived() const {
    // A file that is not there reads as an empty string.
    return ReadGameFile(m_Received).value_or("");
}

// The zeroed address asks for port 0, so the system picks a free one, which getsockname reports.
// The socket is bound but never listens, and is closed before the return. The result is 0 if
// either call fails.
int FindClosedLoopbackPort() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(listener);
    return port;
}

}  // namespace fixtures
