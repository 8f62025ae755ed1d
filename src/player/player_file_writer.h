#pragma once
// PlayerFileWriter: writes the player file on a thread of its own, so that a save made during a
// frame costs that frame only the snapshot of the file's text. Each write packs the text and
// replaces the file whole, as a save on the frame would; one write runs at a time, in the order
// the saves were made, and a newer snapshot replaces an older one that has not begun. The thread
// runs at the lowest priority, so that on a busy processor the frames go first. The profile set
// owns it and waits for it before it reads the file, writes the file itself or ends.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PlayerFileWriter {
public:
    PlayerFileWriter();
    // Finishes what was handed over first.
    ~PlayerFileWriter();
    PlayerFileWriter(const PlayerFileWriter&) = delete;
    PlayerFileWriter& operator=(const PlayerFileWriter&) = delete;

    // Hands over the text of the file for the path (absolute, as the host spells it).
    void Write(std::string path, std::vector<std::uint8_t> text);
    // Blocks until nothing is waiting or being written.
    void Wait();
    // Whether a write has failed since the last call; the failure is then forgotten.
    [[nodiscard]] bool TakeFailure();

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::string m_Path;
    std::vector<std::uint8_t> m_Text;
    bool m_Waiting = false;  // a snapshot waits in m_Path and m_Text
    bool m_Writing = false;
    bool m_Failed = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};

// The stored form of the text: one compressed block as the compressed object files hold it.
// Uses nothing but the general heap, so that any thread may call it; empty when packing failed.
[[nodiscard]] std::vector<std::uint8_t> PackPlayerFileText(const std::vector<std::uint8_t>& text);
