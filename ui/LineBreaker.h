// Breaks a UTF-16 text into lines that fit a pixel width, one character at a
// time, with the interface font's widths. No word wrapping: any character
// may start a new line.
#pragma once

#include <vector>

struct SReviseWord
{
    WCHAR ch;
    short x;      // left edge within the line
    short width;  // advance
};

// One line, left to right.
class CReviseLines
{
public:
    int GetWidth() const { return m_words.empty() ? 0 : m_words.back().x + m_words.back().width; }

    std::vector<SReviseWord> m_words;
};

class CReviseLineList
{
public:
    CReviseLineList(int maxWidth, int lineGap, int maxLines, int pageLines);

    // Takes the character at p and advances p past it (past both of a CR LF
    // pair); FALSE once the line limit has stopped the list.
    BOOL AddChar(const WCHAR*& p);
    void NewLine();
    BOOL AppendGlyph(WCHAR ch, int width);
    int GetLastLineWidth() const;
    // cx: the widest line; cy: every line, empty or not, 16 + gap high (a
    // negative gap counts as 0, as text is drawn).
    SIZE GetExtent() const;
    // The lines with one line feed between consecutive ones.
    void GetText(CStringW& out) const;
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }

    static void Build(CStringW& out, LPCWSTR text, int maxWidth);
    static void BuildClipped(CStringW& out, LPCWSTR text, int maxWidth, int maxLines);
    static void BuildPaged(CStringW& out, LPCWSTR text, int maxWidth, int pageLines);

private:
    enum { kLineHeight = 16, kEllipsis = 0x2026, kEllipsisWidth = 16 };

    static void BuildWith(CReviseLineList& list, CStringW& out, LPCWSTR text);

    BOOL m_stopped;
    int m_maxWidth;
    int m_lineGap;
    int m_maxLines;
    int m_pageLines;
    std::vector<CReviseLines> m_lines;
};
