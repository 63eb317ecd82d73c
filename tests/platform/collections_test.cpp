/*
 * Exercises the MFC-style collections: CStringArray, the CUIntArray and CDWordArray value arrays,
 * CStringList and CList. The helpers copy a collection into a std::vector, so a whole sequence can
 * be compared in one EXPECT. The tests cover index insertion and clamping, how POSITION handles
 * behave across list edits, appending a collection to itself, and how bad indexes and empty-list
 * reads are logged at Error level through TraceCapture without changing the contents.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/collections.h"
#include "tracecapture.h"

namespace {

// Reads each index from 0 to GetSize() - 1, so an array can be compared against a vector literal.
std::vector<CString> Items(const CStringArray &a)
{
    std::vector<CString> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.push_back(a[i]);
    return out;
}

// GetNext returns the element at pos and moves pos on; pos becomes null after the tail, which ends
// the loop.
std::vector<CString> Items(const CStringList &list)
{
    std::vector<CString> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Walking back from the tail checks that inserts kept the previous links consistent with the next
// links.
std::vector<CString> ItemsBackwards(const CStringList &list)
{
    std::vector<CString> out;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        out.push_back(list.GetPrev(pos));
    return out;
}

using V = std::vector<CString>;

} // namespace

TEST(CStringArrayTest, InsertRemoveAndResize)
{
    CStringArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    // Add returns the index of the new element.
    EXPECT_EQ(a.Add("b"), 0);
    EXPECT_EQ(a.Add(CString("d")), 1);
    a.InsertAt(0, "a");
    // Inserting with a count of 2 at index 2 turns a,b,d into a,b,c,c,d.
    a.InsertAt(2, "c", 2);
    EXPECT_EQ(Items(a), (V{"a", "b", "c", "c", "d"}));

    a.RemoveAt(2);
    a.SetAt(0, "A");
    // ElementAt returns a reference, so += changes the stored string in place.
    a.ElementAt(1) += "!";
    EXPECT_EQ(Items(a), (V{"A", "b!", "c", "d"}));

    // Only indexes 2 and 3 exist, so the count of 10 is cut to 2.
    a.RemoveAt(2, 10); // removes what there is
    EXPECT_EQ(Items(a), (V{"A", "b!"}));

    a.SetSize(4);
    EXPECT_EQ(a.GetCount(), 4);
    EXPECT_EQ(a[3], "");
    // The array has 4 elements and the insert is at 6. It first grows to 6 with empty strings and
    // then inserts, giving 7.
    a.InsertAt(6, "g"); // past the end: grows first
    EXPECT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a.GetAt(6), "g");

    CStringArray b;
    b.Copy(a);
    // Append returns the index where the appended elements start, here 7.
    EXPECT_EQ(b.Append(a), 7);
    EXPECT_EQ(b.GetSize(), 14);
    // Appending the array to itself copies the 14 elements it had before the call, giving 28.
    b.Append(b);
    EXPECT_EQ(b.GetSize(), 28);
    b.RemoveAll();
    EXPECT_TRUE(b.IsEmpty());
}

TEST(CStringArrayTest, BadIndexesAreIgnored)
{
    TraceCapture trace;
    CStringArray a;
    a.Add("x");
    EXPECT_EQ(a.GetAt(5), "");
    EXPECT_EQ(a[-1], "");
    a.SetAt(3, "y");
    a.RemoveAt(-1);
    a.RemoveAt(1);
    EXPECT_EQ(Items(a), (V{"x"}));
    // Each of the five bad calls — GetAt(5), [-1], SetAt(3), RemoveAt(-1) and RemoveAt(1) — logs
    // one error and leaves "x" as the only element.
    EXPECT_EQ(trace.Count(TraceLevel::Error), 5) << trace.Text();
}

TEST(CArrayTest, ValueArraysKeepOrder)
{
    CUIntArray u;
    u.Add(3);
    u.InsertAt(0, 1u);
    // SetAtGrow at index 3 on a 2-element array grows it to 4 and fills index 2 with 0.
    u.SetAtGrow(3, 9);
    EXPECT_EQ(u.GetSize(), 4);
    EXPECT_EQ(u[0], 1u);
    EXPECT_EQ(u[1], 3u);
    EXPECT_EQ(u[2], 0u);
    EXPECT_EQ(u[3], 9u);

    CDWordArray d;
    d.SetSize(2);
    d[1] = 0xFFFFFFFF;
    CDWordArray e;
    e.Add(7);
    // Inserting an array at index 0 places all of d's elements (0, 0xFFFFFFFF) before the existing
    // 7.
    e.InsertAt(0, &d);
    EXPECT_EQ(e.GetSize(), 3);
    EXPECT_EQ(e[1], 0xFFFFFFFFu);
    EXPECT_EQ(e[2], 7u);
}

TEST(CStringListTest, PositionsSurviveInsertsAndRemovals)
{
    CStringList list;
    // The POSITION returned by AddTail stays usable after later inserts around it; b and d are
    // used again below.
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    POSITION d = list.AddTail("d");
    list.InsertBefore(d, "c");
    list.InsertAfter(d, "e");
    list.InsertBefore(nullptr, "0"); // null: at the head
    list.InsertAfter(nullptr, "f");  // null: at the tail
    EXPECT_EQ(Items(list), (V{"0", "a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(ItemsBackwards(list), (V{"f", "e", "d", "c", "b", "a", "0"}));
    EXPECT_EQ(list.GetCount(), 7);

    // Removing d leaves b valid; SetAt and GetAt through b still reach "b".
    list.RemoveAt(d);
    list.SetAt(b, "B");
    EXPECT_EQ(list.GetAt(b), "B");
    EXPECT_EQ(list.RemoveHead(), "0");
    EXPECT_EQ(list.RemoveTail(), "f");
    EXPECT_EQ(list.GetHead(), "a");
    EXPECT_EQ(list.GetTail(), "e");
    EXPECT_EQ(Items(list), (V{"a", "B", "c", "e"}));

    // In a,B,c,e the "c" is at index 2, so Find and FindIndex return the same POSITION.
    EXPECT_EQ(list.Find("c"), list.FindIndex(2));
    EXPECT_EQ(list.Find("C"), nullptr);
    EXPECT_EQ(list.Find("a", list.GetHeadPosition()), nullptr); // search starts after
    // Index 4 equals the count, so there is no element there and FindIndex returns null.
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(CStringListTest, ListAppendsAndEmptyListAccess)
{
    TraceCapture trace;
    CStringList list;
    // Reading or removing from an empty list returns an empty string and logs one error each,
    // giving the 2 counted below.
    EXPECT_EQ(list.GetHead(), "");
    EXPECT_EQ(list.RemoveTail(), "");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(trace.Count(TraceLevel::Error), 2) << trace.Text();

    list.AddTail("x");
    list.AddTail("y");
    // Adding the list to itself at the tail turns x,y into x,y,x,y. Adding it at the head then
    // doubles that to 8.
    list.AddTail(&list); // itself: doubles once
    list.AddHead(&list);
    EXPECT_EQ(Items(list), (V{"x", "y", "x", "y", "x", "y", "x", "y"}));
    list.RemoveAll();
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CListTest, AddsAtTheTailAndWalksFromTheHead)
{
    CList<COLORREF, COLORREF> list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    for (COLORREF c : {RGB(1, 0, 0), RGB(0, 2, 0), RGB(0, 0, 3)})
        list.AddTail(c);
    EXPECT_EQ(list.GetCount(), 3);
    std::vector<COLORREF> seen;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        seen.push_back(list.GetNext(pos));
    EXPECT_EQ(seen, (std::vector<COLORREF>{RGB(1, 0, 0), RGB(0, 2, 0), RGB(0, 0, 3)}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(RGB(9, 9, 9));
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos), RGB(9, 9, 9));
    // After the last element GetNext sets pos to null, which is what ends the walking loops.
    EXPECT_EQ(pos, nullptr);
}
