#include "ui/TextRenderer.h"

#include <cstdlib>
#include <cstring>

#include "ui/LineBreaker.h"

namespace {

const WORD kRanges[CTextRenderer::kRangeCount][2] = {
    {0x0000, 0x007F},  // ASCII
    {0xAC00, 0xD7A3},  // Hangul syllables
    {0x3131, 0x318C},  // Hangul compatibility jamo
    {0x1100, 0x11F9},  // Hangul jamo
    {0x2026, 0x2026},  // horizontal ellipsis
    {0x203B, 0x203B},  // reference mark
    {0x2640, 0x2642},  // female, earth and male signs
    {0x3000, 0x3000},  // ideographic space
    {0x300C, 0x300D},  // corner brackets
    {0xFF01, 0xFFE6},  // full-width forms
};

const int kPlatformNt = 2;

// The currency mark: '.' transparent, 1 to 3 white at alpha 0x55, 0xAA, 0xFF.
const char* const kCurrencyMarkImage[CTextRenderer::kCellSize] = {
    "................", "................", "................", "...13332332.....",
    "....131...33....", "....131...131...", "....131....23...", "..1333331..231..",
    "....131....231..", "....131....231..", "..1333331..23...", "....131...131...",
    "....131...321...", "...13332332.....", "................", "................",
};

const DWORD kCurrency32[4] = {0x00000000, 0x55FFFFFF, 0xAAFFFFFF, 0xFFFFFFFF};
const WORD kCurrency16[4] = {0x0000, 0x6FFF, 0xBFFF, 0xFFFF};

BYTE GetCharsetForCodePage(UINT codePage)
{
    switch (codePage) {
    case 932: return SHIFTJIS_CHARSET;
    case 936: return GB2312_CHARSET;
    case 949: return HANGUL_CHARSET;
    case 950: return CHINESEBIG5_CHARSET;
    default: return DEFAULT_CHARSET;
    }
}

BOOL IsNtPlatform()
{
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExA(&info))
        return FALSE;
#pragma GCC diagnostic pop
    return info.dwPlatformId == kPlatformNt;
}

// The largest point size below the cell's pixel height at the screen's dpi.
LONG FontHeightForCell(int size)
{
    HDC screen = ::GetDC(NULL);
    const int dpi = screen != NULL ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != NULL)
        ::ReleaseDC(NULL, screen);
    LONG height = -size;
    for (int points = size; points > 0; --points) {
        height = -::MulDiv(points, dpi, 72);
        if (std::labs(height) < size)
            break;
    }
    return height;
}

// The character in the thread's ANSI code page: 1 or 2 bytes.
int ToMultiByte(WCHAR ch, UINT codePage, char bytes[4])
{
    const int n = ::WideCharToMultiByte(CP_ACP, 0, &ch, 1, bytes, 4, NULL, NULL);
    if (n <= 0)
        return 0;
    return (n >= 2 && ::IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[0]))) ? 2 : 1;
}

}  // namespace

CTextRenderer::CTextRenderer() : m_ready(0), m_wideMode(0), m_codePage(0), m_font(NULL)
{
    std::memset(m_glyphSizes, 0, sizeof(m_glyphSizes));
    std::memset(m_ranges, 0, sizeof(m_ranges));
    std::memset(&m_cell32, 0, sizeof(m_cell32));
}

CTextRenderer::~CTextRenderer() { Exit(); }

BOOL CTextRenderer::Init()
{
    char face[256];
    if (::LoadStringA(AfxGetResourceHandle(), kFaceNameStringId, face, sizeof(face)) <= 0)
        return FALSE;
    if (!CreateFont(face))
        return FALSE;
    if (!BuildGlyphTable())
        return FALSE;
    CreateGlyphCells();
    m_ready = 1;
    return TRUE;
}

void CTextRenderer::Exit()
{
    DeleteFont();
    ReleaseCell(m_cell32);
    m_ready = 0;
}

void CTextRenderer::DeleteFont()
{
    if (m_font != NULL)
        ::DeleteObject(m_font);
    m_font = NULL;
}

