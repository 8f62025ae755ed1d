#include "player/player_file_writer.h"

#include <memory>
#include <span>
#include <utility>

#include "foundation/files/zlib_codec.h"
#include "platform/atomic_file_writer.h"
#include "platform/thread_priority.h"

namespace {

void AppendU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool ReplaceWith(const std::string& path, const std::vector<std::uint8_t>& text) {
    const std::vector<std::uint8_t> packed = PackPlayerFileText(text);
    if (packed.empty())
        return false;
    platform::AtomicFileWriter file;
    return file.Open(path) && file.Write(std::span(packed)) && file.Commit();
}

}  // namespace

std::vector<std::uint8_t> PackPlayerFileText(const std::vector<std::uint8_t>& text) {
    ZlibCodec codec;
    std::unique_ptr<std::uint8_t[]> packed;
    const auto size = static_cast<std::uint32_t>(text.size());
    const std::uint32_t packedSize =
        codec.Compress(packed, text.data(), size, kCompressedFileLevel);
    if (packedSize == 0)
        return {};
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kHeaderSize = 9;  // the marker and two sizes
    bytes.reserve(kHeaderSize + packedSize);
    bytes.push_back(kCompressedBlockMarker);
    AppendU32(bytes, packedSize);
    AppendU32(bytes, size);
    bytes.insert(bytes.end(), packed.get(), packed.get() + packedSize);
    return bytes;
}

PlayerFileWriter::PlayerFileWriter() : m_Thread([this] { Run(); }) {}

PlayerFileWriter::~PlayerFileWriter() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void PlayerFileWriter::Write(std::string path, std::vector<std::uint8_t> text) {
    {
        std::lock_guard lock(m_Mutex);
        m_Path = std::move(path);
        m_Text = std::move(text);
        m_Waiting = true;
    }
    m_Changed.notify_all();
}

void PlayerFileWriter::Wait() {
    std::unique_lock lock(m_Mutex);
    m_Changed.wait(lock, [this] { return !m_Waiting && !m_Writing; });
}

bool PlayerFileWriter::TakeFailure() {
    std::lock_guard lock(m_Mutex);
    return std::exchange(m_Failed, false);
}

void PlayerFileWriter::Run() {
    // A save made in a frame is written while the frames go on; on a processor they share, the
    // frames come first. Whoever must see the file waits for the write and so lets it run.
    (void)platform::LowerCurrentThreadPriority();
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Changed.wait(lock, [this] { return m_Waiting || m_Stopping; });
        // What was handed over is written before the thread ends.
        if (!m_Waiting)
            return;
        const std::string path = std::move(m_Path);
        const std::vector<std::uint8_t> text = std::move(m_Text);
        m_Waiting = false;
        m_Writing = true;
        lock.unlock();
        const bool written = ReplaceWith(path, text);
        lock.lock();
        m_Writing = false;
        m_Failed = m_Failed || !written;
        m_Changed.notify_all();
    }
}
