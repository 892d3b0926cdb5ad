#pragma once
// How the C library's allocator treats memory a render gives back.
//
// Every glyph render allocates and frees a few bitmaps and Qt's path and raster buffers. By default
// the allocator hands the top of each thread's heap back to the system as soon as it is free and
// asks for it again at the next glyph, and every such change takes the kernel's lock on the
// process's address space: with many workers they spend much of their time waiting on each other
// for it. Kept, the memory serves the next glyph at once.

namespace lk {

// Keeps freed heap memory in the process for reuse and grows heaps in larger steps. Call once,
// first thing in main(), before any thread starts.
void keepFreedHeapForReuse();

} // namespace lk
