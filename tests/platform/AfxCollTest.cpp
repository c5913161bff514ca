#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
template <class TYPE, class ARG>
std::vector<TYPE> Items(const CArray<TYPE, ARG>& a) {
    return std::vector<TYPE>(a.GetData(), a.GetData() + a.GetSize());
}
template <class TYPE, class ARG>
std::vector<TYPE> Items(const CList<TYPE, ARG>& l) {
    std::vector<TYPE> v;
    for (POSITION pos = l.GetHeadPosition(); pos != NULL;) v.push_back(l.GetNext(pos));
    return v;
}
template <class TYPE, class ARG>
std::vector<TYPE> ItemsBackwards(const CList<TYPE, ARG>& l) {
    std::vector<TYPE> v;
    for (POSITION pos = l.GetTailPosition(); pos != NULL;) v.push_back(l.GetPrev(pos));
    return v;
}
typedef std::vector<int> V;

template <typename F>
bool ThrowsInvalidArg(F f) {
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}
}  // namespace

// Integer keys hash by the Park-Miller step; the walk visits buckets in
// order and each chain from its newest entry.
TEST(AfxColl, MapIntegerHashAndWalkOrder) {
    struct Row {
        int key;
        UINT hash;
        UINT bucket;
    };
    const Row rows[] = {
        {0, 0u, 0},          {1, 16807u, 11},           {2, 33614u, 5},     {17, 285719u, 0},
        {100, 1680700u, 12}, {127773, 2147480811u, 11}, {200000, 1213916353u, 5},
        {-1, 2147466840u, 14}, {-5, 2147399612u, 4},   {0x7FFFFFFF, 0u, 0}, {3, 50421u, 16},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.hash, HashKey<int>(r.key)) << r.key;
        EXPECT_EQ(r.bucket, HashKey<int>(r.key) % 17) << r.key;
    }
    // Wider keys and pointers use their low 32 bits as a signed value.
    EXPECT_EQ(HashKey<int>(-1), HashKey<DWORD>(0xFFFFFFFFu));
    EXPECT_EQ(HashKey<int>(5), HashKey<ULONGLONG>(0x100000005ULL));
    EXPECT_EQ(HashKey<int>(0x40), HashKey<void*>((void*)0x40));
    EXPECT_EQ(HashKey<int>(7), HashKey<WORD>(7));

    CMap<int, int, int, int> map;
    EXPECT_EQ(17u, map.GetHashTableSize());
    const int inserted[] = {1, 2, 17, 100, 127773, 200000, -1, 3, 0};
    for (int k : inserted) map.SetAt(k, k * 10);
    map[2] = 21;  // an existing key keeps its place
    EXPECT_EQ(9, map.GetCount());

    V keys, values;
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        int k, v;
        map.GetNextAssoc(pos, k, v);
        keys.push_back(k);
        values.push_back(v);
    }
    EXPECT_EQ(V({0, 17, 200000, 2, 127773, 1, 100, -1, 3}), keys);
    EXPECT_EQ(21, values[3]);

    V viaPairs;
    for (const auto* p = map.PGetFirstAssoc(); p != NULL; p = map.PGetNextAssoc(p)) viaPairs.push_back(p->key);
    EXPECT_EQ(keys, viaPairs);

    int v = 0;
    EXPECT_TRUE(map.Lookup(127773, v));
    EXPECT_EQ(1277730, v);
    EXPECT_FALSE(map.Lookup(4, v));
    EXPECT_TRUE(map.RemoveKey(17));
    EXPECT_FALSE(map.RemoveKey(17));
    EXPECT_EQ(nullptr, map.PLookup(17));
    ASSERT_NE(nullptr, map.PLookup(0));
    EXPECT_EQ(0, map[55]);  // a new value starts at zero
    EXPECT_EQ(9, map.GetCount());

    // A larger table redistributes what is there.
    map.InitHashTable(7);
    keys.clear();
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        int k, val;
        map.GetNextAssoc(pos, k, val);
        keys.push_back((int)(HashKey<int>(k) % 7));
    }
    EXPECT_EQ(9u, keys.size());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));

    CMap<int, int, int, int> copy(map);
    EXPECT_EQ(map.GetCount(), copy.GetCount());
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(NULL, map.GetStartPosition());
    EXPECT_TRUE(copy.Lookup(127773, v));
}

TEST(AfxColl, MapStringKeys) {
    EXPECT_EQ(3299u, HashKey<LPCSTR>("ab"));
    // Bytes of code page 949 text count as signed chars.
    EXPECT_EQ(4292387167u, HashKey<LPCSTR>("\xB9\xE8\xB8\xA6"));
    EXPECT_EQ(HashKey<LPCSTR>("ab"), HashKey<const CString&>(CString("ab")));
    EXPECT_EQ(3299u, HashKey<LPCWSTR>(L"ab"));

    CMapStringToString names;
    names["one"] = "1";
    names.SetAt("two", "2");
    CString value;
    EXPECT_TRUE(names.Lookup("one", value));
    EXPECT_STREQ("1", value);
    EXPECT_FALSE(names.Lookup("three", value));

    CMap<CString, const CString&, int, int> counts;
    counts[CString("a")] += 2;
    counts[CString("a")] += 3;
    EXPECT_EQ(5, counts[CString("a")]);

    CTypedPtrMap<CMapStringToPtr, CString, int*> typed;
    int x = 4;
    typed.SetAt("x", &x);
    int* px = NULL;
    EXPECT_TRUE(typed.Lookup("x", px));
    EXPECT_EQ(&x, px);
}

