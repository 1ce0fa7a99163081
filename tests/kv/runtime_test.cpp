/*
 * Checks the event runtime from the datum upwards: how TData converts between its kinds, how a
 * link carries a datum to a component's method, how a hub fans one event out to several links, and
 * how start handlers are queued and run. The Runtime fixture gives its tests three spies that
 * write to one shared log, so the order across receivers can be read from a single vector. Fire
 * and ReadPin have no effect until Dispatch::start has run, so a test that expects a delivery
 * starts the dispatch before it fires. The conversion tests need neither the fixture nor a running
 * dispatch.
 */
#include "platform/kv/data.h"
#include "platform/kv/hub.h"
#include "platform/kv/runtime.h"
#include "tests/kv/spy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace kv;

constexpr int32_t Lowest = std::numeric_limits<int32_t>::min();
constexpr int32_t Highest = std::numeric_limits<int32_t>::max();

TEST(TData, FieldsInTheirOrderAndNullByDefault)
{
    // offsetof is guaranteed to work only on standard-layout types, so this check comes before the
    // ones that pin the field order.
    static_assert(std::is_standard_layout_v<TData>);
    static_assert(offsetof(TData, type) < offsetof(TData, integer));
    static_assert(offsetof(TData, integer) < offsetof(TData, string));
    static_assert(offsetof(TData, string) < offsetof(TData, real));
    static_assert(offsetof(TData, real) < offsetof(TData, link1));
    static_assert(offsetof(TData, link1) < offsetof(TData, link2));
    // The tag numbers are pinned as well, with a gap between 2 and 7. The conversion tests below
    // use 3 as a tag that neither conversion knows.
    static_assert(DataType::Null == 0 && DataType::Integer == 1 && DataType::String == 2 && DataType::Real == 7);

    for (TData const& d : {TData{}, NullData(), IntegerData(5), StringData("x"), RealData(1.5)}) {
        EXPECT_EQ(d.link1, 0u);
        EXPECT_EQ(d.link2, 0u);
    }
    EXPECT_EQ(NullData().type, DataType::Null);
    EXPECT_EQ(RealData(1.5).real, 1.5);
}

TEST(TData, ToInteger)
{
    struct Case { TData data; int32_t want; };
    // Carries 9 under an unknown tag, so a conversion that read integer without looking at the tag
    // would answer 9 and fail.
    TData unknown;
    unknown.type = 3;
    unknown.integer = 9;
    // Tagged as text with no text set; the conversion has to answer 0 without reading through the
    // pointer.
    TData textless;
    textless.type = DataType::String;
    // Text counts as a whole or not at all: "12abc" gives 0, not 12. The number of digits does not
    // decide overflow, since 32 digits ending in 1 still give -1. Reals round to the nearest
    // integer with ties to even, so 2.5 gives 2 and 3.5 gives 4, and are clamped: 2147483647.5
    // would round one past the top and stays at Highest.
    Case const cases[] = {
        {IntegerData(-7), -7},
        {IntegerData(Lowest), Lowest},
        {StringData("128"), 128},
        {StringData("-42"), -42},
        {StringData("+5"), 5},
        {StringData("007"), 7},
        {StringData(" \t12\r\n"), 12},        // blanks around a number, as typed into a box
        {StringData(""), 0},
        {StringData("   "), 0},
        {StringData("+"), 0},
        {StringData("12abc"), 0},
        {StringData("1 2"), 0},
        {StringData("- 5"), 0},
        {StringData("0x10"), 0},
        {StringData("1.5"), 0},
        {StringData("1e3"), 0},
        {StringData("2147483647"), Highest},
        {StringData("2147483648"), Highest},   // beyond 32 bits: clamped
        {StringData("-2147483648"), Lowest},
        {StringData("-2147483649"), Lowest},
        {StringData("99999999999999999999999999999999"), Highest},
        {StringData("-00000000000000000000000000000001"), -1},
        {RealData(2.5), 2},                    // ties to even
        {RealData(3.5), 4},
        {RealData(-2.5), -2},
        {RealData(2.6), 3},
        {RealData(-0.4), 0},
        {RealData(2147483647.4), Highest},
        {RealData(2147483647.5), Highest},
        {RealData(1e300), Highest},
        {RealData(-1e300), Lowest},
        {RealData(-2147483648.5), Lowest},
        {RealData(INFINITY), Highest},
        {RealData(-INFINITY), Lowest},
        {RealData(NAN), 0},
        {NullData(), 0},
        {unknown, 0},
        {textless, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ToInteger(c.data), c.want) << "type " << int(c.data.type) << " text '"
                                             << (c.data.string ? *c.data.string : "") << "' real " << c.data.real;
}

TEST(TData, ToText)
{
    struct Case { TData data; char const* want; };
    TData unknown;
    unknown.type = 3;
    unknown.integer = 9;
    // Text passes through untouched, so "0000FF" keeps its leading zeros. A real is written with
    // no more digits than it needs: 2.0 becomes "2", and a third takes sixteen digits.
    Case const cases[] = {
        {IntegerData(0), "0"},
        {IntegerData(255), "255"},
        {IntegerData(-17), "-17"},
        {IntegerData(Lowest), "-2147483648"},
        {StringData("0000FF"), "0000FF"},
        {StringData(""), ""},
        {RealData(0.1), "0.1"},
        {RealData(2.0), "2"},
        {RealData(-0.0), "-0"},
        {RealData(1.0 / 3), "0.3333333333333333"},
        {RealData(123456.75), "123456.75"},
        {RealData(1e21), "1e+21"},
        {RealData(INFINITY), "inf"},
        {RealData(-INFINITY), "-inf"},
        {RealData(NAN), "nan"},
        {NullData(), ""},
        {unknown, ""},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ToText(c.data), c.want) << "type " << int(c.data.type);
}

TEST(TData, RealTextReadsBackAsTheSameNumber)
{
    // The comparison is exact, not near. The values include the smallest and the largest finite
    // positive double, where a fixed number of decimals would lose the number.
    for (double v : {0.1, 1e-300, 5e-324, 1.7976931348623157e308, 2.0 / 3, 299792458.0, -1234.5678e-9})
        EXPECT_EQ(std::strtod(ToText(RealData(v)).c_str(), nullptr), v) << ToText(RealData(v));
}

using Probe = test::Spy;

class Runtime : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the scope exists before the spies and
    // is destroyed after them.
    RuntimeScope scope;

    // The spies keep a reference to this vector, so it is declared before them and outlives them.
    std::vector<Probe::Heard> log;
    Probe a{log, "a"}, b{log, "b"}, c{log, "c"};
};

