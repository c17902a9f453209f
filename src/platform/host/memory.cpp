#include "platform/host/memory.h"

#include <malloc.h>

namespace platform {

void returnFreedMemory() {
    // Large blocks (the window's pictures) are mapped and unmapped whole:
    // the allocator's own threshold rises to the size of the largest block
    // freed, after which such blocks come from the heap and their room stays
    // with the process. One heap for all threads: each of the few others
    // would reserve one of its own.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 1);
}

}  // namespace platform
