#include "ui/LineBreaker.h"

#include "ui/TextRenderer.h"

namespace {

BOOL IsSpace(WCHAR c) { return c == 0x0020 || c == 0x3000; }

}  // namespace

CReviseLineList::CReviseLineList(int maxWidth, int lineGap, int maxLines, int pageLines)
    : m_stopped(FALSE), m_maxWidth(maxWidth), m_lineGap(lineGap), m_maxLines(maxLines), m_pageLines(pageLines)
{
}

void CReviseLineList::NewLine() { m_lines.push_back(CReviseLines()); }

int CReviseLineList::GetLastLineWidth() const { return m_lines.empty() ? 0 : m_lines.back().GetWidth(); }

BOOL CReviseLineList::AppendGlyph(WCHAR ch, int width)
{
    if (m_lines.empty())
        NewLine();
    SReviseWord word;
    word.ch = ch;
    word.x = static_cast<short>(GetLastLineWidth());
    word.width = static_cast<short>(width);
    m_lines.back().m_words.push_back(word);
    return TRUE;
}

BOOL CReviseLineList::AddChar(const WCHAR*& p)
{
    if (m_stopped) {
        ++p;
        return FALSE;
    }
    const int lines = GetLineCount();
    if (m_maxLines >= 1 && lines >= m_maxLines && GetLastLineWidth() >= m_maxWidth - kEllipsisWidth) {
        m_stopped = TRUE;
        AppendGlyph(kEllipsis, kEllipsisWidth);
        ++p;
        return FALSE;
    }
    const WCHAR c = *p;
    if (c == 0x000A) {
        NewLine();
        ++p;
        return TRUE;
    }
    if (c == 0x000D) {
        NewLine();
        p += p[1] == 0x000A ? 2 : 1;
        return TRUE;
    }
    if (c == 0x000C) {
        if (p[1] != 0 && m_pageLines > 0) {
            const int padding = (m_pageLines - lines % m_pageLines) % m_pageLines + 1;
            for (int i = 0; i < padding; ++i)
                NewLine();
        }
        ++p;
        return TRUE;
    }
    if (lines > 0 && m_lines.back().m_words.empty() && IsSpace(c)) {
        ++p;
        return TRUE;
    }
    const int width = GetTextRenderer().GetGlyphSize(c).cx;
    if (m_maxWidth >= 1 && GetLastLineWidth() + width > m_maxWidth) {
        NewLine();
        if (IsSpace(c) && !IsSpace(p[1])) {
            ++p;
            return TRUE;
        }
    }
    AppendGlyph(c, width);
    ++p;
    return TRUE;
}

SIZE CReviseLineList::GetExtent() const
{
    SIZE extent = {0, 0};
    for (const CReviseLines& line : m_lines) {
        if (!line.m_words.empty() && line.GetWidth() > extent.cx)
            extent.cx = line.GetWidth();
    }
    // The text primitive draws every line 16 pixels apart for a negative gap;
    // measuring the same keeps boxes from coming out too short.
    const int gap = m_lineGap < 0 ? 0 : m_lineGap;
    extent.cy = static_cast<LONG>(m_lines.size()) * (kLineHeight + gap);
    return extent;
}

void CReviseLineList::GetText(CStringW& out) const
{
    out.Empty();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            out += L'\n';
        for (const SReviseWord& word : m_lines[i].m_words)
            out += word.ch;
    }
}

void CReviseLineList::BuildWith(CReviseLineList& list, CStringW& out, LPCWSTR text)
{
    while (text != NULL && *text != 0)
        list.AddChar(text);
    list.GetText(out);
}

void CReviseLineList::Build(CStringW& out, LPCWSTR text, int maxWidth)
{
    CReviseLineList list(maxWidth, 0, 0, 0);
    BuildWith(list, out, text);
}

void CReviseLineList::BuildClipped(CStringW& out, LPCWSTR text, int maxWidth, int maxLines)
{
    CReviseLineList list(maxWidth, 0, maxLines, 0);
    BuildWith(list, out, text);
}

void CReviseLineList::BuildPaged(CStringW& out, LPCWSTR text, int maxWidth, int pageLines)
{
    CReviseLineList list(maxWidth, 0, 0, pageLines);
    BuildWith(list, out, text);
}
