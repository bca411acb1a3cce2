#include "host/text_slabs.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace host::text_slabs {

namespace {

constexpr size_t kSlabBytes = 64 * 1024;  // slabs are aligned to their size: a block finds its own
constexpr size_t kClasses = kLargest / 4 + 1;  // class k: blocks of 4k bytes

struct Slab {
    Slab* prev = nullptr;  // in its class's list of slabs with room
    Slab* next = nullptr;
    uint32_t size;      // of each block
    uint32_t bump;      // the first block never handed out
    uint32_t free = 0;  // the last block let go, which holds the one before (0: none)
    uint32_t live = 0;
    bool listed = false;

    char* Base() noexcept { return reinterpret_cast<char*>(this); }
    bool Full() const noexcept { return free == 0 && bump + size > kSlabBytes; }
};

struct Classes {
    Slab* open[kClasses] = {};
    size_t slabs = 0;
};

Classes& State() noexcept {
    static Classes state;  // trivially destroyed: texts let go at exit still find their slab
    return state;
}

void Link(Slab* s) noexcept {
    Slab*& head = State().open[s->size / 4];
    s->prev = nullptr;
    s->next = head;
    if (head) head->prev = s;
    head = s;
    s->listed = true;
}

void Unlink(Slab* s) noexcept {
    Slab*& head = State().open[s->size / 4];
    if (s->prev)
        s->prev->next = s->next;
    else
        head = s->next;
    if (s->next) s->next->prev = s->prev;
    s->prev = s->next = nullptr;
    s->listed = false;
}

Slab* SlabOf(void* block) noexcept {
    return reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kSlabBytes - 1));
}

}  // namespace

void* Allocate(size_t bytes) {
    if (bytes > kLargest) return ::operator new(bytes);
    const uint32_t size = uint32_t((bytes + 3) & ~size_t(3));
    Classes& state = State();
    Slab* s = state.open[size / 4];
    if (!s) {
        void* raw = std::aligned_alloc(kSlabBytes, kSlabBytes);
        if (!raw) throw std::bad_alloc();
        s = new (raw) Slab;
        s->size = size;
        s->bump = uint32_t((sizeof(Slab) + 3) & ~size_t(3));
        ++state.slabs;
        Link(s);
    }
    char* block;
    if (s->free) {
        block = s->Base() + s->free;
        std::memcpy(&s->free, block, sizeof s->free);
    } else {
        block = s->Base() + s->bump;
        s->bump += size;
    }
    ++s->live;
    if (s->Full()) Unlink(s);
    return block;
}

void Free(void* block, size_t bytes) noexcept {
    if (bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    Slab* s = SlabOf(block);
    std::memcpy(block, &s->free, sizeof s->free);
    s->free = uint32_t(static_cast<char*>(block) - s->Base());
    if (--s->live == 0) {
        Classes& state = State();
        // The class's only slab with room is kept, so that one cell written over and over
        // does not take and give back a slab each time.
        if (s->listed && state.open[s->size / 4] == s && !s->next) return;
        if (s->listed) Unlink(s);
        s->~Slab();
        std::free(s);
        --state.slabs;
        return;
    }
    if (!s->listed) Link(s);
}

size_t SlabCount() noexcept { return State().slabs; }

}  // namespace host::text_slabs
