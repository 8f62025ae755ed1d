/*
 * Exercises a pool for small blocks at three levels: a single BlockPool with its free list, the
 * SmallBlockPool that picks one by size class, and the SmallBlockObject base that routes new and
 * delete through the process's pool. A size is rounded up to a class, and the same size class must
 * be named again on Free, because the caller supplies the size. Counts of reserved and used blocks
 * show which route a block took. Most tests build a pool of their own in an explicit mode, so that
 * the build's choice of mode does not affect them.
 */
#include "foundation/memory/small_block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Mode = SmallBlockPool::Mode;

TEST(SmallBlockPool, MapsSizesToFourByteClasses) {
    // A class number is the size divided by four, rounded up: 5 bytes need class 2, and 497 to 500
    // all share class 125. Class 0 is kept for requests of zero bytes.
    const std::pair<size_t, uint32_t> cases[] = {{0, 0}, {1, 1},     {4, 1},
                                                 {5, 2}, {499, 125}, {500, 125}};
    for (auto [size, index] : cases)
        EXPECT_EQ(SmallBlockPool::ClassOf(size), index) << size;

    SmallBlockPool pool(SmallBlockPool::kProcessLimit, Mode::kPooled);
    EXPECT_EQ(pool.GetClassCount(), 126u);
    EXPECT_EQ(pool.GetLargestPooledSize(), 500u);
    // Every block holds at least its class's size and the link of the free list.
    for (uint32_t k = 0; k < pool.GetClassCount(); ++k) {
        EXPECT_GE(pool.GetClass(k).GetBlockSize(), k * 4) << k;
        // This is the stricter check for the lowest classes: class 1 stands for 4 bytes, which is
        // less than a 64-bit pointer.
        EXPECT_GE(pool.GetClass(k).GetBlockSize(), sizeof(void*)) << k;
    }
    EXPECT_EQ(pool.GetClass(125).GetBlocksPerChunk(), 8u);
}

TEST(SmallBlockPool, LimitRoundsUpToWholeClasses) {
    SmallBlockPool pool(37, Mode::kPooled);
    // 37 rounds up to 40, the size of class 10, and class 0 makes that eleven classes.
    EXPECT_EQ(pool.GetLargestPooledSize(), 40u);
    EXPECT_EQ(pool.GetClassCount(), 11u);
}

TEST(BlockPool, HandsOutAFreshChunkUpwardAndReusesTheLastFreedBlockFirst) {
    BlockPool pool;
    pool.SetBlockSize(16);
    pool.SetBlocksPerChunk(4);
    std::vector<char*> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.push_back(static_cast<char*>(pool.Pop()));
    // Neighbouring blocks lie exactly one block size apart, in the order in which they were
    // popped.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(blocks[i], blocks[i - 1] + 16) << i;
    EXPECT_EQ(pool.GetBlocksReserved(), 4u);
    EXPECT_EQ(pool.GetBlocksInUse(), 4u);

    // Block 3 is freed last, so it has to come back first. After both pops the four original
    // blocks are in use again and the free list is empty.
    pool.Push(blocks[1]);
    pool.Push(blocks[3]);
    EXPECT_EQ(pool.GetBlocksInUse(), 2u);
    EXPECT_EQ(pool.Pop(), blocks[3]);
    EXPECT_EQ(pool.Pop(), blocks[1]);

    // An empty free list grows by one more chunk.
    blocks.push_back(static_cast<char*>(pool.Pop()));
    EXPECT_NE(blocks.back(), nullptr);
    EXPECT_EQ(pool.GetBlocksReserved(), 8u);
    // All five blocks are in use here, each listed once, so each is returned exactly once.
    for (char* block : blocks)
        pool.Push(block);
}

TEST(BlockPool, SmallSizesStillHoldTheFreeListLink) {
    BlockPool pool;
    pool.SetBlockSize(1);
    EXPECT_EQ(pool.GetBlockSize(), BlockPool::kMinimumBlockSize);
    // 13 is not a multiple of the pointer size and has to be rounded up, to 16 where pointers take
    // 8 bytes. The chunk below is then divided by the rounded size, giving 250 blocks there.
    pool.SetBlockSize(13);
    EXPECT_EQ(pool.GetBlockSize() % sizeof(void*), 0u);
    pool.SetChunkBytes(4000);
    EXPECT_EQ(pool.GetBlocksPerChunk(), 4000u / pool.GetBlockSize());
}

// Held here, the surviving block keeps its chunk reachable for the leak checker.
char* g_Survivor = nullptr;

TEST(BlockPool, KeepsItsChunksWhenABlockOutlivesIt) {
    {
        BlockPool pool;
        pool.SetBlockSize(32);
        // The block is never pushed back, so the pool is destroyed at the end of this scope with
        // one block still in use.
        g_Survivor = static_cast<char*>(pool.Pop());
    }
    // Under the address checker a freed chunk would make this write fail.
    std::memset(g_Survivor, 0x5A, 32);
    EXPECT_EQ(g_Survivor[31], 0x5A);
}