TEST_F(Runtime, DispatchersAreInertBeforeStartAndAfterStop)
{
    TEventLink const event = Link(&a, &Probe::doNote, 3);
    TEventLink const pin = Link(&a, &Probe::AnswerIndex, 4);

    // Holds only if no earlier test in the process has left the dispatch running.
    EXPECT_FALSE(Dispatch::live());
    Fire(event, IntegerData(1));
    EXPECT_EQ(ReadPin(pin).type, DataType::Null);
    EXPECT_TRUE(log.empty());

    Dispatch::start();
    EXPECT_TRUE(Dispatch::live());
    Fire(event, IntegerData(2));
    TData const answer = ReadPin(pin);
    // One entry, not two: the event fired before the start was dropped, not kept for later
    // delivery.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].data.integer, 2);
    EXPECT_EQ(log[0].index, 3);
    EXPECT_EQ(answer.type, DataType::Integer);
    // AnswerIndex adds the link's index to 1000, so 1004 proves that the pin's own index 4
    // arrived.
    EXPECT_EQ(answer.integer, 1004);

    Dispatch::stop();
    Fire(event, IntegerData(3));
    EXPECT_EQ(ReadPin(pin).type, DataType::Null);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Runtime, UnsetLinksDoNothing)
{
    Dispatch::start();
    // Two half-set links, one lacking its method and one its target; either gap is enough to make
    // a link count as unset.
    TEventLink no_method{&a, nullptr, 1};
    TEventLink no_target{nullptr, static_cast<TPinMethod>(&Probe::doNote), 1};
    for (TEventLink const& link : {TEventLink{}, no_method, no_target}) {
        EXPECT_FALSE(link.linked());
        Fire(link, IntegerData(1));
        EXPECT_EQ(ReadPin(link).type, DataType::Null);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(Runtime, AReceiverChangesOnlyItsOwnCopy)
{
    Dispatch::start();
    TData const sent = StringData("kept");
    // doSpoil overwrites the type, the integer and the string of the datum it is given, so an
    // unchanged sent shows that Fire handed over a copy.
    Fire(Link(&a, &Probe::doSpoil, 0), sent);
    EXPECT_EQ(sent.type, DataType::String);
    EXPECT_EQ(*sent.string, "kept");
}

TEST_F(Runtime, HubFiresEveryOutputInOrderEachWithItsOwnCopy)
{
    TKVHub hub(3);
    // The first two receivers spoil their datum after noting it. If the hub passed one datum
    // along, b would log a Null type and the text "spoilt".
    hub.Output(1) = Link(&a, &Probe::doSpoil, 7);
    hub.Output(2) = Link(&b, &Probe::doSpoil, 8);
    hub.Output(3) = Link(&c, &Probe::doNote, 9);
    EXPECT_EQ(hub.Outputs[0].target, &a);   // output 1 is the first element

    Dispatch::start();
    TData in = StringData("F0");
    in.integer = 12;                        // a field the tag does not name travels too
    hub.doEvent(in, 0);

    ASSERT_EQ(log.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(log[k].pin, std::string(1, char('a' + k)));
        // The index noted is that of the output's own link, 7 to 9, not the 0 with which the hub
        // was called.
        EXPECT_EQ(log[k].index, 7 + k);
        EXPECT_EQ(log[k].data.type, DataType::String);
        EXPECT_EQ(log[k].data.integer, 12);
        EXPECT_EQ(*log[k].data.string, "F0");
    }
    EXPECT_EQ(*in.string, "F0");
}

TEST_F(Runtime, FiringRunsEverythingItSetsOffBeforeReturning)
{
    // The program's shape: a hub whose first output feeds a second hub, whose outputs all run
    // before the first hub's second output.
    TKVHub outer(2), inner(2);
    outer.Output(1) = Link(&inner, &TKVHub::doEvent, 0);
    outer.Output(2) = Link(&c, &Probe::doNote, 2);
    inner.Output(1) = Link(&a, &Probe::doNote, 1);
    inner.Output(2) = Link(&b, &Probe::doNote, 1);
    TEventLink const on_color = Link(&outer, &TKVHub::doEvent, 0);

    Dispatch::start();
    Fire(on_color, IntegerData(0xFF));
    // Written once Fire has returned. Were a delivery queued for later, its entry would come after
    // this marker or be absent.
    log.push_back({"returned", {}, 0});

    std::vector<std::string> order;
    for (auto const& call : log)
        order.push_back(call.pin);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "returned"}));
    EXPECT_EQ(log[2].data.integer, 0xFF);
}

