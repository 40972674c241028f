// Memory handles.
#include <kxlib/memhandle.h>

#include "support/faults.h"
#include "support/host.h"

#include <cstring>

using namespace KXLib300;

TEST(MemoryHandle, BlocksAreZeroedAndRoundedToEven)
{
    MemoryHandle handle;
    EXPECT_TRUE(handle.isNull());
    ASSERT_TRUE(handle.allocate(5));
    EXPECT_EQ(handle.sizeOf(), 5u);
    const auto* bytes = static_cast<const unsigned char*>(handle.lock());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    handle.unlock();
    handle.free();

    ASSERT_TRUE(handle.allocate(0));
    EXPECT_FALSE(handle.isNull());
    EXPECT_EQ(handle.sizeOf(), 0u);
    handle.free();
}

TEST(MemoryHandle, HoldsATextWithItsTerminator)
{
    MemoryHandle handle;
    ASSERT_TRUE(handle.allocateFromString(L"abc"));
    EXPECT_EQ(handle.sizeOf(), 8u);
    EXPECT_STREQ(static_cast<const wchar_t*>(handle.lock()), L"abc");
    handle.free();
    ASSERT_TRUE(handle.allocateFromString(nullptr));
    EXPECT_EQ(handle.sizeOf(), 2u);
    EXPECT_STREQ(static_cast<const wchar_t*>(handle.lock()), L"");
    handle.free();
}

TEST(MemoryHandle, ReallocationKeepsTheDataAndZeroesTheRest)
{
    MemoryHandle handle;
    ASSERT_TRUE(handle.allocate(4));
    std::memcpy(handle.lock(), "\x01\x02\x03\x04", 4);
    ASSERT_TRUE(handle.reallocate(10));
    EXPECT_EQ(handle.sizeOf(), 10u);
    const unsigned char expected[10] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(handle.lock(), expected, 10), 0);

    ASSERT_TRUE(handle.reallocate(3));
    EXPECT_EQ(std::memcmp(handle.lock(), expected, 3), 0);
    ASSERT_TRUE(handle.reallocate(5));
    EXPECT_EQ(std::memcmp(handle.lock(), "\x01\x02\x03\x00\x00\x00", 6), 0);
    handle.free();
}

TEST(MemoryHandle, FailuresLeaveTheNullHandleOrTheOldBlock)
{
    MemoryHandle handle;
    {
        const kxtest::FailingAllocation failing(1);
        handle.allocate(16);
    }
    EXPECT_EQ(handle, NullMemoryHandle);

    ASSERT_TRUE(handle.allocate(4));
    std::memcpy(handle.lock(), "\x09\x08\x07\x06", 4);
    const MemoryHandle before = handle;
    KXBool resized = TRUE;
    {
        const kxtest::FailingAllocation failing(1);
        resized = handle.reallocate(4000);
    }
    EXPECT_FALSE(resized);
    EXPECT_EQ(handle, before);
    EXPECT_EQ(handle.sizeOf(), 4u);
    EXPECT_EQ(std::memcmp(handle.lock(), "\x09\x08\x07\x06", 4), 0);
    handle.free();
}

TEST(MemoryHandle, CopiesShareTheBlockAndFreeingTwiceIsHarmless)
{
    MemoryHandle handle;
    ASSERT_TRUE(handle.allocate(2));
    const MemoryHandle copy = handle;
    EXPECT_EQ(copy, handle);
    EXPECT_EQ(copy.lock(), handle.lock());
    handle.free();
    EXPECT_EQ(handle, NullMemoryHandle);
    handle.free();
    EXPECT_TRUE(handle.isNull());
    EXPECT_EQ(MemoryHandle::TotalFreeMemory(), 1048576u);
}
