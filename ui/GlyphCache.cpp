#include "ui/GlyphCache.h"

#include <string.h>

#include "engine/device/DX3DDevice.h"
#include "ui/GraphicManager.h"
#include "ui/TextRenderer.h"

namespace
{
const D3DFORMAT kFormats[CFontCacheMap::kFormatCount] = {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8};
const float kFontSampleStep = 0.05f;

int g_fontSample = 0;

UINT BytesPerPixel(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 ? 4 : 2; }

// Empties a cell before its glyph goes in: a glyph narrower than the cell
// must not leave the edge of the cell's last character next to it.
void ClearCell(const D3DLOCKED_RECT& locked, const RECT& cell, D3DFORMAT format)
{
    const UINT bytes = BytesPerPixel(format);
    BYTE* base = static_cast<BYTE*>(locked.pBits);
    for (LONG y = cell.top; y < cell.bottom; ++y)
        memset(base + y * locked.Pitch + cell.left * bytes, 0, (cell.right - cell.left) * bytes);
}
}

// ---------------------------------------------------------------------------
// One page

CFontCacheMap::CFontCacheMap(int page, int width, int height)
    : m_page(page), m_format(-1), m_width(width), m_height(height), m_columns(0), m_rows(0), m_pTexture(NULL),
      m_drawCount(0)
{
    const size_t cells = static_cast<size_t>(width > 0 ? width / kCellSize : 0) *
                         static_cast<size_t>(height > 0 ? height / kCellSize : 0);
    m_released.reserve(cells * 6 / 5);
    m_inUse.reserve(cells * 6 / 5);
}

CFontCacheMap::~CFontCacheMap() { Destroy(); }

BOOL CFontCacheMap::Create()
{
    Destroy();
    m_columns = m_width > 0 ? m_width / kCellSize : 0;
    m_rows = m_height > 0 ? m_height / kCellSize : 0;
    CFontCacheElement empty = {};
    m_cells.assign(static_cast<size_t>(m_columns) * m_rows, empty);
    m_free.clear();
    for (CFontCacheElement& cell : m_cells)
    {
        cell.position = m_free.insert(m_free.end(), &cell);
        cell.listed = TRUE;
    }
    m_released.clear();
    m_inUse.clear();
    m_pending.clear();

    m_format = kFormatNone;
    C3DDevice* device = GetCurrent3DDevice();
    for (int i = 0; device != NULL && i < kFormatCount; ++i)
    {
        if (device->CheckTextureFormat(kFormats[i], 0))
        {
            m_format = i;
            break;
        }
    }
    if (m_format == kFormatNone || m_cells.empty())
        return FALSE;
    m_pTexture = new CTextureElement;
    return m_pTexture->Create(m_width, m_height, kFormats[m_format]);
}

void CFontCacheMap::Destroy()
{
    m_free.clear();
    m_cells.clear();
    m_released.clear();
    m_inUse.clear();
    m_pending.clear();
    delete m_pTexture;
    m_pTexture = NULL;
}

const CFontCacheElement* CFontCacheMap::GetCell(int cell) const
{
    return cell >= 0 && cell < GetCellCount() ? &m_cells[cell] : NULL;
}

IDirect3DTexture9* CFontCacheMap::GetTexture() const { return m_pTexture ? m_pTexture->GetTexture() : NULL; }

RECT CFontCacheMap::CellRect(int cell) const
{
    const int x = (cell % m_columns) * kCellSize, y = (cell / m_columns) * kCellSize;
    RECT r = {x, y, x + kCellSize, y + kCellSize};
    return r;
}

int CFontCacheMap::FindOrAllocate(WCHAR ch)
{
    CGlyphMap::iterator used = m_inUse.find(ch);
    if (used != m_inUse.end())
    {
        if (!used->second->drawn)
            m_pending[ch] = used->second;
        return IndexOf(used->second);
    }
    CGlyphMap::iterator kept = m_released.find(ch);
    if (kept != m_released.end())
    {
        CFontCacheElement* cell = kept->second;
        m_released.erase(kept);
        if (cell->listed)
            m_free.erase(cell->position);
        cell->listed = FALSE;
        m_inUse[ch] = cell;
        return IndexOf(cell);
    }
    if (m_free.empty())
        return -1;
    CFontCacheElement* cell = m_free.front();
    m_free.pop_front();
    cell->listed = FALSE;
    if (cell->character != 0)
    {
        CGlyphMap::iterator old = m_released.find(cell->character);
        if (old != m_released.end() && old->second == cell)
            m_released.erase(old);
    }
    cell->character = ch;
    cell->width = static_cast<WORD>(GetTextRenderer().GetGlyphSize(ch).cx);
    cell->height = kCellSize;
    cell->drawn = FALSE;
    m_inUse[ch] = cell;
    m_pending[ch] = cell;
    return IndexOf(cell);
}

int CFontCacheMap::Acquire(WCHAR ch)
{
    if (m_cells.empty())
        return -1;
    const int cell = FindOrAllocate(ch);
    if (cell >= 0)
        ++m_cells[cell].refCount;
    return cell;
}

void CFontCacheMap::Release(int index)
{
    if (index < 0 || index >= GetCellCount())
        return;
    CFontCacheElement& cell = m_cells[index];
    if (--cell.refCount > 0)
        return;
    cell.refCount = 0;
    if (cell.listed)
        return;  // already free: an unbalanced release changes nothing
    CGlyphMap::iterator used = m_inUse.find(cell.character);
    if (used != m_inUse.end() && used->second == &cell)
        m_inUse.erase(used);
    cell.position = m_free.insert(m_free.end(), &cell);
    cell.listed = TRUE;
    if (cell.character != 0 && cell.drawn)
        m_released[cell.character] = &cell;
}

