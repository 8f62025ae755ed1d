/*
 * Keeps equal-sized memory blocks with a free flag each; Take and Give just flip the flag under
 * the lock, and the contents are not cleared in between.
 */
#include "sound/reader_block_pool.h"

#include <algorithm>

ReaderBlockPool::ReaderBlockPool(std::size_t blockBytes, std::size_t initialBlocks)
    : m_BlockBytes(blockBytes) {
    for (std::size_t i = 0; i < initialBlocks; ++i)
        m_Blocks.push_back({std::make_unique<std::byte[]>(blockBytes), true});
}

std::byte* ReaderBlockPool::Take() {
    std::lock_guard lock(m_Lock);
    for (Block& block : m_Blocks) {
        if (block.free) {
            block.free = false;
            return block.bytes.get();
        }
    }
    // Growing the vector moves the records but not the bytes they own, so pointers handed out
    // earlier stay valid.
    m_Blocks.push_back({std::make_unique<std::byte[]>(m_BlockBytes), false});
    return m_Blocks.back().bytes.get();
}

// A pointer that is not from this pool matches no block and changes nothing.
void ReaderBlockPool::Give(std::byte* bytes) {
    std::lock_guard lock(m_Lock);
    for (Block& block : m_Blocks) {
        if (block.bytes.get() == bytes)
            block.free = true;
    }
}

std::size_t ReaderBlockPool::GetBlockCount() const {
    std::lock_guard lock(m_Lock);
    return m_Blocks.size();
}

std::size_t ReaderBlockPool::GetFreeCount() const {
    std::lock_guard lock(m_Lock);
    return static_cast<std::size_t>(
        std::count_if(m_Blocks.begin(), m_Blocks.end(), [](const Block& b) { return b.free; }));
}

ReaderBlockPool& GetScratchPool() {
    static ReaderBlockPool pool(kScratchBlockBytes, kInitialPoolBlocks);
    return pool;
}
