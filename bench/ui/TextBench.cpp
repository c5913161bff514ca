// Interface text: 200 captions of 20 mixed Hangul and Latin characters and
// 100 buttons in 20 windows. Prints, per frame, the time and draw calls of
// the first frame when every glyph is new (rasterised into the glyph cache),
// the same frame with every glyph cached (the texts set again), a steady
// frame (nothing changed), all next to an empty frame (Clear + Present)
// measured on the same device in the same run, with the ratios.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchImages.h"
#include "bench/support/BenchWindow.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "ui/DrawPrimitive.h"
#include "ui/GlyphCache.h"
#include "ui/GraphicManager.h"
#include "ui/ImageFont.h"
#include "ui/MvButton.h"
#include "ui/RestoreManager.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

namespace
{
const int kWidth = 1024, kHeight = 768;
const int kWindows = 20;
const int kCaptionsPerWindow = 10;
const int kButtonsPerWindow = 5;
const int kCaptionLength = 20;
const int kHangulPool = 1400;  // with the Latin letters well inside the cache's 2,048 cells
const int kColdRuns = 5;
const int kWarmFrames = 30;
const int kImages = 1100;  // the buttons' faces find their images

struct SWindow
{
    CMvDrawLink* link;
    std::vector<CImageFont*> captions;
    std::vector<std::wstring> texts;
};

// Caption c: Hangul and Latin in turn, each caption with syllables of its own.
std::wstring CaptionText(int c)
{
    std::wstring text;
    for (int i = 0; i < kCaptionLength; ++i)
    {
        if (i % 2 == 0)
            text += static_cast<wchar_t>(0xAC00 + (c * kCaptionLength / 2 + i / 2) % kHangulPool);
        else
            text += static_cast<wchar_t>((c + i) % 3 == 0 ? L'a' + (c + i) % 26 : L'A' + (c * 7 + i) % 26);
    }
    return text;
}

// Draw calls of one primitive in the last draw: a text makes one per page and pass.
UINT DrawCalls(CDrawPrimitive* p)
{
    if (!p->WasDrawn())
        return 0;
    CImageFont* text = dynamic_cast<CImageFont*>(p);
    if (text == NULL)
        return 1;
    BOOL pages[CImageFont::kPageCount] = {};
    for (int i = 0; i < text->GetGlyphCount(); ++i)
        pages[text->GetGlyph(i)->page & 1] = TRUE;
    const UINT passes = (text->GetStyle() & (CImageFont::kStyleShadow | CImageFont::kStyleOutline)) ? 2 : 1;
    return passes * ((pages[0] ? 1 : 0) + (pages[1] ? 1 : 0));
}

// Waits until the device has carried out everything sent so far: Wine's
// device draws behind the caller's back, and a frame is only over when its
// pixels are.
void FinishDeviceWork(IDirect3DDevice9* d3d)
{
    IDirect3DQuery9* query = NULL;
    if (FAILED(d3d->CreateQuery(D3DQUERYTYPE_EVENT, &query)) || query == NULL)
        return;
    query->Issue(D3DISSUE_END);
    for (int spin = 0; spin < 1000000 && query->GetData(NULL, 0, D3DGETDATA_FLUSH) == S_FALSE; ++spin)
        ::Sleep(0);
    query->Release();
}

UINT DrawBenchButtons();
UINT g_buttonCalls = 0;  // of the last frame

struct SFrame
{
    double ms;
    UINT calls;
};

// One frame as the game runs it: the glyph caches drawn, the links refreshed
// and drawn, present.
SFrame RunFrame(C3DDevice& device, CRestoreManager& restore, std::vector<SWindow>& windows)
{
    IDirect3DDevice9* d3d = device.GetD3DDevice();
    const double start = NowMs();
    d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ServiceFontCaches();
    ServiceSmallFontCache();
    restore.RefreshLinks();
    UINT calls = 0;
    for (SWindow& w : windows)
    {
        w.link->Draw();
        for (CDrawPrimitive* p = w.link->GetFirst(); p; p = w.link->GetNext(p))
            calls += DrawCalls(p);
    }
    g_buttonCalls = DrawBenchButtons();
    calls += g_buttonCalls;
    device.SetFullViewport();
    d3d->Present(NULL, NULL, NULL, NULL);
    FinishDeviceWork(d3d);
    const SFrame frame = {NowMs() - start, calls};
    return frame;
}

const char* BenchButtonKind() { return "game buttons (CMvButton, default brush)"; }

// The buttons' top window and the buttons, each with a draw link of its own.
CDxWindow* g_pTop = NULL;
std::vector<CMvButton*> g_buttons;

int AddBenchButtons(std::vector<SWindow>& windows)
{
    CDxWindowManager::Reset();
    CDxWindowManager::OnScreenSize(kWidth, kHeight);
    g_pTop = new CDxWindow;
    const RECT all = {0, 0, kWidth, kHeight};
    g_pTop->Create(&all, CDxWindow::kTopLevel, 0, 1, NULL);
    for (size_t i = 0; i < windows.size(); ++i)
    {
        RECT window;
        windows[i].link->GetRect(&window);
        for (int b = 0; b < kButtonsPerWindow; ++b)
        {
            const RECT r = {window.left + 4 + b * 49, window.top + 2, window.left + 50 + b * 49, window.top + 22};
            const wchar_t text[3] = {static_cast<wchar_t>(0xD655 + b), static_cast<wchar_t>(L'1' + b), 0};
            CMvButton* button = new CMvButton;
            button->Create(text, &r, 0, static_cast<UINT>(100 + g_buttons.size()), g_pTop);
            g_buttons.push_back(button);
        }
    }
    return static_cast<int>(g_buttons.size());
}

UINT DrawBenchButtons()
{
    UINT calls = 0;
    for (CMvButton* button : g_buttons)
    {
        button->Draw();
        if (CMvDrawLink* link = button->GetDrawLink())
            for (CDrawPrimitive* p = link->GetFirst(); p; p = link->GetNext(p))
                calls += DrawCalls(p);
    }
    return calls;
}

// Destroying the top window destroys the buttons; the objects are ours.
void RemoveBenchButtons()
{
    g_pTop->DestroyWindow();
    for (CMvButton* button : g_buttons)
        delete button;
    g_buttons.clear();
    delete g_pTop;
    g_pTop = NULL;
    CDxWindowManager::Shutdown();
}

void SetAllTexts(std::vector<SWindow>& windows)
{
    for (SWindow& w : windows)
        for (size_t i = 0; i < w.captions.size(); ++i)
            w.captions[i]->SetTextShadow(w.texts[i].c_str(), 6, 24 + static_cast<int>(i) * 14, 0xFFFFFFFF,
                                         0xE0000000, -1);
}

void ClearAllTexts(std::vector<SWindow>& windows)
{
    for (SWindow& w : windows)
        for (CImageFont* caption : w.captions)
            caption->SetText(L"", 0, 0, 0xFFFFFFFF, -1);
}

UINT GlyphsDrawn()
{
    UINT n = 0;
    for (int page = 0; page < CFontCacheArray::kPageCount; ++page)
        if (CFontCacheMap* p = GetFontCachePage(page))
            n += p->GetDrawCount();
    return n;
}
}

