// The client's text encodings and the framework archive's counts and wide
// strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/AfxArchive.h"
#include "platform/text/TextEncoding.h"

namespace
{
std::wstring Wide(const CStringW& s) { return std::wstring(static_cast<const wchar_t*>(s), s.GetLength()); }
std::string Bytes(const CString& s) { return std::string(static_cast<const char*>(s), s.GetLength()); }
}  // namespace

TEST(TextEncoding, Utf8DecodesWithTheGamesSubstitutions)
{
    struct Row
    {
        const char* utf8;
        int length;
        std::wstring expected;
    };
    const Row rows[] = {
        {"\xE3\x80\x9C", -1, L"\xFF5E"},           // wave dash shown as the full-width tilde
        {"\xE2\x88\x92", -1, L"\xFF0D"},           // minus sign as the full-width hyphen-minus
        {"a\xC3\xA9z", -1, L"a\xE9z"},
        {"\xEA\xB0\x80", -1, L"\xAC00"},
        {"abc", 2, L"ab"},
        {"\xE3\x80", -1, L"\xFFFD"},               // cut by the terminator
        {"x\xEA\xB0\x80", 3, L"x\xFFFD"},         // cut by the byte limit
        {"\xC3", -1, L"\xFFFD"},
        {"\x80q", -1, L"\x80q"},                   // a stray continuation byte is one character
        {"", -1, L""},
    };
    for (const Row& row : rows) {
        CStringW out;
        EXPECT_TRUE(Utf8ToWide(row.utf8, out, row.length));
        EXPECT_EQ(row.expected, Wide(out)) << row.utf8;
    }
    CStringW none = L"old";
    EXPECT_TRUE(Utf8ToWide(NULL, none, -1));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(TextEncoding, ACutSequenceNeverReadsPastTheTerminatorOrTheLimit)
{
    // E3 00 then guard bytes: one replacement character, the guards unread
    // (they would decode to something if they were taken).
    const char buffer[] = {'\xE3', '\0', '\x80', '\x80', 'G', 'G'};
    wchar_t out[8];
    wmemset(out, 0x7777, 8);
    EXPECT_EQ(1, DecodeUtf8(out, 8, buffer, -1));
    EXPECT_EQ(0xFFFD, out[0]);
    EXPECT_EQ(0, out[1]);
    EXPECT_EQ(0x7777, out[2]);

    // The limit cuts E3 80 after two bytes; the third byte is never taken.
    const char limited[] = {'\xE3', '\x80', '\x9C', 0};
    EXPECT_EQ(1, DecodeUtf8(out, 8, limited, 2));
    EXPECT_EQ(0xFFFD, out[0]);

    // Capacity stops decoding; the NUL only where room remains.
    wmemset(out, 0x7777, 8);
    EXPECT_EQ(2, DecodeUtf8(out, 2, "abc", -1));
    EXPECT_EQ(L'b', out[1]);
    EXPECT_EQ(0x7777, out[2]);
    EXPECT_EQ(3, DecodeUtf8(NULL, 0, "a\xC3\xA9\xEA\xB0\x80", -1));
}

TEST(TextEncoding, Utf8EncodesTheBasicPlaneInAtMostThreeBytes)
{
    struct Row
    {
        std::wstring text;
        std::string expected;
    };
    const Row rows[] = {
        {L"A", "A"},
        {L"\xE9", "\xC3\xA9"},
        {L"\xAC00", "\xEA\xB0\x80"},
        {L"\xD83D", "\xED\xA0\xBD"},  // a surrogate as it is
        {L"", ""},
    };
    for (const Row& row : rows) {
        CString out;
        EXPECT_TRUE(WideToUtf8(row.text.c_str(), out, -1));
        EXPECT_EQ(row.expected, Bytes(out));
    }
    // Capacity: never a split character, the NUL where room remains.
    char buffer[8];
    memset(buffer, 'Z', sizeof(buffer));
    EXPECT_EQ(3, EncodeUtf8(buffer, 5, L"a\xE9\xAC00", -1));
    EXPECT_EQ('\0', buffer[3]);
    EXPECT_EQ(6, EncodeUtf8(NULL, 0, L"a\xE9\xAC00", -1));
    EXPECT_EQ(1, EncodeUtf8(buffer, 8, L"a\xE9\xAC00", 1));
    EXPECT_EQ(2, Utf8TrailCount(0xF0));
    EXPECT_EQ(1, Utf8TrailCount(0xC3));
    EXPECT_EQ(0, Utf8TrailCount(0x80));
}

TEST(TextEncoding, BackslashShowsAsTheCurrencySignOfTheCodePage)
{
    struct Row
    {
        UINT codePage;
        std::wstring expected;
    };
    const Row rows[] = {
        {949, L"C:\x20A9x"},
        {932, L"C:\xA5x"},
        {1252, L"C:\\x"},
    };
    for (const Row& row : rows) {
        CStringW out;
        EXPECT_TRUE(MultiByteToWideDisplay("C:\\x", out, row.codePage, -1));
        EXPECT_EQ(row.expected, Wide(out)) << row.codePage;
    }
    CString utf8;
    EXPECT_TRUE(MultiByteToUtf8("\\", utf8, 949, -1));
    EXPECT_EQ("\xE2\x82\xA9", Bytes(utf8));
    CStringW none = L"x";
    MultiByteToWideDisplay(NULL, none, 949, -1);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(TextEncoding, TrimDropsSpacesIdeographicSpacesAndLineEnds)
{
    struct Row
    {
        const wchar_t* text;
        std::wstring expected;
    };
    const Row rows[] = {
        {L"\x3000  \x3000", L""},
        {L"  name\r\n", L"name"},
        {L"\ta b\x3000", L"a b"},
        {L"", L""},
        {NULL, L""},
    };
    for (const Row& row : rows) {
        CStringW out = L"old";
        EXPECT_TRUE(TrimWide(row.text, out, -1));
        EXPECT_EQ(row.expected, Wide(out));
    }
    EXPECT_EQ(0, WideLength(NULL));
    EXPECT_EQ(3, WideLength(L"abc"));
}

namespace
{
// A temporary file the archive stores into and loads from.
class CTempArchiveFile
{
public:
    CTempArchiveFile()
    {
        char dir[MAX_PATH];
        ::GetTempPathA(MAX_PATH, dir);
        ::GetTempFileNameA(dir, "arc", 0, m_path);
    }
    ~CTempArchiveFile() { ::DeleteFileA(m_path); }
    const char* Path() const { return m_path; }

private:
    char m_path[MAX_PATH];
};
}  // namespace

TEST(Archive, CountsAndWideStringsRoundTripInTheFrameworksEncoding)
{
    CTempArchiveFile temp;
    const std::wstring longText(300, L'\xAC00');
    {
        CFile file(temp.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar.WriteCount(3);
        ar.WriteCount(70000);
        ArchiveWriteWideString(ar, CStringW(L"ab"));
        ArchiveWriteWideString(ar, CStringW(longText.c_str()));
        ArchiveWriteWideString(ar, CStringW());
    }
    {
        CFile file(temp.Path(), CFile::modeRead);
        std::vector<BYTE> bytes((size_t)file.GetLength());
        file.Read(bytes.data(), (UINT)bytes.size());
        // Count 3 is one WORD; 70000 the escape and a DWORD; "ab" the
        // Unicode marker, a byte length and two code units.
        const std::vector<BYTE> head = {3, 0, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 0xFF, 0xFE, 0xFF, 2, 'a', 0, 'b', 0};
        ASSERT_GE(bytes.size(), head.size());
        EXPECT_EQ(head, std::vector<BYTE>(bytes.begin(), bytes.begin() + head.size()));
    }
    CFile file(temp.Path(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    DWORD_PTR count = 0;
    EXPECT_TRUE(ar.ReadCount(&count, 1000000));
    EXPECT_EQ(3u, count);
    EXPECT_TRUE(ar.ReadCount(&count, 1000000));
    EXPECT_EQ(70000u, count);
    CStringW text;
    EXPECT_TRUE(ArchiveReadWideString(ar, text));
    EXPECT_EQ(L"ab", Wide(text));
    EXPECT_TRUE(ArchiveReadWideString(ar, text));
    EXPECT_EQ(longText, Wide(text));
    EXPECT_TRUE(ArchiveReadWideString(ar, text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(ArchiveReadWideString(ar, text));  // the file ends
    EXPECT_TRUE(ar.IsFailed());
}

TEST(Archive, ALengthBeyondTheFileFailsBeforeAnythingIsAllocated)
{
    CTempArchiveFile temp;
    {
        CFile file(temp.Path(), CFile::modeCreate | CFile::modeWrite);
        // Marker, then a DWORD length of 0x7FFFFFF0 characters and two bytes.
        const BYTE bytes[] = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a', 0};
        file.Write(bytes, sizeof(bytes));
    }
    CFile file(temp.Path(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CStringW text;
    EXPECT_FALSE(ArchiveReadWideString(ar, text));
    EXPECT_TRUE(ar.IsFailed());
    EXPECT_TRUE(text.IsEmpty());
}
