#pragma once
// A part of the display with descriptors of its own to wait on beside the X connection's (the
// accessibility module's main context): the connection's wait polls them with its own, so that
// the program still sleeps in one place and wakes only when one of them has something.

#include <poll.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace display::x11 {

class SideWaits {
public:
    // Adds the descriptors to wait on; answers how long the wait may last at most (nothing:
    // as long as the connection's wait).
    virtual std::optional<uint32_t> prepare(std::vector<pollfd>& fds) = 0;
    // After the wait, with what the descriptors answered: whether there is work for serve().
    virtual bool check(std::span<pollfd const> fds) = 0;
    // Does the work check found.
    virtual void serve() = 0;

protected:
    ~SideWaits() = default;
};

}
