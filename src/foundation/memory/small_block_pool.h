#pragma once
// The process-wide allocator of small blocks. Nearly every small object (string records,
// reflected objects, growable arrays) lives here. A block carries no header, so whoever frees it
// passes the size it was allocated with; the size picks the free list. The pool owns its chunks
// for the whole process; callers own the blocks they take.

#include <cstddef>
#include <cstdint>
#include <new>

// One size class: equal-sized blocks carved from chunks of the general heap. A chunk starts with
// a link to the previous chunk; a free block starts with a link to the next free block.
class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    // Returns the chunks to the heap only when no block is still in use; blocks that are still in
    // use stay valid until the process ends.
    ~BlockPool();

    // Takes the first free block, growing by one chunk when none is free. The content is not
    // cleared.
    [[nodiscard]] void* Pop();
    // Links the block in front of the free list, so that it is the next one handed out.
    void Push(void* block);

    // A free block must hold the link to the next one, so sizes round up to whole links.
    void SetBlockSize(uint32_t bytes);
    void SetBlocksPerChunk(uint32_t count);
    // Blocks per chunk from a chunk size in bytes (at least one block).
    void SetChunkBytes(uint32_t bytes);

    uint32_t GetBlockSize() const { return m_BlockSize; }
    uint32_t GetBlocksPerChunk() const { return m_BlocksPerChunk; }
    uint32_t GetBlocksReserved() const { return m_BlocksReserved; }
    uint32_t GetBlocksInUse() const { return m_BlocksInUse; }

    static constexpr uint32_t kMinimumBlockSize = sizeof(void*);
    static constexpr uint32_t kDefaultBlocksPerChunk = 64;

private:
    void Grow();

    uint32_t m_BlockSize = kMinimumBlockSize;
    uint32_t m_BlocksPerChunk = kDefaultBlocksPerChunk;
    uint32_t m_BlocksReserved = 0;
    uint32_t m_BlocksInUse = 0;
    void* m_Chunks = nullptr;
    void* m_FreeList = nullptr;
};

// Serves blocks up to a limit (500 bytes for the process pool) from one BlockPool per 4-byte size
// class, and larger blocks from the general heap. Blocks are aligned to a pointer's size.
class SmallBlockPool {
public:
    // Forwarding hands every request to the general heap, so that memory checkers see each block.
    enum class Mode : uint8_t { kPooled, kForwarding };

#ifdef PARVEL_SANITIZE
    static constexpr Mode kProcessMode = Mode::kForwarding;
#else
    static constexpr Mode kProcessMode = Mode::kPooled;
#endif
    static constexpr uint32_t kProcessLimit = 500;
    static constexpr uint32_t kClassGranularity = 4;
    // Each class takes chunks of about this many bytes from the heap.
    static constexpr uint32_t kChunkBytes = 4000;

    explicit SmallBlockPool(uint32_t limit, Mode mode = kProcessMode);
    SmallBlockPool(const SmallBlockPool&) = delete;
    SmallBlockPool& operator=(const SmallBlockPool&) = delete;
    ~SmallBlockPool();

    [[nodiscard]] void* Alloc(size_t size);
    // Null is ignored. The size must map to the class the block was allocated from.
    void Free(void* block, size_t size);

    uint32_t GetLargestPooledSize() const {
        return m_Limit;
    }
    uint32_t GetClassCount() const {
        return m_ClassCount;
    }
    Mode GetMode() const {
        return m_Mode;
    }
    static uint32_t ClassOf(size_t size) {
        return uint32_t((size + 3) / kClassGranularity);
    }
    const BlockPool& GetClass(uint32_t index) const {
        return m_Classes[index];
    }

    // Sums bytes reserved and bytes in use over all classes into the process-wide totals.
    void ComputeTotals() const;

    // Destroys the process pool; the next use builds a new one. It is not run at exit, because
    // static objects may still return blocks then, and nothing needs the memory back before the
    // process ends.
    static void Teardown();

private:
    uint32_t m_Limit;
    uint32_t m_ClassCount;
    Mode m_Mode;
    BlockPool* m_Classes;
};

// The process-wide totals filled by SmallBlockPool::ComputeTotals, for memory reports.
struct SmallBlockTotals {
    uint64_t bytesReserved = 0;
    uint64_t bytesInUse = 0;
};
const SmallBlockTotals& GetSmallBlockTotals();

// The process pool, built with the limit of 500 bytes on first use.
SmallBlockPool& GetSmallBlockPool();

[[nodiscard]] void* SmallBlockAlloc(size_t size);
void SmallBlockFree(void* block, size_t size);

// Base of classes whose objects live in the small-block pool. The sized delete passes the size of
// the object being deleted, also through a virtual destructor, which is the size the pool needs.
// The allocation answers null when memory runs out, and a new-expression then gives null too.
// Over-aligned classes bypass the pool, whose blocks are aligned to a pointer only.
struct SmallBlockObject {
    static void* operator new(size_t size) noexcept { return SmallBlockAlloc(size); }
    static void operator delete(void* block, size_t size) { SmallBlockFree(block, size); }
    static void* operator new(size_t size, std::align_val_t alignment) noexcept {
        return ::operator new(size, alignment, std::nothrow);
    }
    static void operator delete(void* block, size_t, std::align_val_t alignment) {
        ::operator delete(block, alignment);
    }
};
