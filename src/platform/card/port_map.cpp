#include "platform/card/port_map.h"

#include "platform/host/last_resort.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform {

namespace {

constexpr off_t portSpace = 0x400;      // past every port a card may use
constexpr unsigned readsPerLook = 512;  // reads between two looks at the file's size

// The maps the fault handler may mend: a handler can take no lock, so a
// small table of atomics.
struct Slot {
    std::atomic<uintptr_t> begin{0};
    std::atomic<size_t> length{0};
    std::atomic<bool> lost{false};
};
Slot slots[4];

// A read past the end of a file cut short: the pages become anonymous memory
// reading 0xFF, and the read goes on.
bool mendCutFile(void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    for (Slot& s : slots) {
        const uintptr_t begin = s.begin.load();
        const size_t length = s.length.load();
        if (begin == 0 || at < begin || at >= begin + length) continue;
        void* pages = ::mmap(reinterpret_cast<void*>(begin), length, PROT_READ | PROT_WRITE,
                             MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) return false;
        std::memset(pages, 0xFF, length);
        s.lost.store(true);
        return true;
    }
    return false;
}

}  // namespace

PortMap::PortMap(int fd) : fd_(fd), readsToLook_(readsPerLook) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return;
    auto freeSlot = std::find_if(std::begin(slots), std::end(slots), [](const Slot& s) { return s.begin == 0; });
    if (freeSlot == std::end(slots)) return;
    const size_t length = size_t(std::min(st.st_size, portSpace));
    void* bytes = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (bytes == MAP_FAILED) return;
    setBusFaultMender(mendCutFile);
    bytes_ = static_cast<const uint8_t*>(bytes);
    length_ = length;
    size_ = st.st_size;
    slot_ = int(freeSlot - std::begin(slots));
    freeSlot->lost = false;
    freeSlot->length = length;
    freeSlot->begin = reinterpret_cast<uintptr_t>(bytes);
}

PortMap::~PortMap() { unmap(); }

void PortMap::unmap() {
    if (!bytes_) return;
    Slot& s = slots[slot_];
    s.begin = 0;
    s.length = 0;
    ::munmap(const_cast<uint8_t*>(bytes_), length_);
    bytes_ = nullptr;
    slot_ = -1;
}

void PortMap::lookAtSize() {
    readsToLook_ = readsPerLook;
    struct stat st {};
    if (::fstat(fd_, &st) == 0)
        size_ = st.st_size;
    else
        unmap();
}

bool PortMap::read(off_t offset, uint8_t& value) {
    if (!bytes_) return false;
    if (readsToLook_-- == 0) lookAtSize();
    if (offset < 0 || offset >= size_ || size_t(offset) >= length_) return false;
    value = bytes_[offset];
    if (!slots[slot_].lost) return true;
    // Cut short under the map: the file itself from now on.
    unmap();
    return false;
}

void PortMap::written(off_t offset) { size_ = std::max(size_, offset + 1); }

}  // namespace platform
