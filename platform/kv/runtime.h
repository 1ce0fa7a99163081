#pragma once
// The component runtime: components, the event links between them, and the two dispatchers that
// carry fired events and data-pin reads.

#include "platform/kv/data.h"

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace kv {

// The base of every component; a link names a component through it.
class TKVComponent {
public:
    virtual ~TKVComponent() = default;
};

// Every input method and data-pin provider has this shape: the datum (to use, or to fill) and
// the index that the link hands over.
using TPinMethod = void (TKVComponent::*)(TData&, uint16_t);

// One event or outgoing data pin. An unset link does nothing.
struct TEventLink {
    TKVComponent* target = nullptr;   // not owned
    TPinMethod method = nullptr;
    uint16_t index = 0;

    bool linked() const { return target != nullptr && method != nullptr; }
};

// A link to a method of a component class.
template<class T>
TEventLink Link(T* target, void (T::*method)(TData&, uint16_t), uint16_t index)
{
    static_assert(std::is_base_of_v<TKVComponent, T>, "a link targets a component");
    return TEventLink{target, static_cast<TPinMethod>(method), index};
}

// Both dispatchers, the one that fires events and the one that reads data pins, switched
// together. They are inert at program start, made live by the main form's Start and inert again
// for good once its close is accepted.
class Dispatch {
public:
    static bool live();
    static void start();
    static void stop();

private:
    static bool s_live;
};

// One run of the component runtime, from the platform's start-up to its shut-down: both
// dispatchers are inert at its start and again at its end, and no start handler outlives it. A
// program's run holds one, and so does each test, so that none inherits another's state.
class RuntimeScope {
public:
    RuntimeScope();
    ~RuntimeScope();
    RuntimeScope(RuntimeScope const&) = delete;
    RuntimeScope& operator=(RuntimeScope const&) = delete;
};

// Calls the link's target with its own copy of the datum and the link's index; returns when all
// it set off has finished. Does nothing for an unset link or while the dispatchers are inert.
void Fire(TEventLink const& link, TData const& data);

// Asks the link's target to fill a null datum and answers it. An unset link, or inert
// dispatchers, answer the null datum.
TData ReadPin(TEventLink const& link);

// Work a component registered for the main form's Start; the registration ends with the
// object, so a component that goes before the start leaves nothing behind to run.
class StartRegistration {
public:
    StartRegistration() = default;
    explicit StartRegistration(uint64_t id) : m_id(id) {}
    ~StartRegistration();
    StartRegistration(StartRegistration&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    StartRegistration& operator=(StartRegistration&& other) noexcept;

private:
    uint64_t m_id = 0;
};

// Components register work for the main form's Start while they are constructed.
[[nodiscard]] StartRegistration RegisterStartHandler(std::function<void()> handler);

// Runs every registered handler once, in registration order, and empties the list. A handler
// registered by a running handler runs after the others, in the same call.
void RunStartHandlers();

}
