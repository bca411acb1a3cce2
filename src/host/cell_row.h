#pragma once
// One row of the cell store: its entries sorted by column, in 24 bytes. A row of one cell
// keeps it where the pointer to an array would be, so a column of values (a list, a key
// column, a column of results) costs no allocation per row and reads in one stream; longer
// rows own an array. The part of a vector's interface the store uses, with the same
// meaning: iterators are pointers, and insert and erase move the entries behind them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace host {

template <class Entry>
class CompactRow {
    static_assert(std::is_nothrow_move_constructible_v<Entry> &&
                  std::is_nothrow_move_assignable_v<Entry>);

public:
    using value_type = Entry;
    using iterator = Entry*;
    using const_iterator = const Entry*;

    CompactRow() noexcept = default;
    CompactRow(const CompactRow& other) {
        if (other.size_ > 1) Allocate(other.size_);
        for (const Entry& e : other) new (data() + size_++) Entry(e);
    }
    CompactRow(CompactRow&& other) noexcept { Steal(other); }
    CompactRow& operator=(const CompactRow& other) {
        if (this != &other) {
            CompactRow copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    CompactRow& operator=(CompactRow&& other) noexcept {
        if (this != &other) {
            Release();
            Steal(other);
        }
        return *this;
    }
    ~CompactRow() { Release(); }

    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    size_t capacity() const noexcept { return capacity_; }
    Entry* data() noexcept { return OnHeap() ? Heap() : Inline(); }
    const Entry* data() const noexcept { return OnHeap() ? Heap() : Inline(); }
    iterator begin() noexcept { return data(); }
    iterator end() noexcept { return data() + size_; }
    const_iterator begin() const noexcept { return data(); }
    const_iterator end() const noexcept { return data() + size_; }
    // The row's entry when it holds just one, kept in the row; null otherwise.
    const Entry* Single() const noexcept {
        return size_ == 1 && capacity_ == 1 ? Inline() : nullptr;
    }
    Entry& front() noexcept { return *data(); }
    const Entry& front() const noexcept { return *data(); }
    Entry& back() noexcept { return data()[size_ - 1]; }
    const Entry& back() const noexcept { return data()[size_ - 1]; }
    Entry& operator[](size_t i) noexcept { return data()[i]; }
    const Entry& operator[](size_t i) const noexcept { return data()[i]; }

    void reserve(size_t n) {
        if (n > capacity_) Reallocate(n);
    }
    template <class... Args>
    Entry& emplace_back(Args&&... args) {
        if (size_ == capacity_) Reallocate(Grown(size_ + 1));
        Entry* e = new (data() + size_) Entry(std::forward<Args>(args)...);
        ++size_;
        return *e;
    }
    void push_back(Entry&& e) { emplace_back(std::move(e)); }
    void push_back(const Entry& e) { emplace_back(e); }

    iterator insert(const_iterator pos, Entry&& e) {
        Entry* one = &e;
        return insert(pos, std::make_move_iterator(one), std::make_move_iterator(one + 1));
    }
    // [first, last) must not lie in this row.
    template <class It>
    iterator insert(const_iterator pos, It first, It last) {
        const size_t at = size_t(pos - data());
        const size_t n = size_t(std::distance(first, last));
        if (n == 0) return data() + at;
        if (size_ + n > capacity_) Reallocate(Grown(size_ + n));
        Entry* b = data();
        // The entries from `at` move up by n: into raw room past the end, over live ones below.
        for (size_t i = size_; i-- > at;) {
            if (i + n >= size_)
                new (b + i + n) Entry(std::move(b[i]));
            else
                b[i + n] = std::move(b[i]);
        }
        for (size_t k = 0; k < n; ++k, ++first) {
            if (at + k < size_)
                b[at + k] = *first;
            else
                new (b + at + k) Entry(*first);
        }
        size_ = uint32_t(size_ + n);
        return b + at;
    }
    iterator erase(const_iterator first, const_iterator last) noexcept {
        Entry* b = data();
        Entry* f = b + (first - b);
        Entry* l = b + (last - b);
        if (f == l) return f;
        Entry* kept = std::move(l, b + size_, f);
        std::destroy(kept, b + size_);
        size_ = uint32_t(kept - b);
        return f;
    }
    iterator erase(const_iterator pos) noexcept { return erase(pos, pos + 1); }
    void clear() noexcept { erase(begin(), end()); }

private:
    bool OnHeap() const noexcept { return capacity_ > 1; }
    Entry* Inline() noexcept { return std::launder(reinterpret_cast<Entry*>(storage_)); }
    const Entry* Inline() const noexcept {
        return std::launder(reinterpret_cast<const Entry*>(storage_));
    }
    Entry* Heap() const noexcept {
        Entry* p;
        std::memcpy(&p, storage_, sizeof p);
        return p;
    }
    void SetHeap(Entry* p) noexcept { std::memcpy(storage_, &p, sizeof p); }
    // Room for `needed` entries, doubling as a vector does (a row filled cell by cell ends
    // at its size when that is a power of two).
    size_t Grown(size_t needed) const noexcept { return std::max(needed, size_t(2) * size_); }
    void Allocate(size_t n) {
        SetHeap(static_cast<Entry*>(::operator new(n * sizeof(Entry))));
        capacity_ = uint32_t(n);
    }
    void Reallocate(size_t n) {
        Entry* fresh = static_cast<Entry*>(::operator new(n * sizeof(Entry)));
        Entry* old = data();
        for (size_t i = 0; i < size_; ++i) {
            new (fresh + i) Entry(std::move(old[i]));
            old[i].~Entry();
        }
        if (OnHeap()) ::operator delete(old);
        SetHeap(fresh);
        capacity_ = uint32_t(n);
    }
    void Release() noexcept {
        std::destroy(begin(), end());
        if (OnHeap()) ::operator delete(Heap());
        size_ = 0;
        capacity_ = 1;
    }
    // Takes other's entries; other is left an empty row. This row holds nothing.
    void Steal(CompactRow& other) noexcept {
        if (other.OnHeap()) {
            SetHeap(other.Heap());
            capacity_ = other.capacity_;
            size_ = other.size_;
        } else {
            capacity_ = 1;
            size_ = other.size_;
            if (size_) {
                new (Inline()) Entry(std::move(*other.Inline()));
                other.Inline()->~Entry();
            }
        }
        other.size_ = 0;
        other.capacity_ = 1;
    }

    static_assert(sizeof(Entry) >= sizeof(Entry*));
    alignas(Entry) unsigned char storage_[sizeof(Entry)];  // the one entry, or the array's address
    // One word, read whole: the halves tested as 16-bit numbers cost the scans time.
    uint32_t size_ : 16 = 0;
    uint32_t capacity_ : 16 = 1;  // 1: the entry (if any) is inline
};

}  // namespace host
