#include <gtest/gtest.h>

#include <string>

namespace {
// "배를" in code page 949 and in UTF-16.
const char kBaereulA[] = "\xB9\xE8\xB8\xA6";
const wchar_t kBaereulW[] = L"\uBC30\uB97C";
// "갵": a two-byte character whose trail byte is 'a' (0x61).
const char kTrailA[] = "\x81\x61";

std::string Bytes(const CString& s) { return std::string(s.GetString(), (size_t)s.GetLength()); }
}  // namespace

TEST(AfxString, KoreanRoundTripsThroughCodePage949) {
    CString narrow(kBaereulW);
    EXPECT_EQ(std::string(kBaereulA), Bytes(narrow));
    CStringW wide(narrow);
    EXPECT_EQ(std::wstring(kBaereulW), std::wstring(wide.GetString()));

    CString assigned;
    assigned = CStringW(L"\uD55C\uAE00abc");  // "한글abc"
    EXPECT_EQ(std::string("\xC7\xD1\xB1\xDB" "abc"), Bytes(assigned));
    CStringW appended(L"x");
    appended += CString(kBaereulA);
    EXPECT_EQ(std::wstring(L"x\uBC30\uB97C"), std::wstring(appended.GetString()));

    // The framework's code page, not the system's, drives the conversion.
    AfxSetCodePage(CP_UTF8);
    EXPECT_EQ(std::string("\xEB\xB0\xB0\xEB\xA5\xBC"), Bytes(CString(kBaereulW)));
    AfxSetCodePage(949);
    EXPECT_EQ(std::string(kBaereulA), Bytes(CString(kBaereulW)));
}

TEST(AfxString, CaseChangesAndReverseKeepTwoByteCharactersWhole) {
    CString s = CString("ab") + kTrailA + "Cd" + kBaereulA + "z";
    CString upper(s);
    upper.MakeUpper();
    EXPECT_EQ(std::string("AB") + kTrailA + "CD" + kBaereulA + "Z", Bytes(upper));
    CString lower(upper);
    lower.MakeLower();
    EXPECT_EQ(std::string("ab") + kTrailA + "cd" + kBaereulA + "z", Bytes(lower));
    EXPECT_EQ(std::string("ab") + kTrailA + "Cd" + kBaereulA + "z", Bytes(s));  // the copy was not touched

    CString rev = CString("a") + kBaereulA + "b";
    rev.MakeReverse();
    EXPECT_EQ(std::string("b\xB8\xA6\xB9\xE8" "a"), Bytes(rev));

    EXPECT_EQ(0, CString("Ab").CompareNoCase("aB"));
    EXPECT_NE(0, CString(kTrailA).CompareNoCase("\x81\x41"));  // trail bytes are not folded
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE("abd" > CString("abc"));
}

