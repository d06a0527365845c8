#pragma once
// From this call on, every `operator new` of `bytes` or more fails (SIZE_MAX: none does). The
// test program replaces the global allocation functions with malloc and free for this, so any
// sanitizer sees one kind of allocation. Test thread only.

#include <cstddef>
#include <cstdint>

void FailAllocationsFrom(std::size_t bytes);
