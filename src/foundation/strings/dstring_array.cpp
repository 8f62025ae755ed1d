// Count-prefixed blocks of strings in the small-block pool.

#include <new>

#include "foundation/memory/small_block_pool.h"
#include "foundation/strings/dstring.h"

namespace {

// The count sits in front of the strings, in a slot as wide as a string keeps them aligned.
struct ArrayHeader {
    size_t count;
};
static_assert(sizeof(ArrayHeader) % alignof(DString) == 0);

size_t BlockBytes(size_t count) {
    return sizeof(ArrayHeader) + count * sizeof(DString);
}

ArrayHeader* HeaderOf(DString* array) {
    return reinterpret_cast<ArrayHeader*>(reinterpret_cast<char*>(array) - sizeof(ArrayHeader));
}

}  // namespace

DString* NewDStringArray(int count) {
    // A count of 0 or below still gets a block with just the header, so null means the allocation
    // failed.
    const size_t n = count > 0 ? size_t(count) : 0;
    void* block = SmallBlockAlloc(BlockBytes(n));
    if (block == nullptr)
        return nullptr;
    auto* header = static_cast<ArrayHeader*>(block);
    header->count = n;
    auto* strings = reinterpret_cast<DString*>(header + 1);
    for (size_t i = 0; i < n; ++i)
        new (&strings[i]) DString();
    // The caller sees the first string, not the block, so the array must be released through
    // DeleteDStringArray, which steps back to the header.
    return strings;
}

void DeleteDStringArray(DString* array) {
    if (array == nullptr)
        return;
    ArrayHeader* header = HeaderOf(array);
    // The count gives both the strings to destroy and the size handed back to the pool, which
    // matches the size allocated.
    const size_t count = header->count;
    for (size_t i = count; i-- > 0;)
        array[i].~DString();
    SmallBlockFree(header, BlockBytes(count));
}

void MoveDStrings(DString* destination, const DString* source, int count) {
    // Overlapping ranges need this order: moving {a, b, c} up one slot from the front would copy a
    // over b before b was read.
    if (destination < source) {
        for (int i = 0; i < count; ++i)
            destination[i] = source[i];
    } else {
        for (int i = count; i-- > 0;)
            destination[i] = source[i];
    }
}