TEST(AfxColl, ArrayInsertRemoveEdges) {
    CArray<int, int> a;
    EXPECT_EQ(-1, a.GetUpperBound());
    EXPECT_EQ(0, a.Add(1));
    a.Add(2);
    a.Add(3);
    a.InsertAt(0, 9);
    EXPECT_EQ(V({9, 1, 2, 3}), Items(a));
    a.InsertAt(2, 7, 2);
    EXPECT_EQ(V({9, 1, 7, 7, 2, 3}), Items(a));
    a.InsertAt(8, 5);  // past the end: the gap is zero-filled
    EXPECT_EQ(V({9, 1, 7, 7, 2, 3, 0, 0, 5}), Items(a));
    a.RemoveAt(0);
    a.RemoveAt(1, 2);
    EXPECT_EQ(V({1, 2, 3, 0, 0, 5}), Items(a));
    a.RemoveAt(3, 3);  // up to the end
    EXPECT_EQ(V({1, 2, 3}), Items(a));
    a.RemoveAt(1, 0);
    EXPECT_EQ(3, a.GetSize());

    a.Add(a[0]);  // an element of the array itself, while it grows
    EXPECT_EQ(V({1, 2, 3, 1}), Items(a));
    a.InsertAt(1, &a);
    EXPECT_EQ(V({1, 1, 2, 3, 1, 2, 3, 1}), Items(a));
    a.SetSize(2);
    a.SetAtGrow(4, 8);
    EXPECT_EQ(V({1, 1, 0, 0, 8}), Items(a));
    a.FreeExtra();
    EXPECT_EQ(V({1, 1, 0, 0, 8}), Items(a));

    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(5); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a[-1] = 0; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(4, 2); }));
    EXPECT_EQ(5, a.GetSize());

    CArray<CString, const CString&> strings;
    strings.Add("b");
    strings.InsertAt(0, CString("a"));
    strings.SetAtGrow(3, "d");
    EXPECT_STREQ("a", strings[0]);
    EXPECT_STREQ("b", strings[1]);
    EXPECT_TRUE(strings[2].IsEmpty());
    CStringArray copy;
    copy.Append(*static_cast<CArray<CString, const CString&>*>(&strings));
    copy.RemoveAt(0, 2);
    EXPECT_STREQ("d", copy[1]);
    EXPECT_STREQ("a", strings[0]);
}

TEST(AfxColl, ListInsertRemoveEdges) {
    CList<int, int> l;
    EXPECT_TRUE(ThrowsInvalidArg([&] { l.RemoveHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { l.GetTail(); }));
    POSITION p2 = l.AddTail(2);
    l.AddHead(1);
    l.AddTail(4);
    POSITION p3 = l.InsertAfter(p2, 3);
    l.InsertBefore(l.GetHeadPosition(), 0);
    l.InsertAfter(l.GetTailPosition(), 5);
    EXPECT_EQ(V({0, 1, 2, 3, 4, 5}), Items(l));
    EXPECT_EQ(V({5, 4, 3, 2, 1, 0}), ItemsBackwards(l));
    EXPECT_EQ(6, l.GetCount());

    EXPECT_EQ(p3, l.Find(3));
    EXPECT_EQ(NULL, l.Find(2, p3));  // searches after the position only
    EXPECT_EQ(p2, l.FindIndex(2));
    EXPECT_EQ(NULL, l.FindIndex(6));
    EXPECT_EQ(NULL, l.FindIndex(-1));

    l.RemoveAt(p2);
    EXPECT_EQ(0, l.RemoveHead());
    EXPECT_EQ(5, l.RemoveTail());
    EXPECT_EQ(V({1, 3, 4}), Items(l));
    l.SetAt(l.GetHeadPosition(), 10);
    EXPECT_EQ(10, l.GetHead());
    EXPECT_EQ(4, l.GetTail());

    l.AddTail(&l);  // a list appended to itself
    EXPECT_EQ(V({10, 3, 4, 10, 3, 4}), Items(l));
    CList<int, int> other;
    other.AddTail(7);
    l.AddHead(&other);
    EXPECT_EQ(V({7, 10, 3, 4, 10, 3, 4}), Items(l));

    // Removing while walking: take the next position first.
    for (POSITION pos = l.GetHeadPosition(); pos != NULL;) {
        POSITION cur = pos;
        if (l.GetNext(pos) == 10) l.RemoveAt(cur);
    }
    EXPECT_EQ(V({7, 3, 4, 3, 4}), Items(l));
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(NULL, l.GetHeadPosition());
    EXPECT_EQ(NULL, l.GetTailPosition());

    struct CItem : public CObject {
        int n;
        explicit CItem(int v) : n(v) {}
    };
    CItem a(1), b(2);
    CTypedPtrList<CObList, CItem*> typed;
    typed.AddTail(&a);
    typed.AddHead(&b);
    EXPECT_EQ(2, typed.GetHead()->n);
    POSITION pos = typed.GetHeadPosition();
    typed.GetNext(pos);
    EXPECT_EQ(&a, typed.GetAt(pos));
    EXPECT_EQ(&a, typed.RemoveTail());
}
