// The glyph caches all interface text is drawn from. A page is one texture cut
// into 16 x 16 cells, one character a cell. Text acquires a cell per shown
// character and releases it when it drops the text; acquired characters are
// queued and drawn into the locked texture once a frame. A released cell keeps
// its glyph until the cell is taken for another character, so a character that
// comes back soon is found again without drawing it.
//
// The interface cache has two pages of 512 x 512 (1,024 cells each), the small
// cache of the name plates one page of 256 x 256.
#pragma once

#include <d3d9.h>

#include <list>
#include <unordered_map>
#include <vector>

class CTextureElement;

// One cell.
struct CFontCacheElement
{
    BOOL listed;                                      // in the free list
    std::list<CFontCacheElement*>::iterator position;  // its place there while listed
    BOOL drawn;                                       // the glyph is in the texture
    short refCount;
    WCHAR character;  // 0 while the cell never held one
    WORD width;       // the glyph's advance from the text renderer
    WORD height;      // always the cell height
};

class CFontCacheMap
{
public:
    enum { kCellSize = 16 };
    // Formats in order of preference; index 2 means the device has neither.
    enum { kFormatA4R4G4B4 = 0, kFormatA8R8G8B8 = 1, kFormatNone = 2, kFormatCount = 2 };

    CFontCacheMap(int page, int width, int height);
    ~CFontCacheMap();

    // Cells, free list and texture; TRUE when the texture exists.
    BOOL Create();
    void Destroy();
    // The cell index holding ch with one reference more, or -1 when every
    // cell is in use.
    int Acquire(WCHAR ch);
    void Release(int cell);
    // left, top, right, bottom texture coordinates of the cell.
    void GetUV(int cell, float rect[4]) const;
    // Draws the queued glyphs under one lock of the texture.
    void FlushPending();

    int GetPage() const { return m_page; }
    int GetFormatIndex() const { return m_format; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    const CFontCacheElement* GetCell(int cell) const;
    IDirect3DTexture9* GetTexture() const;
    CTextureElement* GetTextureElement() const { return m_pTexture; }
    // Glyphs drawn into the texture since the page was made.
    UINT GetDrawCount() const { return m_drawCount; }
    BOOL IsReleasedGlyph(WCHAR ch) const { return m_released.count(ch) != 0; }
    BOOL IsPending(WCHAR ch) const { return m_pending.count(ch) != 0; }

private:
    typedef std::unordered_map<wchar_t, CFontCacheElement*> CGlyphMap;

    CFontCacheMap(const CFontCacheMap&);
    CFontCacheMap& operator=(const CFontCacheMap&);

    int FindOrAllocate(WCHAR ch);
    int IndexOf(const CFontCacheElement* cell) const { return static_cast<int>(cell - &m_cells[0]); }
    RECT CellRect(int cell) const;

    int m_page;
    std::vector<CFontCacheElement> m_cells;
    int m_format;
    int m_width;
    int m_height;
    int m_columns;
    int m_rows;
    std::list<CFontCacheElement*> m_free;  // oldest release first
    CGlyphMap m_released;
    CGlyphMap m_inUse;
    CGlyphMap m_pending;
    CTextureElement* m_pTexture;
    UINT m_drawCount;
};

// The interface cache: its pages and whether it was started.
class CFontCacheArray
{
public:
    enum { kPageCount = 2, kPageSize = 512 };

    CFontCacheArray() : m_bInitialized(FALSE) {}
    ~CFontCacheArray();

    std::vector<CFontCacheMap*> m_pages;
    BOOL m_bInitialized;
};

CFontCacheArray& GetFontCacheArray();

// The "fontsample" graphics setting (0 to 10): widens each cell's texture
// rectangle by a twentieth of a pixel a step.
void SetFontSampleOption(int fontSample);

// FALSE as soon as one page cannot get its texture.
BOOL InitFontCaches();
void ReleaseFontCaches();
// Once a frame before drawing.
void ServiceFontCaches();
// Page in the high 16 bits, cell in the low 16; -1 when both pages are full.
int AcquireGlyph(WCHAR ch);
void ReleaseGlyph(int page, int cell);
// All zero for a page that does not exist.
void GetGlyphUV(int page, int cell, float rect[4]);
// A page past the end gives page 0's texture.
IDirect3DTexture9* GetPageTexture(int page);
CFontCacheMap* GetFontCachePage(int page);

// The small cache of the name plates.
enum { kSmallFontCacheSize = 256 };
BOOL InitSmallFontCache();
void ReleaseSmallFontCache();
void ServiceSmallFontCache();
int AcquireSmallGlyph(WCHAR ch);
void ReleaseSmallGlyph(int cell);
void GetSmallGlyphUV(int cell, float rect[4]);
IDirect3DTexture9* GetSmallFontTexture();
CFontCacheMap* GetSmallFontCachePage();
