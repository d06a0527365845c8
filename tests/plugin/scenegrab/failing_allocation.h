#pragma once
// Test helper: while a FailLargeAllocations lives, every `operator new` of at least its size
// throws std::bad_alloc, so the paths that meet a failed allocation can be run. The test program
// replaces the global allocation functions with malloc and free to do this (any sanitizer then
// sees one kind of allocation). Test thread only; not nested.

#include <cstddef>

class FailLargeAllocations {
  public:
    explicit FailLargeAllocations(std::size_t bytes);
    ~FailLargeAllocations();
    FailLargeAllocations(const FailLargeAllocations&) = delete;
    FailLargeAllocations& operator=(const FailLargeAllocations&) = delete;
};
