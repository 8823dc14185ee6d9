// An army written to a stream and read back.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/memory_stream.h"
#include "world/army.h"

namespace {

TEST(MemoryStream, ArmiesRoundTrip) {
    Army army;
    army.SetSlot(0, 12, 40);
    army.SetSlot(3, 0x1FFFF, 7);  // only the low 16 bits are stored
    MemoryStream w;
    ASSERT_TRUE(WriteArmy(w, army));
    EXPECT_EQ(w.Length(), 7u * 6u);

    MemoryStream r(w.Length(), 0);
    std::memcpy(r.Data(), w.Data(), w.Length());
    Army back;
    ASSERT_TRUE(ReadArmy(r, &back));
    EXPECT_EQ(back[0].creature, 12);
    EXPECT_EQ(back[0].count, 40);
    EXPECT_EQ(back[1].creature, -1);  // empty slots stay empty (-1 sign-extends)
    EXPECT_EQ(back[3].creature, -1);
    EXPECT_EQ(back[3].count, 7);

    // Data that runs out inside the army: the result of the last count read, and the slots
    // beyond the data keep what they held.
    MemoryStream cut(3 * 6 + 2, 0);
    std::memcpy(cut.Data(), w.Data(), 3 * 6 + 2);
    Army partial;
    partial.SetSlot(3, 99, 5);
    partial.SetSlot(6, 98, 4);
    EXPECT_FALSE(ReadArmy(cut, &partial));
    EXPECT_EQ(partial[0].count, 40);
    EXPECT_EQ(partial[3].creature, -1);  // the type fitted, the count did not
    EXPECT_EQ(partial[3].count, 5);
    EXPECT_EQ(partial[6].creature, 98);
    EXPECT_EQ(partial[6].count, 4);
}

}  // namespace
