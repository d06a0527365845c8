#include "tests/plugin/scenegrab/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<std::size_t> g_failFrom{std::numeric_limits<std::size_t>::max()};

void* AllocateOrNull(std::size_t bytes) noexcept {
    const bool fails = bytes >= g_failFrom.load(std::memory_order_relaxed);
    return fails ? nullptr : std::malloc(bytes == 0 ? 1 : bytes);
}

void* Allocate(std::size_t bytes) {
    if (void* block = AllocateOrNull(bytes))
        return block;
    throw std::bad_alloc();
}

}  // namespace

void FailAllocationsFrom(std::size_t bytes) {
    g_failFrom.store(bytes);
}

void* operator new(std::size_t bytes) {
    return Allocate(bytes);
}
void* operator new[](std::size_t bytes) {
    return Allocate(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return AllocateOrNull(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return AllocateOrNull(bytes);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
