#pragma once
// Room for the cells' longer texts. A text block of a few dozen bytes from the general heap
// costs its size rounded up to 16 plus 8 bytes of bookkeeping, which for the commonest texts
// (codes, names, dates written out: 9 to 24 bytes) is half again the text. Here blocks of
// one size share 64 KB slabs, packed four bytes apart with no bookkeeping of their own; a
// slab whose blocks are all let go goes back to the heap. Larger blocks come from the heap.
//
// Like the text counts, the slabs belong to the one thread that runs the hosts.

#include <cstddef>

namespace host::text_slabs {

// The largest block taken from a slab; larger ones come from the heap.
inline constexpr size_t kLargest = 64;

// A block of `bytes` bytes, aligned to 4; Free must be told the same size.
void* Allocate(size_t bytes);
void Free(void* block, size_t bytes) noexcept;

// Slabs held now, for tests of their bookkeeping.
size_t SlabCount() noexcept;

}  // namespace host::text_slabs
