// Counts the heap allocations of the running process while counting is on:
// every form of operator new, and malloc, calloc, realloc and the aligned
// allocators. Each is put down to the code that asked for it: "ours" when
// the caller lies in this executable (where the board model, the front end
// and the Win32 layer are linked statically), "libraries" when it lies in a
// shared library (Xlib, the GL driver, the C++ run-time).
//
// Linking allocation_counter.cpp into a program replaces the process's
// allocator entry points with counting ones that forward to glibc's.
#pragma once

struct AllocationCounts {
    long ours_new = 0;
    long ours_malloc = 0;
    long library_new = 0;
    long library_malloc = 0;

    long ours() const { return ours_new + ours_malloc; }
    long libraries() const { return library_new + library_malloc; }
};

// Zeroes the counts and starts counting (on every thread).
void start_counting_allocations();
// Stops counting and answers what was counted since the start.
AllocationCounts stop_counting_allocations();