void CFontCacheMap::GetUV(int cell, float rect[4]) const
{
    const CFontCacheElement* c = GetCell(cell);
    if (c == NULL || m_width <= 0 || m_height <= 0)
    {
        rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
        return;
    }
    const RECT r = CellRect(cell);
    const float k = static_cast<float>(g_fontSample) * kFontSampleStep;
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    rect[0] = (static_cast<float>(r.left) + 0.5f) / w;
    rect[1] = (static_cast<float>(r.top) + 0.5f) / h;
    rect[2] = (static_cast<float>(r.left) + k + c->width) / w;
    rect[3] = (static_cast<float>(r.top) + k + c->height) / h;
}

void CFontCacheMap::FlushPending()
{
    if (m_pending.empty())
        return;
    D3DLOCKED_RECT locked = {};
    if (m_pTexture != NULL && m_pTexture->LockRect(&locked, 0, NULL))
    {
        const D3DFORMAT format = kFormats[m_format];
        const RECT whole = {0, 0, m_width, m_height};
        for (CGlyphMap::value_type& entry : m_pending)
        {
            CFontCacheElement* cell = entry.second;
            if (cell->drawn)
                continue;
            const RECT r = CellRect(IndexOf(cell));
            ClearCell(locked, r, format);
            GetTextRenderer().DrawGlyph(cell->character, locked, whole, r, format, NULL);
            cell->drawn = TRUE;
            ++m_drawCount;
        }
        m_pTexture->UnlockRect(0);
    }
    // A cell left undrawn is queued again when it is next acquired.
    m_pending.clear();
}

// ---------------------------------------------------------------------------
// The interface cache

CFontCacheArray::~CFontCacheArray()
{
    if (m_bInitialized)
        ReleaseFontCaches();
}

CFontCacheArray& GetFontCacheArray()
{
    static CFontCacheArray caches;
    return caches;
}

void SetFontSampleOption(int fontSample) { g_fontSample = fontSample < 0 ? 0 : (fontSample > 10 ? 10 : fontSample); }

BOOL InitFontCaches()
{
    CFontCacheArray& caches = GetFontCacheArray();
    if (caches.m_bInitialized)
        ReleaseFontCaches();
    for (int i = 0; i < CFontCacheArray::kPageCount; ++i)
    {
        CFontCacheMap* page = new CFontCacheMap(i, CFontCacheArray::kPageSize, CFontCacheArray::kPageSize);
        caches.m_pages.push_back(page);
        if (!page->Create())
            return FALSE;
    }
    caches.m_bInitialized = TRUE;
    return TRUE;
}

void ReleaseFontCaches()
{
    CFontCacheArray& caches = GetFontCacheArray();
    caches.m_bInitialized = FALSE;
    for (CFontCacheMap* page : caches.m_pages)
        delete page;
    caches.m_pages.clear();
}

void ServiceFontCaches()
{
    CFontCacheArray& caches = GetFontCacheArray();
    if (!caches.m_bInitialized)
        return;
    for (CFontCacheMap* page : caches.m_pages)
        page->FlushPending();
}

CFontCacheMap* GetFontCachePage(int page)
{
    CFontCacheArray& caches = GetFontCacheArray();
    return page >= 0 && page < static_cast<int>(caches.m_pages.size()) ? caches.m_pages[page] : NULL;
}

int AcquireGlyph(WCHAR ch)
{
    for (CFontCacheMap* page : GetFontCacheArray().m_pages)
    {
        const int cell = page->Acquire(ch);
        if (cell >= 0)
            return (page->GetPage() << 16) | cell;
    }
    return -1;
}

void ReleaseGlyph(int page, int cell)
{
    if (CFontCacheMap* p = GetFontCachePage(page))
        p->Release(cell);
}

void GetGlyphUV(int page, int cell, float rect[4])
{
    if (CFontCacheMap* p = GetFontCachePage(page))
        p->GetUV(cell, rect);
    else
        rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
}

IDirect3DTexture9* GetPageTexture(int page)
{
    CFontCacheMap* p = GetFontCachePage(page);
    if (p == NULL)
        p = GetFontCachePage(0);
    return p ? p->GetTexture() : NULL;
}

// ---------------------------------------------------------------------------
// The small cache

namespace
{
CFontCacheMap*& SmallPage()
{
    static CFontCacheMap* page = NULL;
    return page;
}
}

BOOL InitSmallFontCache()
{
    ReleaseSmallFontCache();
    SmallPage() = new CFontCacheMap(0, kSmallFontCacheSize, kSmallFontCacheSize);
    return SmallPage()->Create();
}

void ReleaseSmallFontCache()
{
    delete SmallPage();
    SmallPage() = NULL;
}

void ServiceSmallFontCache()
{
    if (SmallPage())
        SmallPage()->FlushPending();
}

CFontCacheMap* GetSmallFontCachePage() { return SmallPage(); }

int AcquireSmallGlyph(WCHAR ch) { return SmallPage() ? SmallPage()->Acquire(ch) : -1; }

void ReleaseSmallGlyph(int cell)
{
    if (SmallPage())
        SmallPage()->Release(cell);
}

void GetSmallGlyphUV(int cell, float rect[4])
{
    if (SmallPage())
        SmallPage()->GetUV(cell, rect);
    else
        rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
}

IDirect3DTexture9* GetSmallFontTexture() { return SmallPage() ? SmallPage()->GetTexture() : NULL; }
