/*
 * Checks the linked lists by walking them from both ends and comparing the result with an expected
 * sequence. Forward and Backward both return the texts in head-to-tail order, so one expected
 * vector tests the next links and the previous links alike. A POSITION names one element and stays
 * usable while others are inserted or removed around it. What a NULL position does depends on the
 * call: insertions go to an end of the list, while reads, SetAt and RemoveAt leave the list alone.
 */
#include <afxtempl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Forward(const CStringList& list)
{
    std::vector<std::string> out;
    // GetNext returns the element at pos and moves pos on in the same call; after the tail pos is
    // NULL, which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        out.push_back(static_cast<LPCTSTR>(list.GetNext(pos)));
    return out;
}

std::vector<std::string> Backward(const CStringList& list)
{
    std::vector<std::string> out;
    for (POSITION pos = list.GetTailPosition(); pos != NULL;)
        out.insert(out.begin(), static_cast<LPCTSTR>(list.GetPrev(pos)));
    return out;
}

typedef std::vector<std::string> Texts;

TEST(CListTest, AddInsertAndWalkBothWays)
{
    CStringList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    // b and d are kept across the insertions below and must still name the same elements
    // afterwards.
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    POSITION d = list.AddTail(CString("d"));
    list.InsertBefore(d, "c");
    list.InsertAfter(d, "e");
    list.InsertBefore(NULL, "<");  // at the head
    list.InsertAfter(NULL, ">");   // at the tail
    const Texts all = {"<", "a", "b", "c", "d", "e", ">"};
    EXPECT_EQ(Forward(list), all);
    EXPECT_EQ(Backward(list), all);
    EXPECT_EQ(list.GetCount(), 7);
    EXPECT_EQ(list.GetHead(), "<");
    EXPECT_EQ(list.GetTail(), ">");
    EXPECT_EQ(list.GetAt(b), "b");
    list.SetAt(b, "B");
    list.GetAt(d) += "!";
    EXPECT_EQ(Forward(list), (Texts{"<", "a", "B", "c", "d!", "e", ">"}));
}

TEST(CListTest, RemovingTheElementJustWalkedPast)
{
    CStringList list;
    for (const char* t : {"keep1", "drop", "keep2", "drop", "drop", "keep3"})
        list.AddTail(t);
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos past the element before it is removed, so pos stays on a live one.
        // Removing the element pos stands on would leave the walk without a valid next step. The
        // two adjacent "drop" entries check that the links are mended between consecutive
        // removals.
        POSITION current = pos;
        if (list.GetNext(pos) == "drop")
            list.RemoveAt(current);
    }
    EXPECT_EQ(Forward(list), (Texts{"keep1", "keep2", "keep3"}));
    EXPECT_EQ(Backward(list), (Texts{"keep1", "keep2", "keep3"}));
    EXPECT_EQ(list.RemoveHead(), "keep1");
    EXPECT_EQ(list.RemoveTail(), "keep3");
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHeadPosition(), list.GetTailPosition());
    // Removing the only element has to clear both head and tail; the AddTail below then shows that
    // the list can be rebuilt from empty.
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    list.AddTail("again");
    EXPECT_EQ(Forward(list), (Texts{"again"}));
}

TEST(CListTest, EmptyListAndNullPositionsAreHarmless)
{
    CStringList list;
    EXPECT_EQ(list.RemoveHead(), "");
    EXPECT_EQ(list.RemoveTail(), "");
    EXPECT_EQ(list.GetHead(), "");
    POSITION pos = NULL;
    EXPECT_EQ(list.GetNext(pos), "");
    EXPECT_EQ(pos, nullptr);
    list.RemoveAt(NULL);
    list.SetAt(NULL, "x");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.FindIndex(0), nullptr);
}

TEST(CListTest, FindAndFindIndex)
{
    CPtrList list;
    int a = 0, b = 0;
    POSITION p1 = list.AddTail(&a);
    list.AddTail(&b);
    POSITION p3 = list.AddTail(&a);
    EXPECT_EQ(list.Find(&a), p1);
    // The search starts after the given position, not at it: from p1 it finds p3, and from p3
    // nothing is left. Both ints hold 0, so passing over &b shows that addresses are compared, not
    // what they point to.
    EXPECT_EQ(list.Find(&a, p1), p3);
    EXPECT_EQ(list.Find(&a, p3), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);
    EXPECT_EQ(list.FindIndex(0), p1);
    EXPECT_EQ(list.FindIndex(2), p3);
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    CStringList names;
    names.AddTail("x");
    names.AddTail("\xD5\x7C");
    EXPECT_EQ(names.Find("\xD5\x7C"), names.GetTailPosition());
    EXPECT_EQ(names.Find("y"), nullptr);
}

TEST(CListTest, AddingAListItselfIncluded)
{
    CStringList list, other;
    list.AddTail("b");
    other.AddTail("x");
    other.AddTail("y");
    // The block keeps its own order at the head. Adding x and then y singly with AddHead would
    // give y, x.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(Forward(list), (Texts{"x", "y", "b", "x", "y"}));
    CStringList self;
    self.AddTail("1");
    self.AddTail("2");
    // The number of elements to copy must be settled first; a walk until the end would keep
    // meeting the elements it had just added. The count goes from 2 to 4 here and to 8 with
    // AddHead.
    self.AddTail(&self);
    EXPECT_EQ(Forward(self), (Texts{"1", "2", "1", "2"}));
    self.AddHead(&self);
    EXPECT_EQ(self.GetCount(), 8);
    EXPECT_EQ(Backward(self), (Texts{"1", "2", "1", "2", "1", "2", "1", "2"}));
    self.RemoveAll();
    EXPECT_EQ(self.GetCount(), 0);
}

TEST(CListTest, TemplateListAndTypedPointerList)
{
    CList<int, int> numbers;
    for (int i = 0; i < 5; ++i)
        numbers.AddTail(i * i);
    EXPECT_EQ(numbers.GetAt(numbers.FindIndex(3)), 9);
    EXPECT_NE(numbers.Find(16), nullptr);
    numbers.GetHead() = 100;
    EXPECT_EQ(numbers.RemoveHead(), 100);

    struct Record {
        int id;
    };
    Record r1{1}, r2{2};
    // The wrapper keeps plain pointers in a CPtrList and gives them back as Record*. The records
    // themselves are locals of the test, so the list must not outlive them in use.
    CTypedPtrList<CPtrList, Record*> records;
    records.AddTail(&r1);
    records.AddHead(&r2);
    POSITION pos = records.GetHeadPosition();
    EXPECT_EQ(records.GetNext(pos)->id, 2);
    EXPECT_EQ(records.GetNext(pos)->id, 1);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(records.RemoveTail(), &r1);
}

}  // namespace
