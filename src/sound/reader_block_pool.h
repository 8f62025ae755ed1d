#pragma once

// Readers take their large scratch buffers and decoder records from pools, so that starting and
// stopping music does not churn the heap. A pool hands out its first free block or makes a new
// one; blocks return to it and are freed only when the pool goes (at process exit). The pools
// are shared by the main thread and the music thread, under a lock.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class ReaderBlockPool {
public:
    // Made with `initialBlocks` free blocks.
    ReaderBlockPool(std::size_t blockBytes, std::size_t initialBlocks);

    [[nodiscard]] std::byte* Take();
    void Give(std::byte* block);

    [[nodiscard]] std::size_t GetBlockBytes() const { return m_BlockBytes; }
    [[nodiscard]] std::size_t GetBlockCount() const;
    [[nodiscard]] std::size_t GetFreeCount() const;

private:
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        bool free = true;
    };

    std::size_t m_BlockBytes;
    mutable std::mutex m_Lock;
    std::vector<Block> m_Blocks;
};

// Blocks of the largest piece a reader splits or mixes at once.
constexpr std::size_t kScratchBlockBytes = 100'000;
constexpr std::size_t kInitialPoolBlocks = 3;

[[nodiscard]] ReaderBlockPool& GetScratchPool();
// Blocks the size of the Ogg decoder's record.
[[nodiscard]] ReaderBlockPool& GetDecoderStatePool();
