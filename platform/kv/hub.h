#pragma once
// A hub passes one incoming datum on to each of its outputs.

#include "platform/kv/runtime.h"

#include <cstddef>
#include <vector>

namespace kv {

class TKVHub : public TKVComponent {
public:
    explicit TKVHub(size_t outputs);

    // Output `number`, counted from 1 as the form's links name them; throws std::out_of_range
    // for a number the hub does not have.
    TEventLink& Output(size_t number);

    // Fires output 1, then 2, and so on, each with its own copy of the datum, each running to
    // completion before the next. The index is ignored.
    void doEvent(TData& data, uint16_t index);

    std::vector<TEventLink> Outputs;   // output 1 first
};

}