BOOL CTextRenderer::CreateFont(const char* face)
{
    if (IsNtPlatform()) {
        wchar_t wide[LF_FACESIZE];
        if (::MultiByteToWideChar(CP_ACP, 0, face, -1, wide, LF_FACESIZE) <= 0)
            wide[0] = 0;
        wide[LF_FACESIZE - 1] = 0;
        if (CreateWideFont(wide, kFontSize, DEFAULT_CHARSET, kFontWeight, FALSE)) {
            m_wideMode = 1;
            m_codePage = 1200;
            return TRUE;
        }
    }
    // The application's code page is the ANSI one it runs under.
    const UINT codePage = ::GetACP();
    if (!CreateMultiByteFont(face, kFontSize, GetCharsetForCodePage(codePage), kFontWeight, FALSE))
        return FALSE;
    m_wideMode = 0;
    m_codePage = codePage;
    return TRUE;
}

// The zeroed font record both forms share: the cell's height, fixed pitch.
template <class TLogFont>
void FillLogFont(TLogFont& font, int size, BYTE charset, int weight, BOOL italic)
{
    std::memset(&font, 0, sizeof(font));
    font.lfHeight = FontHeightForCell(size);
    font.lfWeight = weight;
    font.lfItalic = italic != 0;
    font.lfCharSet = charset;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
}

BOOL CTextRenderer::CreateWideFont(const wchar_t* face, int size, BYTE charset, int weight, BOOL italic)
{
    DeleteFont();
    LOGFONTW font;
    FillLogFont(font, size, charset, weight, italic);
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    m_font = ::CreateFontIndirectW(&font);
    return m_font != NULL;
}

BOOL CTextRenderer::CreateMultiByteFont(const char* face, int size, BYTE charset, int weight, BOOL italic)
{
    DeleteFont();
    LOGFONTA font;
    FillLogFont(font, size, charset, weight, italic);
    strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    m_font = ::CreateFontIndirectA(&font);
    return m_font != NULL;
}

SIZE CTextRenderer::MeasureOnDc(HDC dc, WCHAR ch) const
{
    SIZE extent = {0, 0};
    if (m_wideMode != 0) {
        ::GetTextExtentPoint32W(dc, &ch, 1, &extent);
        ABC abc;
        if (::GetCharABCWidthsW(dc, ch, ch, &abc))
            extent.cx += (abc.abcA < 0 ? -abc.abcA : 0) + (abc.abcC < 0 ? -abc.abcC : 0);
        return extent;
    }
    char bytes[4];
    const int length = ToMultiByte(ch, m_codePage, bytes);
    if (length == 0)
        return extent;
    ::GetTextExtentPoint32A(dc, bytes, length, &extent);
    const UINT code = length == 2 ? (static_cast<BYTE>(bytes[0]) << 8) | static_cast<BYTE>(bytes[1])
                                  : static_cast<BYTE>(bytes[0]);
    ABC abc;
    if (::GetCharABCWidthsA(dc, code, code, &abc))
        extent.cx += (abc.abcA < 0 ? -abc.abcA : 0) + (abc.abcC < 0 ? -abc.abcC : 0);
    return extent;
}

int CTextRenderer::GetLeftOverhang(HDC dc, WCHAR ch) const
{
    ABC abc;
    BOOL ok = FALSE;
    if (m_wideMode != 0) {
        ok = ::GetCharABCWidthsW(dc, ch, ch, &abc);
    } else {
        char bytes[4];
        const int length = ToMultiByte(ch, m_codePage, bytes);
        const UINT code = length == 2 ? (static_cast<BYTE>(bytes[0]) << 8) | static_cast<BYTE>(bytes[1])
                                      : static_cast<BYTE>(bytes[0]);
        ok = length > 0 && ::GetCharABCWidthsA(dc, code, code, &abc);
    }
    return ok && abc.abcA < 0 ? -abc.abcA : 0;
}

