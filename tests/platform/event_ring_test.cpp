#include "engine/platform/event_ring.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<InputEvent> Drain(EventRing& ring) {
    std::vector<InputEvent> out;
    InputEvent e;
    while (ring.Take(&e)) out.push_back(e);
    return out;
}

InputEvent Move(i16 x) { return InputEvent::Pen(EVENT_PEN_MOVE, x, 0); }

TEST(EventRing, KeepsOrderAcrossTheWrap) {
    EventRing ring;
    for (int round = 0; round < 3; ++round) {
        for (i16 i = 0; i < 40; ++i) ring.Put(Move(i));
        EXPECT_EQ(ring.Pending(), 40u);
        const std::vector<InputEvent> got = Drain(ring);
        ASSERT_EQ(got.size(), 40u);
        for (i16 i = 0; i < 40; ++i) EXPECT_EQ(got[static_cast<size_t>(i)].pen.x, i);
    }
    EXPECT_EQ(ring.ReadIndex(), (3u * 40u) % 64u);
    EXPECT_FALSE(ring.Take(nullptr));
}

TEST(EventRing, FullRingNeverReadsAsEmpty) {
    EventRing ring;
    ring.Put(InputEvent::Pen(EVENT_PEN_DOWN, 1, 1));
    for (i16 i = 0; i < 200; ++i) ring.Put(Move(i));
    EXPECT_EQ(ring.Pending(), 63u);
    ring.Put(InputEvent::Pen(EVENT_PEN_UP, 2, 2));
    ring.Put(InputEvent::Button(EVENT_BUTTON_DOWN, BTN_ENTER));
    ring.Put(InputEvent::Button(EVENT_BUTTON_UP, BTN_ENTER));
    const std::vector<InputEvent> got = Drain(ring);
    ASSERT_EQ(got.size(), 63u);
    EXPECT_EQ(got.front().type, static_cast<u32>(EVENT_PEN_DOWN));
    // Each later move replaced the newest one; each press then took the place of the newest
    // queued move.
    EXPECT_EQ(got[got.size() - 4].type, static_cast<u32>(EVENT_PEN_MOVE));
    EXPECT_EQ(got[got.size() - 4].pen.x, 58);
    EXPECT_EQ(got[got.size() - 3].type, static_cast<u32>(EVENT_PEN_UP));
    EXPECT_EQ(got[got.size() - 2].type, static_cast<u32>(EVENT_BUTTON_DOWN));
    EXPECT_EQ(got[got.size() - 1].type, static_cast<u32>(EVENT_BUTTON_UP));
    for (size_t i = 1; i + 4 < got.size(); ++i) EXPECT_EQ(got[i].pen.x, static_cast<i16>(i - 1)) << i;
}

TEST(EventRing, MoveIntoAFullRingEndingWithAPressIsDropped) {
    EventRing ring;
    for (i16 i = 0; i < 62; ++i) ring.Put(Move(i));
    ring.Put(InputEvent::Pen(EVENT_PEN_UP, 5, 5));
    ring.Put(Move(99));
    const std::vector<InputEvent> got = Drain(ring);
    ASSERT_EQ(got.size(), 63u);
    EXPECT_EQ(got.back().type, static_cast<u32>(EVENT_PEN_UP));
    EXPECT_EQ(got[61].pen.x, 61);
}

TEST(EventRing, NoPressOrReleaseIsLostWhenNoMoveCanGiveWay) {
    EventRing ring;
    std::vector<InputEvent> sent;
    auto put = [&](const InputEvent& e) {
        sent.push_back(e);
        ring.Put(e);
    };
    for (int i = 0; i < 63; ++i) put(InputEvent::Button(i % 2 == 0 ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP, BTN_UP));
    put(InputEvent::Button(EVENT_BUTTON_UP, BTN_DOWN));
    put(InputEvent::Pen(EVENT_PEN_DOWN, 3, 4));
    for (i16 i = 0; i < 20; ++i) put(Move(i));  // the grown ring has room for moves again
    put(InputEvent::Pen(EVENT_PEN_UP, 5, 6));
    for (int i = 0; i < 3; ++i) {
        // Read and written across the wrap of the grown ring.
        InputEvent e;
        ASSERT_TRUE(ring.Take(&e));
        EXPECT_EQ(e.type, sent[static_cast<size_t>(i)].type);
        put(InputEvent::Button(EVENT_BUTTON_DOWN, BTN_PROG1 + i));
    }
    const std::vector<InputEvent> got = Drain(ring);
    ASSERT_EQ(got.size(), sent.size() - 3);
    for (size_t i = 0; i < got.size(); ++i) {
        const InputEvent& want = sent[i + 3];
        EXPECT_EQ(got[i].type, want.type) << i;
        EXPECT_EQ(got[i].button, want.button) << i;
    }
    EXPECT_FALSE(ring.Take(nullptr));
}

TEST(EventRing, ClearDropsUnreadEvents) {
    EventRing ring;
    for (i16 i = 0; i < 10; ++i) ring.Put(Move(i));
    ring.Clear();
    EXPECT_EQ(ring.Pending(), 0u);
    EXPECT_EQ(ring.ReadIndex(), 0u);
    EXPECT_EQ(ring.WriteIndex(), 0u);
}

}  // namespace
