// The glyph caches on the shared test device with the interface font started
// on the resource library, as the program starts them, and the mask a cache
// cell holds, read from the locked page texture.
#pragma once

#include <vector>

#include "DrawTestSupport.h"
#include "ui/GlyphCache.h"
#include "ui/TextRenderer.h"

// The interface font started on the resource library's face name, as the
// program starts it; *library receives the library (NULL when not found).
inline BOOL StartInterfaceFont(HMODULE* library)
{
    *library = ::LoadLibraryA("..\\..\\app\\MrvNetRs.dll");
    if (*library != NULL)
        AfxSetResourceHandle(*library);
    return GetTextRenderer().Init();
}

inline void StopInterfaceFont(HMODULE library)
{
    GetTextRenderer().Exit();
    AfxSetResourceHandle(::GetModuleHandle(NULL));
    if (library != NULL)
        ::FreeLibrary(library);
}

class CGlyphTest : public CDrawTest
{
protected:
    enum { kCell = 16 };

    static void SetUpTestSuite() { s_started = StartInterfaceFont(&s_library); }
    static void TearDownTestSuite()
    {
        StopInterfaceFont(s_library);
        s_library = NULL;
    }
    void SetUp() override
    {
        CDrawTest::SetUp();
        ASSERT_NE(nullptr, s_library) << "the resource library MrvNetRs.dll was not found";
        ASSERT_TRUE(s_started) << "the text renderer did not start on the library's face name";
        SetFontSampleOption(0);
        ASSERT_TRUE(InitFontCaches()) << "the interface glyph cache has no texture";
        ASSERT_TRUE(InitSmallFontCache()) << "the small glyph cache has no texture";
    }
    void TearDown() override
    {
        ReleaseFontCaches();
        ReleaseSmallFontCache();
    }

    static int Advance(WCHAR ch) { return GetTextRenderer().GetGlyphSize(ch).cx; }

    // The 16 x 16 coverage of a cell, row by row: TRUE where the glyph is.
    static std::vector<BOOL> CellMask(CFontCacheMap* page, int cell)
    {
        std::vector<BOOL> mask(kCell * kCell, FALSE);
        CTextureElement* texture = page != NULL ? page->GetTextureElement() : NULL;
        D3DLOCKED_RECT locked = {};
        if (texture == NULL || !texture->LockRect(&locked, 0, NULL))
            return mask;
        const int columns = static_cast<int>(texture->GetWidth()) / kCell;
        const int x0 = (cell % columns) * kCell, y0 = (cell / columns) * kCell;
        const BOOL wide = texture->GetFormat() == D3DFMT_A8R8G8B8;
        for (int y = 0; y < kCell; ++y) {
            const BYTE* row = static_cast<const BYTE*>(locked.pBits) + (y0 + y) * locked.Pitch;
            for (int x = 0; x < kCell; ++x) {
                DWORD pixel = 0;
                if (wide)
                    memcpy(&pixel, row + (x0 + x) * 4, 4);
                else
                    memcpy(&pixel, row + (x0 + x) * 2, 2);
                mask[y * kCell + x] = pixel != 0;
            }
        }
        texture->UnlockRect(0);
        return mask;
    }

    static inline HMODULE s_library = NULL;
    static inline BOOL s_started = FALSE;
};
