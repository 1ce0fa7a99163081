#pragma once
// A component for tests that notes what reaches it: each event linked to it, in order, with the
// pin it came in on, the datum and the link's index, in a log of its own or one it shares with
// other spies; and a data pin that answers what the test set.

#include "platform/kv/runtime.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kv::test {

struct Spy : TKVComponent {
    struct Heard {
        std::string pin;
        TData data;
        uint16_t index = 0;
    };

    Spy() : heard(m_own) {}
    // Notes into shared; doNote notes under name.
    Spy(std::vector<Heard>& shared, std::string name) : heard(shared), name(std::move(name)) {}
    Spy(Spy const&) = delete;
    Spy& operator=(Spy const&) = delete;

    std::vector<Heard>& heard;
    std::string name = "note";
    TData answer;                                  // what Answer gives the pin that reads it
    std::function<void(Heard const&)> on_heard;    // after each note

    void doNote(TData& d, uint16_t index) { Note(name, d, index); }
    void Start(TData& d, uint16_t index) { Note("start", d, index); }
    void Position(TData& d, uint16_t index) { Note("position", d, index); }
    void End(TData& d, uint16_t index) { Note("end", d, index); }
    void Change(TData& d, uint16_t index) { Note("change", d, index); }
    void Close(TData& d, uint16_t index) { Note("close", d, index); }
    // Notes, then ruins the datum it was handed, as a careless receiver would: no other receiver
    // may see the damage.
    void doSpoil(TData& d, uint16_t index)
    {
        doNote(d, index);
        d.integer = -1;
        d.string = std::make_shared<std::string const>("spoilt");
        d.type = DataType::Null;
    }
    void Answer(TData& d, uint16_t) { d = answer; }
    void AnswerIndex(TData& d, uint16_t index) { d = IntegerData(1000 + index); }   // shows the index arrive

    void Note(std::string pin, TData const& d, uint16_t index)
    {
        heard.push_back({std::move(pin), d, index});
        if (on_heard)
            on_heard(heard.back());
    }

    std::vector<std::string> pins() const
    {
        std::vector<std::string> out;
        for (Heard const& h : heard)
            out.push_back(h.pin);
        return out;
    }

private:
    std::vector<Heard> m_own;
};

}
