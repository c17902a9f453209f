// A WebAssembly program's memory only grows: nothing freed goes back to
// the system, so there is nothing to ask of the allocator.

#include "platform/host/memory.h"

namespace platform {

void returnFreedMemory() {}

}  // namespace platform