BOOL CTextRenderer::BuildGlyphTable()
{
    HDC dc = ::GetDC(NULL);
    if (dc == NULL || m_font == NULL) {
        if (dc != NULL)
            ::ReleaseDC(NULL, dc);
        return FALSE;
    }
    const int oldMode = ::SetMapMode(dc, MM_TEXT);
    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    std::memset(m_glyphSizes, 0, sizeof(m_glyphSizes));
    UINT index = 0;
    for (int r = 0; r < kRangeCount; ++r) {
        m_ranges[r].first = kRanges[r][0];
        m_ranges[r].last = kRanges[r][1];
        m_ranges[r].base = static_cast<WORD>(index);
        for (UINT ch = kRanges[r][0]; ch <= kRanges[r][1] && index < kGlyphCount; ++ch, ++index) {
            const SIZE size = MeasureOnDc(dc, static_cast<WCHAR>(ch));
            m_glyphSizes[index][0] = static_cast<BYTE>(size.cx);
            m_glyphSizes[index][1] = static_cast<BYTE>(size.cy);
        }
    }
    m_ranges[kRangeCount].first = 0xFFFF;
    m_ranges[kRangeCount].last = 0x0000;
    m_ranges[kRangeCount].base = static_cast<WORD>(index);
    ::SetMapMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(NULL, dc);
    return TRUE;
}

