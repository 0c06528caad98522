#pragma once
// Process-wide allocator tuning, done once at start-up.
namespace dm {

// Keeps freed memory in the process instead of handing every large block
// back to the system: the save file (with its two pictures, megabytes) is
// read whole on every cash look-up, and fresh pages for each read cost far
// more than the read itself.
void ConfigureAllocator();

}  // namespace dm
