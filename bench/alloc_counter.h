#pragma once
// Counts every allocation made through operator new in the process that
// links alloc_counter.cpp.
long long AllocationCount();
