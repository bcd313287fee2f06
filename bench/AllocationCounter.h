// Counts the heap allocations made through operator new on the calling thread while a
// CountAllocations lives. Include this header in exactly one source file of a program: it
// replaces the program's global operator new and delete (every form) with ones that count
// and hand the memory to malloc/free, so a sanitizer that intercepts malloc still sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace alloc_count {

inline thread_local bool t_counting = false;
inline thread_local std::uint64_t t_count = 0;

// Allocations counted on this thread since it started counting.
class CountAllocations {
public:
    CountAllocations() : m_start(t_count), m_was(t_counting) { t_counting = true; }
    ~CountAllocations() { t_counting = m_was; }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    std::uint64_t Count() const { return t_count - m_start; }

private:
    std::uint64_t m_start;
    bool m_was;
};

inline void* Allocate(std::size_t size, std::size_t align) {
    if (t_counting) ++t_count;
    if (size == 0) size = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(size);
    size = (size + align - 1) / align * align;  // aligned_alloc wants a multiple
    return std::aligned_alloc(align, size);
}

inline void* AllocateOrThrow(std::size_t size, std::size_t align) {
    void* p = Allocate(size, align);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace alloc_count

void* operator new(std::size_t n) { return alloc_count::AllocateOrThrow(n, 0); }
void* operator new[](std::size_t n) { return alloc_count::AllocateOrThrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) {
    return alloc_count::AllocateOrThrow(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return alloc_count::AllocateOrThrow(n, std::size_t(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return alloc_count::Allocate(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return alloc_count::Allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return alloc_count::Allocate(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return alloc_count::Allocate(n, std::size_t(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