TEST_F(Runtime, HubOutputsCountFromOne)
{
    TKVHub hub(2);
    // Output(n) is Outputs[n - 1]. With two outputs, 0 and 3 are the nearest numbers outside the
    // range, and both must throw.
    EXPECT_EQ(&hub.Output(2), &hub.Outputs[1]);
    EXPECT_THROW(hub.Output(0), std::out_of_range);
    EXPECT_THROW(hub.Output(3), std::out_of_range);
    TKVHub empty(0);
    TData d = IntegerData(1);
    Dispatch::start();
    empty.doEvent(d, 0);                     // nothing to reach, nothing breaks
}

TEST(StartHandlers, RunOnceInRegistrationOrder)
{
    std::vector<int> ran;
    // Lives outside the handler that fills it, because a registration that ends takes its handler
    // with it; a local one would be gone before its turn.
    StartRegistration late;
    StartRegistration const first = RegisterStartHandler([&] { ran.push_back(1); });
    StartRegistration const second = RegisterStartHandler([&] {
        ran.push_back(2);
        late = RegisterStartHandler([&] { ran.push_back(4); });   // registered while starting
    });
    StartRegistration const third = RegisterStartHandler([&] { ran.push_back(3); });
    RunStartHandlers();
    // The handler registered during the run goes to the end of the list and still runs in the same
    // pass, after 3.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    RunStartHandlers();                                    // the list was emptied
    EXPECT_EQ(ran.size(), 4u);
}

TEST(StartHandlers, ARegistrationThatEndsBeforeItsTurnRunsNothing)
{
    std::vector<int> ran;
    auto gone = std::make_unique<StartRegistration>(RegisterStartHandler([&] { ran.push_back(1); }));
    gone.reset();                                          // its component went before the start
    // The holder is made first because the dropper's lambda refers to it, but it is filled after
    // the dropper is registered, so that its handler's turn comes later.
    auto dropped = std::make_unique<StartRegistration>();
    StartRegistration const dropper = RegisterStartHandler([&] {
        ran.push_back(2);
        dropped.reset();                                   // a later one ends during the start
    });
    *dropped = RegisterStartHandler([&] { ran.push_back(3); });
    RunStartHandlers();
    EXPECT_EQ(ran, (std::vector<int>{2}));
}

}