TEST(SmallBlockPool, PoolsUpToTheLimitAndPassesLargerBlocksToTheHeap) {
    SmallBlockPool pool(SmallBlockPool::kProcessLimit, Mode::kPooled);
    void* small = pool.Alloc(500);
    EXPECT_EQ(pool.GetClass(125).GetBlocksInUse(), 1u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % sizeof(void*), 0u);

    // 501 is one byte over the limit, so the count of the largest class must stay at 1 both on
    // allocation and on release.
    void* large = pool.Alloc(501);
    std::memset(large, 0, 501);
    pool.Free(large, 501);
    EXPECT_EQ(pool.GetClass(125).GetBlocksInUse(), 1u);

    pool.Free(small, 497);  // any size of the same class will do
    EXPECT_EQ(pool.GetClass(125).GetBlocksInUse(), 0u);
    EXPECT_EQ(pool.Alloc(498), small);
    pool.Free(small, 500);

    // A null pointer is accepted on both routes, with a size inside the pooled range and with one
    // beyond it.
    pool.Free(nullptr, 0);
    pool.Free(nullptr, 4000);
}

TEST(SmallBlockPool, ZeroBytesGetARealBlock) {
    SmallBlockPool pool(SmallBlockPool::kProcessLimit, Mode::kPooled);
    // Two zero-byte blocks that are live together must have different addresses, as with operator
    // new.
    void* a = pool.Alloc(0);
    void* b = pool.Alloc(0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    pool.Free(a, 0);
    pool.Free(b, 0);
}

TEST(SmallBlockPool, ForwardingModeLeavesEveryBlockToTheHeap) {
    SmallBlockPool pool(SmallBlockPool::kProcessLimit, Mode::kForwarding);
    void* block = pool.Alloc(12);
    std::memset(block, 1, 12);
    // 12 bytes belong to class 3. Zero reserved blocks shows that the class did not even fetch a
    // chunk.
    EXPECT_EQ(pool.GetClass(3).GetBlocksReserved(), 0u);
    pool.Free(block, 12);
}

TEST(SmallBlockPool, ProcessPoolForwardsOnlyInSanitizerBuilds) {
#ifdef PARVEL_SANITIZE
    EXPECT_EQ(GetSmallBlockPool().GetMode(), Mode::kForwarding);
#else
    EXPECT_EQ(GetSmallBlockPool().GetMode(), Mode::kPooled);
#endif
    EXPECT_EQ(&GetSmallBlockPool(), &GetSmallBlockPool());
}

TEST(SmallBlockPool, TotalsCountReservedAndUsedBytes) {
    SmallBlockPool pool(SmallBlockPool::kProcessLimit, Mode::kPooled);
    void* block = pool.Alloc(64);
    // The totals are read through a free function and not from the pool, so they have to be
    // computed after the allocation they should include. They count whole blocks of class 16, not
    // requested bytes.
    pool.ComputeTotals();
    const BlockPool& sized = pool.GetClass(16);
    EXPECT_EQ(GetSmallBlockTotals().bytesInUse, sized.GetBlockSize());
    EXPECT_EQ(GetSmallBlockTotals().bytesReserved,
              uint64_t(sized.GetBlocksReserved()) * sized.GetBlockSize());
    pool.Free(block, 64);
}

struct PooledThing : SmallBlockObject {
    // The virtual destructor is what makes a delete through this type use the size of the real
    // object. Without it the block of a derived object could go to the wrong class.
    virtual ~PooledThing() = default;
    int value = 7;
};

struct LargerPooledThing : PooledThing {
    // The payload makes the derived object at least 100 bytes larger, which puts it in another
    // size class than its base.
    char payload[100] = {};
};

TEST(SmallBlockObject, DeletesThroughTheBaseWithTheRealSize) {
    const BlockPool& sized =
        GetSmallBlockPool().GetClass(SmallBlockPool::ClassOf(sizeof(LargerPooledThing)));
    // The process's pool is shared, so other objects may already use this class. Only the change
    // from this count is checked, and in forwarding mode there is none.
    const uint32_t inUse = sized.GetBlocksInUse();
    const bool pooled = GetSmallBlockPool().GetMode() == Mode::kPooled;
    PooledThing* thing = new LargerPooledThing;
    EXPECT_EQ(thing->value, 7);
    EXPECT_EQ(sized.GetBlocksInUse(), inUse + (pooled ? 1 : 0));
    delete thing;  // through the base: the block must go back to the derived class's list
    EXPECT_EQ(sized.GetBlocksInUse(), inUse);
}

// The members are padded to a multiple of 64 bytes. An alignment this large is above the default
// of plain new on common platforms, so C++17 looks for an aligned form of operator new.
struct alignas(64) OverAlignedThing : SmallBlockObject {
    char bytes[24] = {};
};

TEST(SmallBlockObject, OverAlignedClassesKeepTheirAlignment) {
    auto* thing = new OverAlignedThing;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(thing) % 64, 0u);
    delete thing;
}

}  // namespace
