#pragma once
// Test helper: from this call on, every `operator new` of `bytes` or more fails (SIZE_MAX: none
// does), so the paths that meet a failed allocation can be run. The test program replaces the
// global allocation functions with malloc and free to do this (any sanitizer then sees one kind
// of allocation). Test thread only.

#include <cstddef>
#include <cstdint>

void FailAllocationsFrom(std::size_t bytes);
