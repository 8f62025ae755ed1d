/*
 * Hands out small blocks from free lists, one per size class, and sends larger requests to the
 * general heap. A request's size is turned into a class index, whose list gives up its first block
 * or first grows by a chunk; freeing repeats the same calculation to find the list again. Links
 * are stored inside the chunks and free blocks themselves, so a block in use costs no extra space.
 * Nothing here takes a lock, so callers must not use one pool from two threads at once.
 */
#include "foundation/memory/small_block_pool.h"

#include <algorithm>
#include <new>

namespace {

// The first word of a chunk links to the previous chunk, of a free block to the next free block.
struct Link {
    Link* next;
};

constexpr uint32_t kLinkBytes = sizeof(Link);

// With 8-byte pointers 12 becomes 16, so neighbouring size classes can have equal block sizes.
uint32_t RoundUpToLinks(uint32_t bytes) {
    return (bytes + kLinkBytes - 1) / kLinkBytes * kLinkBytes;
}

SmallBlockTotals g_Totals;
SmallBlockPool* g_ProcessPool = nullptr;

}  // namespace

BlockPool::~BlockPool() {
    if (m_BlocksInUse != 0)
        return;
    for (Link* chunk = static_cast<Link*>(m_Chunks); chunk != nullptr;) {
        // The link lies inside the chunk, so it must be read before the chunk is deleted.
        Link* previous = chunk->next;
        ::operator delete[](chunk);
        chunk = previous;
    }
}

void BlockPool::SetBlockSize(uint32_t bytes) {
    m_BlockSize = RoundUpToLinks(bytes < kMinimumBlockSize ? kMinimumBlockSize : bytes);
}

void BlockPool::SetBlocksPerChunk(uint32_t count) {
    m_BlocksPerChunk = count < 1 ? 1 : count;
}

void BlockPool::SetChunkBytes(uint32_t bytes) {
    // Uses the current block size, so SetBlockSize has to come first.
    SetBlocksPerChunk(bytes / m_BlockSize);
}

void BlockPool::Grow() {
    const size_t chunkBytes = kLinkBytes + size_t(m_BlocksPerChunk) * m_BlockSize;
    auto* chunk = static_cast<Link*>(::operator new[](chunkBytes, std::nothrow));
    // The free list stays empty, which Pop reports as null.
    if (chunk == nullptr)
        return;
    chunk->next = static_cast<Link*>(m_Chunks);
    m_Chunks = chunk;

    // Growth happens only when the free list is empty; the blocks are threaded in address order
    // so that a new chunk is handed out from its lowest block upward.
    char* first = reinterpret_cast<char*>(chunk) + kLinkBytes;
    Link* next = nullptr;
    // Going from the last block down means that each block's successor is already known; the last
    // one ends the list with null.
    for (uint32_t i = m_BlocksPerChunk; i-- > 0;) {
        auto* block = reinterpret_cast<Link*>(first + size_t(i) * m_BlockSize);
        block->next = next;
        next = block;
    }
    m_FreeList = next;
    m_BlocksReserved += m_BlocksPerChunk;
}

void* BlockPool::Pop() {
    if (m_FreeList == nullptr)
        Grow();
    auto* block = static_cast<Link*>(m_FreeList);
    if (block == nullptr)
        return nullptr;
    m_FreeList = block->next;
    ++m_BlocksInUse;
    return block;
}

void BlockPool::Push(void* block) {
    auto* link = static_cast<Link*>(block);
    // The link overwrites the first bytes of the block, so its old content is gone once it is
    // freed.
    link->next = static_cast<Link*>(m_FreeList);
    m_FreeList = link;
    --m_BlocksInUse;
}

// The limit is rounded up to a whole class and one more class is added for index 0: a limit of 498
// becomes 500 and gives 126 classes.
SmallBlockPool::SmallBlockPool(uint32_t limit, Mode mode)
    : m_Limit((limit + kClassGranularity - 1) / kClassGranularity * kClassGranularity),
      m_ClassCount(m_Limit / kClassGranularity + 1),
      m_Mode(mode),
      m_Classes(new BlockPool[m_ClassCount]) {
    for (uint32_t k = 0; k < m_ClassCount; ++k) {
        // The class's own size sets the blocks per chunk, before rounding up to whole links.
        const uint32_t size = std::max(k * kClassGranularity, kClassGranularity);
        m_Classes[k].SetBlockSize(size);
        // With 8-byte pointers the 12-byte class gets 4000 / 12 = 333 blocks of 16 bytes each, so
        // its chunks exceed kChunkBytes. A size above kChunkBytes gives 0 here, which is raised to
        // 1.
        m_Classes[k].SetBlocksPerChunk(kChunkBytes / size);
    }
}

SmallBlockPool::~SmallBlockPool() {
    delete[] m_Classes;
}

void* SmallBlockPool::Alloc(size_t size) {
    if (size > m_Limit || m_Mode == Mode::kForwarding)
        return ::operator new[](size, std::nothrow);
    // 13 bytes map to (13 + 3) / 4 = class 4, whose blocks hold 16. Size 0 maps to class 0 and
    // still gets a real block.
    return m_Classes[ClassOf(size)].Pop();
}

void SmallBlockPool::Free(void* block, size_t size) {
    if (block == nullptr)
        return;
    // This test must match the one in Alloc, or a heap block would be linked into a free list or a
    // pooled one given to the heap.
    if (size > m_Limit || m_Mode == Mode::kForwarding)
        ::operator delete[](block);
    else
        m_Classes[ClassOf(size)].Push(block);
}

void SmallBlockPool::ComputeTotals() const {
    // Each call starts from zero, so the totals describe the pool that was summed last. Sizes
    // count after rounding, and blocks passed to the heap are not included.
    g_Totals = {};
    for (uint32_t k = 0; k < m_ClassCount; ++k) {
        const BlockPool& pool = m_Classes[k];
        g_Totals.bytesReserved += uint64_t(pool.GetBlocksReserved()) * pool.GetBlockSize();
        g_Totals.bytesInUse += uint64_t(pool.GetBlocksInUse()) * pool.GetBlockSize();
    }
}

const SmallBlockTotals& GetSmallBlockTotals() {
    return g_Totals;
}

SmallBlockPool& GetSmallBlockPool() {
    if (g_ProcessPool == nullptr)
        g_ProcessPool = new SmallBlockPool(SmallBlockPool::kProcessLimit);
    return *g_ProcessPool;
}

void SmallBlockPool::Teardown() {
    delete g_ProcessPool;
    g_ProcessPool = nullptr;
}

void* SmallBlockAlloc(size_t size) {
    return GetSmallBlockPool().Alloc(size);
}

void SmallBlockFree(void* block, size_t size) {
    GetSmallBlockPool().Free(block, size);
}