int main()
{
    HWND hwnd = CreateBenchWindow("UiTextBench", kWidth, kHeight);
    CDX3DDeviceRequirement req;
    C3DDevice device;
    DWORD error = 0;
    if (hwnd == NULL || !device.Create(hwnd, hwnd, &req, &error))
    {
        printf("ui text bench: FAILED: no device (0x%08lX)\n", static_cast<unsigned long>(error));
        return 1;
    }
    SetCurrent3DDevice(&device);
    device.SetDefaultState();
    // The interface font's face name comes from the resource library.
    HMODULE resources = ::LoadLibraryA("..\\..\\app\\MrvNetRs.dll");
    if (resources != NULL)
        AfxSetResourceHandle(resources);
    if (resources == NULL || !GetTextRenderer().Init())
    {
        printf("ui text bench: FAILED: no interface font (resource library %s)\n", resources ? "found" : "missing");
        return 1;
    }
    if (!InitFontCaches() || !InitSmallFontCache())
    {
        printf("ui text bench: FAILED: no glyph cache texture\n");
        return 1;
    }
    CGraphicManager manager;
    if (!InstallBenchImages(manager, kImages))
    {
        printf("ui text bench: FAILED: no image texture\n");
        return 1;
    }
    CRestoreManager restore;

    std::vector<SWindow> windows(kWindows);
    for (int i = 0; i < kWindows; ++i)
    {
        SWindow& w = windows[i];
        w.link = new CMvDrawLink;
        const int x = (i % 4) * 256, y = (i / 4) * 150;
        const RECT r = {x, y, x + 250, y + 150};
        w.link->SetRect(&r);
        w.link->AddTileXYWH(0, 0, 250, 150, 0, 0xC0203040);
        for (int c = 0; c < kCaptionsPerWindow; ++c)
        {
            CImageFont* caption = new CImageFont;
            caption->AddRef();
            w.link->AddPrimitive(caption, 4);
            w.captions.push_back(caption);
            w.texts.push_back(CaptionText(i * kCaptionsPerWindow + c));
        }
        CRestoreManager::AddLink(w.link);
    }
    const int buttons = AddBenchButtons(windows);

    IDirect3DDevice9* d3d = device.GetD3DDevice();
    FinishDeviceWork(d3d);
    // Settle the device.
    for (int f = 0; f < 5; ++f)
        RunFrame(device, restore, windows);

    // Every glyph new: the caches are made anew before each run.
    double coldMs = 0, coldLayoutMs = 0;
    UINT coldCalls = 0, coldGlyphs = 0;
    for (int run = 0; run < kColdRuns; ++run)
    {
        ClearAllTexts(windows);
        ReleaseFontCaches();
        InitFontCaches();
        RunFrame(device, restore, windows);
        const double layoutStart = NowMs();
        SetAllTexts(windows);
        coldLayoutMs += NowMs() - layoutStart;
        const SFrame frame = RunFrame(device, restore, windows);
        coldMs += frame.ms;
        coldCalls = frame.calls;
        coldGlyphs = GlyphsDrawn();
    }
    coldMs /= kColdRuns;
    coldLayoutMs /= kColdRuns;

    // Every glyph cached: the same texts set again each frame.
    double warmMs = 0, warmLayoutMs = 0;
    UINT warmCalls = 0;
    const UINT glyphsBefore = GlyphsDrawn();
    for (int f = 0; f < kWarmFrames; ++f)
    {
        const double layoutStart = NowMs();
        ClearAllTexts(windows);
        SetAllTexts(windows);
        warmLayoutMs += NowMs() - layoutStart;
        const SFrame frame = RunFrame(device, restore, windows);
        warmMs += frame.ms;
        warmCalls = frame.calls;
    }
    warmMs /= kWarmFrames;
    warmLayoutMs /= kWarmFrames;
    const UINT warmGlyphs = GlyphsDrawn() - glyphsBefore;

    // Nothing changed.
    double steadyMs = 0;
    UINT steadyCalls = 0;
    for (int f = 0; f < kWarmFrames; ++f)
    {
        const SFrame frame = RunFrame(device, restore, windows);
        steadyMs += frame.ms;
        steadyCalls = frame.calls;
    }
    steadyMs /= kWarmFrames;

    // The anchor: an empty frame on the same device.
    double emptyMs = 0;
    for (int f = 0; f < kWarmFrames; ++f)
    {
        const double start = NowMs();
        d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        d3d->Present(NULL, NULL, NULL, NULL);
        FinishDeviceWork(d3d);
        emptyMs += NowMs() - start;
    }
    emptyMs /= kWarmFrames;

    const int captions = kWindows * kCaptionsPerWindow;
    printf("ui text bench: %d captions of %d mixed Hangul and Latin characters (with shadow) and %d %s in %d "
           "windows, %d x %d\n",
           captions, kCaptionLength, buttons, BenchButtonKind(), kWindows, kWidth, kHeight);
    printf("  every glyph new:    %.3f ms/frame, %u draw calls/frame, %u glyphs rasterised; texts set in %.3f ms "
           "(mean of %d runs)\n",
           coldMs, coldCalls, coldGlyphs, coldLayoutMs, kColdRuns);
    printf("  every glyph cached: %.3f ms/frame, %u draw calls/frame, %u glyphs rasterised; texts set again in "
           "%.3f ms\n",
           warmMs, warmCalls, warmGlyphs, warmLayoutMs);
    printf("  steady (no change): %.3f ms/frame, %u draw calls/frame, %u of them the buttons'\n", steadyMs,
           steadyCalls, g_buttonCalls);
    printf("  anchor, empty frame (Clear + Present): %.3f ms/frame, 0 draw calls\n", emptyMs);
    if (emptyMs > 0)
        printf("  ratios to the empty frame: new %.2f, cached %.2f, steady %.2f\n", coldMs / emptyMs,
               warmMs / emptyMs, steadyMs / emptyMs);

    RemoveBenchButtons();
    for (SWindow& w : windows)
    {
        CRestoreManager::RemoveLink(w.link);
        w.link->RemoveAll(TRUE);
        delete w.link;
    }
    ReleaseFontCaches();
    ReleaseSmallFontCache();
    GetTextRenderer().Exit();
    manager.DestroySets();
    device.Shutdown();
    AfxSetResourceHandle(::GetModuleHandle(NULL));
    ::FreeLibrary(resources);
    return 0;
}
