#pragma once

// A real file-transfer server on the loopback address, run for one test: it keeps its files in a
// folder of the game folder, accepts one account, and stops with the object (or by itself after
// two minutes, should the test die first). Unless it is the plain one, it speaks only over
// encrypted channels, with a certificate of its own that nobody trusts until told to.

#include <string>

#include "platform/process.h"

namespace fixtures {

class LoopbackFtpServer {
public:
    enum class Mode {
        Normal,
        DropMidTransfer,  // cuts its connections once part of an upload has arrived
        Silent,           // takes connections and never answers
        Plain,            // nothing encrypted; writes down everything its clients say
    };
    static constexpr const char* kUser = "tester";
    static constexpr const char* kPassword = "open sesame";

    explicit LoopbackFtpServer(Mode mode = Mode::Normal);
    ~LoopbackFtpServer();
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // False when the server could not be started (its interpreter or library is missing).
    bool IsRunning() const { return m_Port != 0; }
    int GetPort() const { return m_Port; }
    // "127.0.0.1:<port>".
    std::string GetServer() const;
    // Where the received files land, relative to the game folder.
    const std::string& GetHome() const { return m_Home; }
    // The encrypted server's own certificate, which no system trusts; the whole path.
    const std::string& GetCertificate() const { return m_Certificate; }
    // Everything the plain server's clients have said on its command channel, a line per
    // command.
    std::string GetReceived() const;

private:
    platform::Process m_Process;
    std::string m_Home;
    std::string m_Certificate;
    std::string m_Received;
    int m_Port = 0;
};

// A port on the loopback address on which nothing listens.
int FindClosedLoopbackPort();

}  // namespace fixtures
