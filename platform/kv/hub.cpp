#include "platform/kv/hub.h"

#include <stdexcept>

namespace kv {

TKVHub::TKVHub(size_t outputs)
    : Outputs(outputs)
{
}

TEventLink& TKVHub::Output(size_t number)
{
    if (number == 0)
        throw std::out_of_range("hub outputs count from 1");
    return Outputs.at(number - 1);
}

void TKVHub::doEvent(TData& data, uint16_t)
{
    // Fire copies the datum for each receiver, so what one does to it never reaches the next.
    for (size_t i = 0; i < Outputs.size(); ++i)
        Fire(Outputs[i], data);
}

}