BOOL CTextRenderer::CreateCell(SGlyphCell& cell, int bitsPerPixel)
{
    ReleaseCell(cell);
    HDC screen = ::GetDC(NULL);
    cell.dc = ::CreateCompatibleDC(screen);
    if (screen != NULL)
        ::ReleaseDC(NULL, screen);
    if (cell.dc == NULL)
        return FALSE;
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kCellSize;
    info.bmiHeader.biHeight = -kCellSize;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    cell.dib = ::CreateDIBSection(cell.dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (cell.dib == NULL || bits == NULL) {
        ReleaseCell(cell);
        return FALSE;
    }
    cell.bits = static_cast<BYTE*>(bits);
    cell.pitch = kCellSize * bitsPerPixel / 8;
    cell.size = cell.pitch * kCellSize;
    ::SetMapMode(cell.dc, MM_TEXT);
    cell.oldFont = ::SelectObject(cell.dc, m_font);
    cell.oldBitmap = ::SelectObject(cell.dc, cell.dib);
    ::SetBkMode(cell.dc, OPAQUE);
    ::SetTextColor(cell.dc, RGB(255, 255, 255));
    ::SetBkColor(cell.dc, RGB(0, 0, 0));
    ::SetTextAlign(cell.dc, TA_TOP | TA_LEFT);
    return TRUE;
}

BOOL CTextRenderer::CreateGlyphCells() { return CreateCell(m_cell32, 32); }

void CTextRenderer::ReleaseCell(SGlyphCell& cell)
{
    if (cell.dc != NULL) {
        if (cell.oldFont != NULL)
            ::SelectObject(cell.dc, cell.oldFont);
        if (cell.oldBitmap != NULL)
            ::SelectObject(cell.dc, cell.oldBitmap);
    }
    if (cell.dib != NULL)
        ::DeleteObject(cell.dib);
    if (cell.dc != NULL)
        ::DeleteDC(cell.dc);
    std::memset(&cell, 0, sizeof(cell));
}

SIZE CTextRenderer::GetGlyphSize(WCHAR ch) const
{
    SIZE size = {0, 0};
    if (m_ready == 0)
        return size;
    for (const SRange* r = m_ranges; r->first <= r->last; ++r) {
        if (ch >= r->first && ch <= r->last) {
            const UINT index = r->base + (ch - r->first);
            if (index < kGlyphCount) {
                size.cx = m_glyphSizes[index][0];
                size.cy = m_glyphSizes[index][1];
            }
            return size;
        }
    }
    if (ch == kCurrencyMark) {
        size.cx = kCellSize;
        size.cy = kCellSize;
        return size;
    }
    HDC dc = ::GetDC(NULL);
    if (dc == NULL || m_font == NULL) {
        if (dc != NULL)
            ::ReleaseDC(NULL, dc);
        return size;
    }
    const int oldMode = ::SetMapMode(dc, MM_TEXT);
    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    size = MeasureOnDc(dc, ch);
    ::SetMapMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(NULL, dc);
    return size;
}

void CTextRenderer::DrawGlyph(WCHAR ch, const D3DLOCKED_RECT& target, const RECT& clip, const RECT& cell,
                              D3DFORMAT format, const DWORD* /*colours*/)
{
    const SIZE size = GetGlyphSize(ch);
    RECT glyph = cell;
    glyph.right = cell.left + (size.cx < cell.right - cell.left ? size.cx : cell.right - cell.left);
    glyph.bottom = cell.top + (size.cy < cell.bottom - cell.top ? size.cy : cell.bottom - cell.top);
    RECT r;
    if (!::IntersectRect(&r, &glyph, &clip))
        return;
    if (m_ready == 0 || target.pBits == NULL)
        return;
    if (format == D3DFMT_A8R8G8B8)
        RasterizeGlyph(ch, target, r, 4);
    else if (format == D3DFMT_A4R4G4B4)
        RasterizeGlyph(ch, target, r, 2);
}

void CTextRenderer::RasterizeGlyph(WCHAR ch, const D3DLOCKED_RECT& target, const RECT& r, int bytesPerPixel)
{
    // The cell is 16 x 16 at most, whatever rectangle the caller passed.
    const int width = r.right - r.left < kCellSize ? r.right - r.left : kCellSize;
    const int height = r.bottom - r.top < kCellSize ? r.bottom - r.top : kCellSize;
    BYTE* base = static_cast<BYTE*>(target.pBits);
    if (ch == kCurrencyMark) {
        for (int y = 0; y < height; ++y) {
            BYTE* row = base + (r.top + y) * target.Pitch + r.left * bytesPerPixel;
            for (int x = 0; x < width; ++x) {
                const char c = kCurrencyMarkImage[y][x];
                const int level = c == '.' ? 0 : c - '0';
                if (bytesPerPixel == 4)
                    std::memcpy(row + x * 4, &kCurrency32[level], 4);
                else
                    std::memcpy(row + x * 2, &kCurrency16[level], 2);
            }
        }
        return;
    }
    // Both formats are masked from the 32-bit cell: a 5-5-5 cell would lose
    // the faint edge pixels of a smoothed glyph, and the masks would differ.
    SGlyphCell& cell = m_cell32;
    if (cell.dc == NULL || cell.bits == NULL)
        return;
    ::GdiFlush();
    std::memset(cell.bits, 0, cell.size);
    const int x0 = GetLeftOverhang(cell.dc, ch);
    if (m_wideMode != 0) {
        ::TextOutW(cell.dc, x0, 0, &ch, 1);
    } else {
        char bytes[4];
        const int length = ToMultiByte(ch, m_codePage, bytes);
        if (length > 0)
            ::TextOutA(cell.dc, x0, 0, bytes, length);
    }
    ::GdiFlush();
    for (int y = 0; y < height; ++y) {
        const BYTE* source = cell.bits + y * cell.pitch;
        BYTE* row = base + (r.top + y) * target.Pitch + r.left * bytesPerPixel;
        for (int x = 0; x < width; ++x) {
            DWORD pixel;
            std::memcpy(&pixel, source + x * 4, 4);
            if (bytesPerPixel == 4) {
                const DWORD out = pixel != 0 ? 0xFFFFFFFF : 0;
                std::memcpy(row + x * 4, &out, 4);
            } else {
                const WORD out = pixel != 0 ? 0xFFFF : 0;
                std::memcpy(row + x * 2, &out, 2);
            }
        }
    }
}

CTextRenderer& GetTextRenderer()
{
    static CTextRenderer renderer;
    return renderer;
}

BOOL CalcTextRect(LPCWSTR text, RECT* out, int /*reserved*/, int maxWidth, int lineGap)
{
    CReviseLineList lines(maxWidth, lineGap, 0, 0);
    while (text != NULL && *text != 0) {
        if (!lines.AddChar(text))
            return FALSE;
    }
    const SIZE extent = lines.GetExtent();
    if (out != NULL)
        ::SetRect(out, 0, 0, extent.cx, extent.cy);
    return TRUE;
}

int CalcTextWidth(LPCWSTR text, int maxWidth, int lineGap)
{
    CReviseLineList lines(maxWidth, lineGap, 0, 0);
    while (text != NULL && *text != 0)
        lines.AddChar(text);
    return lines.GetExtent().cx;
}