TEST(AfxString, SearchAndEditTable) {
    const std::string k = kTrailA;  // contains the byte 'a' as a trail byte
    struct Row {
        const char* what;
        std::string result;
        std::string expected;
    };
    auto bytes = [](const CString& s) { return Bytes(s); };
    auto num = [](int n) { return std::to_string(n); };
    CString s("abcabc");
    CString dbcs = CString(kTrailA) + "xa";
    auto replaced = [](CString t, const char* o, const char* n) { int c = t.Replace(o, n); return std::to_string(c) + ":" + Bytes(t); };
    auto replacedCh = [](CString t, char o, char n) { int c = t.Replace(o, n); return std::to_string(c) + ":" + Bytes(t); };
    auto removed = [](CString t, char c) { int n = t.Remove(c); return std::to_string(n) + ":" + Bytes(t); };
    auto inserted = [](CString t, int i, const char* p) { int n = t.Insert(i, p); return std::to_string(n) + ":" + Bytes(t); };
    auto deleted = [](CString t, int i, int c) { int n = t.Delete(i, c); return std::to_string(n) + ":" + Bytes(t); };
    auto trimmed = [](CString t) { return Bytes(t.Trim()); };
    const Row rows[] = {
        {"Find char", num(s.Find('c')), "2"},
        {"Find char from", num(s.Find('a', 1)), "3"},
        {"Find char past end", num(s.Find('a', 6)), "-1"},
        {"Find char negative start", num(s.Find('a', -1)), "-1"},
        {"Find string", num(s.Find("ca")), "2"},
        {"Find string from", num(s.Find("bc", 2)), "4"},
        {"Find empty string", num(s.Find("", 3)), "3"},
        {"Find string at end", num(s.Find("", 6)), "6"},
        {"Find missing", num(s.Find("cb")), "-1"},
        {"Find skips trail byte", num(dbcs.Find('a')), "3"},
        {"Find string skips trail byte", num(dbcs.Find("ax")), "-1"},
        {"ReverseFind", num(s.ReverseFind('b')), "4"},
        {"ReverseFind skips trail byte", num((CString(kTrailA) + "x").ReverseFind('a')), "-1"},
        {"FindOneOf", num(s.FindOneOf("xc")), "2"},
        {"FindOneOf two-byte", num((CString("ab") + kBaereulA).FindOneOf("\xB8\xA6")), "4"},
        {"Mid", bytes(s.Mid(2, 3)), "cab"},
        {"Mid past end", bytes(s.Mid(4, 10)), "bc"},
        {"Mid start past end", bytes(s.Mid(9)), ""},
        {"Mid negative", bytes(s.Mid(-2, 3)), "abc"},
        {"Left too long", bytes(s.Left(99)), "abcabc"},
        {"Right", bytes(s.Right(2)), "bc"},
        {"Right negative", bytes(s.Right(-1)), ""},
        {"SpanIncluding", bytes(s.SpanIncluding("ba")), "ab"},
        {"SpanExcluding", bytes(s.SpanExcluding("c")), "ab"},
        {"Replace string", replaced(s, "bc", "X"), "2:aXaX"},
        {"Replace grows", replaced(s, "a", "aa"), "2:aabcaabc"},
        {"Replace to nothing", replaced(s, "abc", ""), "2:"},
        {"Replace missing", replaced(s, "zz", "y"), "0:abcabc"},
        {"Replace empty old", replaced(s, "", "y"), "0:abcabc"},
        {"Replace char", replacedCh(s, 'a', 'z'), "2:zbczbc"},
        {"Replace char skips trail", replacedCh(dbcs, 'a', 'z'), "1:" + k + "xz"},
        {"Remove", removed(s, 'b'), "2:acac"},
        {"Remove skips trail", removed(dbcs, 'a'), "1:" + k + "x"},
        {"Insert", inserted(s, 3, "-"), "7:abc-abc"},
        {"Insert past end", inserted(s, 99, "!"), "7:abcabc!"},
        {"Delete", deleted(s, 1, 2), "4:aabc"},
        {"Delete too many", deleted(s, 4, 9), "4:abca"},
        {"Delete past end", deleted(s, 9, 1), "6:abcabc"},
        {"Trim", trimmed(" \t x y \r\n"), "x y"},
        {"TrimRight chars", bytes(CString("xxaxx").TrimRight('x')), "xxa"},
        {"TrimRight keeps trail", bytes((CString(kTrailA)).TrimRight("a")), k},
        {"TrimLeft set", bytes(CString("abcabc").TrimLeft("ba")), "cabc"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.expected, row.result) << row.what;
}

TEST(AfxString, TokenizeWalksAllTokensAndStops) {
    CString s(",,one,two;;three,");
    int pos = 0;
    std::string seen;
    for (CString tok = s.Tokenize(",;", pos); pos != -1; tok = s.Tokenize(",;", pos)) seen += Bytes(tok) + "|";
    EXPECT_EQ("one|two|three|", seen);

    pos = 0;  // no separators: one token, then the end
    EXPECT_EQ("abc", Bytes(CString("abc").Tokenize("", pos)));
    EXPECT_EQ("", Bytes(CString("abc").Tokenize("", pos)));
    EXPECT_EQ(-1, pos);

    CString part;
    EXPECT_TRUE(AfxExtractSubString(part, "a\nbb\nc", 1));
    EXPECT_EQ("bb", Bytes(part));
    EXPECT_FALSE(AfxExtractSubString(part, "a\nbb", 2));
}

TEST(AfxString, FormatTable) {
    CString name(kBaereulA);
    CStringW wname(kBaereulW);
    struct Row {
        const char* what;
        CString result;
        const char* expected;
    };
    auto f = [](auto... args) { CString s; s.Format(args...); return s; };
    const Row rows[] = {
        {"narrow %s", f("[%s]", "abc"), "[abc]"},
        {"CString to %s", f("[%s|%d]", name, 7), "[\xB9\xE8\xB8\xA6|7]"},
        {"wide to %S", f("[%S]", wname.GetString()), "[\xB9\xE8\xB8\xA6]"},
        {"CStringW to %ls", f("[%ls]", wname), "[\xB9\xE8\xB8\xA6]"},
        {"null %s", f("%s", (const char*)NULL), "(null)"},
        {"width and precision", f("[%5s|%-4s|%.2s]", "ab", "c", "xyz"), "[   ab|c   |xy]"},
        {"precision keeps characters whole", f("[%.3s]", "\xB9\xE8\xB8\xA6"), "[\xB9\xE8]"},
        {"%d", f("%d %i %+d", -5, 0, 3), "-5 0 +3"},
        {"%u", f("%u", 4294967295u), "4294967295"},
        {"%x", f("%x %X %08x %#x", 255u, 255u, 0xBEEFu, 16u), "ff FF 0000beef 0x10"},
        {"%I64d", f("%I64d %lld %I64u", -9000000000LL, 123456789012LL, 18446744073709551615ULL),
         "-9000000000 123456789012 18446744073709551615"},
        {"%hd", f("%hd %hu", 70000, 70000), "4464 4464"},
        {"%c", f("%c%c%3c", 'a', 'b', 'c'), "ab  c"},
        {"%C wide char", f("%C", (int)L'\uBC30'), "\xB9\xE8"},
        {"%f", f("%f %.2f %5.1f", 1.5, 3.14159, -2.25), "1.500000 3.14  -2.2"},
        {"%e %g", f("%e %g", 1500.0, 0.0001), "1.500000e+03 0.0001"},
        {"%*d", f("[%*d|%-*d]", 4, 7, 3, 8), "[   7|8  ]"},
        {"%%", f("100%%"), "100%"},
        {"%n writes nothing", f("a%nb", (int*)NULL), "ab"},
        {"trailing %", f("50%"), "50%"},
    };
    for (const Row& row : rows) EXPECT_EQ(std::string(row.expected), Bytes(row.result)) << row.what;

    CString s("x=");
    s.AppendFormat("%d,%s", 1, name);
    EXPECT_EQ(std::string("x=1,") + kBaereulA, Bytes(s));
    s.Format("%s%s", s, "!");  // formatting a string into itself
    EXPECT_EQ(std::string("x=1,") + kBaereulA + "!", Bytes(s));

    CString p;
    p.Format("%p", (void*)0x1234);
    EXPECT_EQ(sizeof(void*) == 8 ? "0000000000001234" : "00001234", Bytes(p));
}

TEST(AfxString, WideFormatTakesWideStringsForLowerCaseS) {
    CString name(kBaereulA);
    CStringW w;
    w.Format(L"[%s|%S|%hs|%ls|%d]", L"\uBC30", name.GetString(), "ab", L"c", 5);
    EXPECT_EQ(std::wstring(L"[\uBC30|\uBC30\uB97C|ab|c|5]"), std::wstring(w.GetString()));
    w.Format(L"%s/%s", CStringW(L"a"), CStringW(name));
    EXPECT_EQ(std::wstring(L"a/\uBC30\uB97C"), std::wstring(w.GetString()));
    w.Format(L"%c%C%08X", L'\uB97C', 'z', 0xABu);
    EXPECT_EQ(std::wstring(L"\uB97Cz000000AB"), std::wstring(w.GetString()));
}

TEST(AfxString, BuffersShareUntilWrittenAndLockStopsSharing) {
    CString a("hello");
    CString b(a);
    EXPECT_EQ(a.GetString(), b.GetString());  // shared
    b.SetAt(0, 'j');
    EXPECT_STREQ("hello", a);
    EXPECT_STREQ("jello", b);

    char* p = a.GetBuffer(20);
    strcpy(p, "a longer text");
    a.ReleaseBuffer();
    EXPECT_EQ(13, a.GetLength());
    EXPECT_GE(a.GetAllocLength(), 20);
    p = a.GetBuffer(0);
    a.ReleaseBuffer(3);
    EXPECT_STREQ("a l", a);

    CString c;
    p = c.GetBufferSetLength(4);
    memcpy(p, "wxyz", 4);
    c.ReleaseBuffer();
    EXPECT_STREQ("wxyz", c);

    c.LockBuffer();
    CString d(c);
    EXPECT_NE(c.GetString(), d.GetString());  // a locked buffer is copied, not shared
    c.UnlockBuffer();
    CString e(c);
    EXPECT_EQ(c.GetString(), e.GetString());

    CString self("ab");
    self += self;
    self += self.GetString() + 1;  // appending a pointer into its own buffer
    EXPECT_STREQ("ababbab", self);
    self = self.GetString() + 2;
    EXPECT_STREQ("abbab", self);

    CString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ("", empty.GetString());
    EXPECT_EQ(0, empty[0]);
    bool bThrown = false;
    try {
        empty.SetAt(0, 'x');
    } catch (CInvalidArgException* e) {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
}

TEST(AfxString, LoadStringReadsTheResourceModule) {
    CString s;
    // The test program carries no string table.
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_TRUE(s.IsEmpty());
}
