/*
 * Pins down how the growable arrays allocate, shift their elements and treat bad indices, using
 * several ready-made element types and one CArray of records. Each test builds its own arrays, so
 * no state passes between tests. Capacity is never read directly: a changed GetData() after an Add
 * shows a reallocation, an unchanged one shows spare room. Out-of-range calls report no error
 * here, so the tests check the size and contents afterwards.
 */
#include <afxcoll.h>

#include <gtest/gtest.h>

namespace {

TEST(CArrayTest, FirstAllocationIsExactThenGrowsByAnEighthAtLeastFour)
{
    CByteArray a;
    EXPECT_EQ(a.GetData(), nullptr);
    a.SetSize(3);
    ASSERT_EQ(a.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[i], 0);  // new elements start at 0
    const BYTE* first = a.GetData();
    // An eighth of 3 rounds down to 0, so the minimum step of 4 applies and the capacity becomes
    // 7.
    a.Add(7);  // past the exact first block: grows by 4
    EXPECT_NE(a.GetData(), first);
    const BYTE* grown = a.GetData();
    a.Add(8);
    a.Add(9);
    a.Add(10);  // 7 elements fit in 3 + 4
    EXPECT_EQ(a.GetData(), grown);
    EXPECT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a.GetUpperBound(), 6);
    EXPECT_EQ(a[3], 7);
    EXPECT_EQ(a[6], 10);
}

TEST(CArrayTest, ExplicitGrowByKeepsRoomForThatManyMore)
{
    CDWordArray a;
    // Sets the growth step while the array is still empty. Capacity then goes 0, 1, 101, so the
    // 102nd Add is the next one to move the block.
    a.SetSize(0, 100);
    a.Add(1);  // first block: exactly one element
    a.Add(2);  // then 1 + 100
    DWORD* p = a.GetData();
    for (DWORD i = 3; i <= 101; ++i)
        a.Add(i);
    EXPECT_EQ(a.GetData(), p);
    EXPECT_EQ(a.GetSize(), 101);
    a.Add(102);
    EXPECT_NE(a.GetData(), p);
    EXPECT_EQ(a.GetAt(101), 102u);
    a.FreeExtra();
    EXPECT_EQ(a.GetSize(), 102);
    EXPECT_EQ(a.GetAt(0), 1u);
}

TEST(CArrayTest, ShrinkingAndGrowingKeepTheFront)
{
    CWordArray a;
    for (WORD i = 0; i < 50; ++i)
        a.Add(i);
    a.SetSize(10);
    EXPECT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a[9], 9);
    a.SetSize(20);
    EXPECT_EQ(a[9], 9);
    // Slot 10 held the value 10 before the shrink, so a 0 here proves that growing clears old
    // contents.
    EXPECT_EQ(a[10], 0);  // re-grown slots are fresh
    a.SetSize(-1);  // ignored
    EXPECT_EQ(a.GetSize(), 20);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CArrayTest, InsertRemoveAndSetAtGrow)
{
    CUIntArray a;
    a.SetAtGrow(4, 44);  // fills 0..3 with 0
    ASSERT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[0], 0u);
    EXPECT_EQ(a[4], 44u);
    a.InsertAt(1, 11, 2);  // 0 11 11 0 0 0 44
    ASSERT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a[1], 11u);
    EXPECT_EQ(a[2], 11u);
    EXPECT_EQ(a[6], 44u);
    a.InsertAt(9, 99);  // past the end: 7, 8 get 0, 9 gets 99
    ASSERT_EQ(a.GetSize(), 10);
    EXPECT_EQ(a[8], 0u);
    EXPECT_EQ(a[9], 99u);
    // Takes out both 11s, so 44 slides back from index 6 to 4.
    a.RemoveAt(1, 2);
    ASSERT_EQ(a.GetSize(), 8);
    EXPECT_EQ(a[4], 44u);
    a.RemoveAt(6, 100);  // clamped to the end
    EXPECT_EQ(a.GetSize(), 6);
    a.RemoveAt(-1);
    // Index 6 equals the size, one past the last element.
    a.RemoveAt(6);
    a.InsertAt(-2, 5);
    EXPECT_EQ(a.GetSize(), 6);
}

TEST(CArrayTest, BadIndicesTouchNothing)
{
    CPtrArray a;
    int x = 0;
    a.Add(&x);
    EXPECT_EQ(a.GetAt(-1), nullptr);
    EXPECT_EQ(a.GetAt(1), nullptr);
    a.SetAt(5, &x);
    EXPECT_EQ(a.GetSize(), 1);
    a[3] = &x;  // a scratch slot, not part of the array
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[3], nullptr);
    a.SetAtGrow(-1, &x);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], &x);
}

TEST(CArrayTest, StringArrayCopiesAppendsAndAddsItsOwnElements)
{
    CStringArray a;
    a.Add("one");
    a.Add(CString("two"));
    // The argument refers to storage that a reallocation replaces, so the text must be secured
    // before the old block goes.
    for (int i = 0; i < 20; ++i)
        a.Add(a[0]);  // an element of the array itself, across reallocations
    EXPECT_EQ(a.GetSize(), 22);
    EXPECT_EQ(a[21], "one");
    a.SetSize(2);
    // The count to copy, 2, must be fixed before the array grows, or the source would grow along
    // with the target.
    a.Append(a);  // itself
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[2], "one");
    EXPECT_EQ(a[3], "two");

    CStringArray b;
    b.Add("x");
    b.Copy(a);
    EXPECT_EQ(b.GetSize(), 4);
    EXPECT_EQ(b[3], "two");
    // All four elements of a go in at index 1, which pushes the old b[1], "two", to index 5.
    b.InsertAt(1, &a);
    ASSERT_EQ(b.GetSize(), 8);
    EXPECT_EQ(b[0], "one");
    EXPECT_EQ(b[1], "one");
    EXPECT_EQ(b[4], "two");
    EXPECT_EQ(b[5], "two");
    // The source elements move up by 8 during their own insertion, so the old b[0] ends at b[8].
    b.InsertAt(0, &b);
    EXPECT_EQ(b.GetSize(), 16);
    EXPECT_EQ(b[8], "one");
    b.ElementAt(0) += "!";
    EXPECT_EQ(b.GetAt(0), "one!");
}

TEST(CArrayTest, TemplateArrayOfRecords)
{
    struct Point {
        int x, y;
    };
    // The second template argument is only how elements are passed in; the array stores Point by
    // value.
    CArray<Point, const Point&> a;
    a.Add(Point{1, 2});
    a.InsertAt(0, Point{3, 4});
    EXPECT_EQ(a[0].x, 3);
    EXPECT_EQ(a[1].y, 2);
    a[1].y = 5;
    EXPECT_EQ(a.GetAt(1).y, 5);
}

}  // namespace
