#include "allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

// glibc's own allocator, under the names it exports for replacements.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *p);
}

// The bounds of this executable's code, from the GNU linker.
extern "C" char __executable_start;
extern "C" char etext;

namespace
{

std::atomic<bool> counting{false};
std::atomic<long> ours_new{0};
std::atomic<long> ours_malloc{0};
std::atomic<long> library_new{0};
std::atomic<long> library_malloc{0};

bool is_ours(const void *caller)
{
    auto address = reinterpret_cast<uintptr_t>(caller);
    return address >= reinterpret_cast<uintptr_t>(&__executable_start) &&
           address < reinterpret_cast<uintptr_t>(&etext);
}

// Kept out of line and cheap: it runs on every allocation of the process.
void count(const void *caller, bool by_new)
{
    if (!counting.load(std::memory_order_relaxed))
        return;
    std::atomic<long> &counter = is_ours(caller) ? (by_new ? ours_new : ours_malloc)
                                                 : (by_new ? library_new : library_malloc);
    counter.fetch_add(1, std::memory_order_relaxed);
}

void *new_or_throw(size_t size, const void *caller)
{
    count(caller, true);
    void *p = __libc_malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void *aligned_new_or_throw(size_t size, std::align_val_t alignment, const void *caller)
{
    count(caller, true);
    void *p = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

} // namespace

void start_counting_allocations()
{
    ours_new = 0;
    ours_malloc = 0;
    library_new = 0;
    library_malloc = 0;
    counting = true;
}

AllocationCounts stop_counting_allocations()
{
    counting = false;
    AllocationCounts counts;
    counts.ours_new = ours_new;
    counts.ours_malloc = ours_malloc;
    counts.library_new = library_new;
    counts.library_malloc = library_malloc;
    return counts;
}

extern "C" {

void *malloc(size_t size)
{
    count(__builtin_return_address(0), false);
    return __libc_malloc(size);
}

void *calloc(size_t n, size_t size)
{
    count(__builtin_return_address(0), false);
    return __libc_calloc(n, size);
}

void *realloc(void *p, size_t size)
{
    count(__builtin_return_address(0), false);
    return __libc_realloc(p, size);
}

void *memalign(size_t alignment, size_t size)
{
    count(__builtin_return_address(0), false);
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(size_t alignment, size_t size)
{
    count(__builtin_return_address(0), false);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **out, size_t alignment, size_t size)
{
    count(__builtin_return_address(0), false);
    void *p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

void free(void *p) { __libc_free(p); }

} // extern "C"

void *operator new(size_t size) { return new_or_throw(size, __builtin_return_address(0)); }
void *operator new[](size_t size) { return new_or_throw(size, __builtin_return_address(0)); }
void *operator new(size_t size, const std::nothrow_t &) noexcept
{
    count(__builtin_return_address(0), true);
    return __libc_malloc(size == 0 ? 1 : size);
}
void *operator new[](size_t size, const std::nothrow_t &) noexcept
{
    count(__builtin_return_address(0), true);
    return __libc_malloc(size == 0 ? 1 : size);
}
void *operator new(size_t size, std::align_val_t alignment)
{
    return aligned_new_or_throw(size, alignment, __builtin_return_address(0));
}
void *operator new[](size_t size, std::align_val_t alignment)
{
    return aligned_new_or_throw(size, alignment, __builtin_return_address(0));
}

void operator delete(void *p) noexcept { __libc_free(p); }
void operator delete[](void *p) noexcept { __libc_free(p); }
void operator delete(void *p, size_t) noexcept { __libc_free(p); }
void operator delete[](void *p, size_t) noexcept { __libc_free(p); }
void operator delete(void *p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void *p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void *p, size_t, std::align_val_t) noexcept { __libc_free(p); }
