#pragma once
// The bytes of a regular port file (a card's stand-in for /dev/port) read
// through a shared mapping: a card polled every millisecond then reads its
// inputs without a system call. Only the first 1024 bytes, where every card
// port lies, are mapped.
//
// Another program may cut the file short under the mapping, where a read
// would fault: the pages are then put back as a floating bus (0xFF) and the
// map is lost, and the card reads the file itself again. A file cut short
// within the mapped page reads as zeros past its end until the next look at
// its size, every few hundred reads.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace platform {

class PortMap {
public:
    // Maps the file open at `fd` when it is a regular file with bytes in it;
    // otherwise the map holds nothing.
    explicit PortMap(int fd);
    ~PortMap();
    PortMap(const PortMap&) = delete;
    PortMap& operator=(const PortMap&) = delete;

    // The byte at `offset`, when the map holds it (within the file as it
    // was last seen); false when the file must be read instead.
    bool read(off_t offset, uint8_t& value);
    // A byte was written at `offset`: the file reaches at least that far.
    void written(off_t offset);

private:
    void unmap();
    void lookAtSize();

    int fd_;
    volatile const uint8_t* bytes_ = nullptr;
    size_t length_ = 0;  // mapped
    off_t size_ = 0;     // the file's size as last seen
    int slot_ = -1;      // in the table the fault handler knows
    unsigned readsToLook_;
};

}  // namespace platform
