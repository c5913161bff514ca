// The movie renderer and the movie player window: media types chosen by what
// the device converts, frames stretched onto the back buffer and read back,
// short samples dropped, and real playback of the generated logo movies
// through Wine's DirectShow (file source, MPEG-1 splitter and decoder).
#include <atomic>

#include <dshow.h>
#include <uuids.h>

#include "engine/video/DShowPlayWnd.h"
#include "engine/video/DX9TexRenderer.h"
#include "platform/dshow/MemorySample.h"
#include "tests/data/TestData.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
const int kBackWidth = 256;
const int kBackHeight = 192;
const D3DFORMAT kYUY2 = static_cast<D3DFORMAT>(MAKEFOURCC('Y', 'U', 'Y', '2'));
const D3DFORMAT kUYVY = static_cast<D3DFORMAT>(MAKEFOURCC('U', 'Y', 'V', 'Y'));
// Real playback runs at the movie's own pace: the 2 s movies get this long at most.
const DWORD kPlaybackLimitMs = 15000;

// The generated logo movies (tools/gen/movies.py): top colour over bottom colour.
struct SMovie
{
    const char* file;
    DWORD top;
    DWORD bottom;
};
const SMovie kLogo0 = {"0011/MvLOGO00.mpg", 0xFFFF0000, 0xFF0000FF};
const SMovie kLogo1 = {"0011/MvLOGO01.mpg", 0xFF00FF00, 0xFFFF00FF};
const SMovie kLogo2 = {"0011/MvLOGO02.mpg", 0xFFFFFF00, 0xFF00FFFF};

// Refuses the FourCC formats a test names and notes every present and the
// thread it came from.
class CMovieSeam : public CDeviceSeam
{
public:
    CMovieSeam() : refuseYUY2(FALSE), refuseUYVY(FALSE), presents(0), mainThreadPresents(0),
                   mainThread(GetCurrentThreadId()) {}

    BOOL Refused(D3DFORMAT format) const
    {
        return (refuseYUY2 && format == kYUY2) || (refuseUYVY && format == kUYVY);
    }
    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override
    {
        if (Refused(format))
            return D3DERR_NOTAVAILABLE;
        return CDeviceSeam::CheckDeviceFormat(d3d, adapter, type, adapterFormat, usage, rtype, format);
    }
    HRESULT CheckDeviceFormatConversion(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT source,
                                        D3DFORMAT target) override
    {
        if (Refused(source))
            return D3DERR_NOTAVAILABLE;
        return CDeviceSeam::CheckDeviceFormatConversion(d3d, adapter, type, source, target);
    }
    HRESULT Present(IDirect3DDevice9* device) override
    {
        ++presents;
        if (GetCurrentThreadId() == mainThread)
            ++mainThreadPresents;
        return CDeviceSeam::Present(device);
    }

    BOOL refuseYUY2;
    BOOL refuseUYVY;
    std::atomic<LONG> presents;
    std::atomic<LONG> mainThreadPresents;
    DWORD mainThread;
};

// A device on a window whose back buffer keeps what was presented (copy
// swap effect), so a test reads back the last frame.
class RendererTest : public ::testing::Test
{
protected:
    RendererTest() : m_scope(&m_seam) {}
    void SetUp() override
    {
        CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        m_hwnd = CreateTestWindow(kBackWidth, kBackHeight);
        m_req.swapEffect = D3DSWAPEFFECT_COPY;
        DWORD error = 0;
        ASSERT_TRUE(m_device.Create(m_hwnd, m_hwnd, &m_req, &error)) << std::hex << error;
    }
    void TearDown() override
    {
        m_device.Shutdown();
        DestroyWindow(m_hwnd);
        PumpMessages();
        CoUninitialize();
    }
    IDirect3DDevice9* Device() { return m_device.GetD3DDevice(); }
    CDX9TexRenderer* NewRenderer()
    {
        HRESULT hr = S_OK;
        CDX9TexRenderer* renderer = new CDX9TexRenderer(&hr, Device());
        EXPECT_EQ(S_OK, hr);
        return renderer;
    }
    void FillBackBuffer(D3DCOLOR color)
    {
        IDirect3DSurface9* back = NULL;
        ASSERT_TRUE(SUCCEEDED(Device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)));
        Device()->ColorFill(back, NULL, color);
        back->Release();
    }
    // The pixel at (x, y) in fractions of the back buffer.
    DWORD BackPixel(float fx, float fy)
    {
        std::vector<DWORD> pixels;
        UINT w = 0, h = 0;
        EXPECT_TRUE(ReadBackBuffer(Device(), &pixels, &w, &h));
        if (pixels.empty())
            return 0;
        return PixelAt(pixels, w, (UINT)(fx * w), (UINT)(fy * h));
    }

    CMovieSeam m_seam;
    CSeamScope m_scope;
    HWND m_hwnd = NULL;
    C3DDevice m_device;
    CDX3DDeviceRequirement m_req;
};

// Memory whose last byte ends a page followed by a page that cannot be read:
// a copy that reads past the end faults.
class CGuardedBuffer
{
public:
    explicit CGuardedBuffer(SIZE_T size) : m_size(size)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        const SIZE_T page = info.dwPageSize;
        m_span = (size + page - 1) / page * page + page;
        m_base = static_cast<BYTE*>(VirtualAlloc(NULL, m_span, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(m_base + m_span - page, page, PAGE_NOACCESS, &old);
        m_data = m_base + m_span - page - size;
    }
    ~CGuardedBuffer() { VirtualFree(m_base, 0, MEM_RELEASE); }
    BYTE* Data() { return m_data; }
    LONG Size() const { return (LONG)m_size; }

private:
    SIZE_T m_size;
    SIZE_T m_span;
    BYTE* m_base;
    BYTE* m_data;
};

// One 32-bit RGB frame, bottom-up as GDI keeps it: top colour on the upper
// half of the picture, bottom colour on the lower half.
void FillRgbFrame(BYTE* data, int width, int height, DWORD top, DWORD bottom)
{
    DWORD* pixels = reinterpret_cast<DWORD*>(data);
    for (int row = 0; row < height; ++row) // row 0 is the picture's last line
        for (int x = 0; x < width; ++x)
            pixels[row * width + x] = (row < height / 2 ? bottom : top) & 0x00FFFFFF;
}

TEST_F(RendererTest, AcceptsOneSubtypeTheDeviceConvertsAndOnlySizesItCanHold)
{
    CDX9TexRenderer* renderer = NewRenderer();
    SVideoInfoType yuy2(MEDIASUBTYPE_YUY2, 64, 48, 16, kYUY2);
    SVideoInfoType uyvy(MEDIASUBTYPE_UYVY, 64, 48, 16, kUYVY);
    SVideoInfoType rgb32(MEDIASUBTYPE_RGB32, 64, 48, 32, BI_RGB);
    SVideoInfoType rgb24(MEDIASUBTYPE_RGB24, 64, 48, 24, BI_RGB);
    // What the device itself takes decides the first rows: Wine's converts YUY2.
    const struct
    {
        const char* name;
        BOOL refuseYUY2, refuseUYVY;
        HRESULT yuy2, uyvy, rgb32, rgb24;
    } cases[] = {
        {"all usable: YUY2 only", FALSE, FALSE, S_OK, E_FAIL, E_FAIL, E_FAIL},
        {"YUY2 refused: UYVY only", TRUE, FALSE, E_FAIL, S_OK, E_FAIL, E_FAIL},
        {"both refused: RGB32 only", TRUE, TRUE, E_FAIL, E_FAIL, S_OK, E_FAIL},
    };
    for (const auto& c : cases)
    {
        m_seam.refuseYUY2 = c.refuseYUY2;
        m_seam.refuseUYVY = c.refuseUYVY;
        EXPECT_EQ(c.yuy2, renderer->CheckMediaType(&yuy2.mt)) << c.name;
        EXPECT_EQ(c.uyvy, renderer->CheckMediaType(&uyvy.mt)) << c.name;
        EXPECT_EQ(c.rgb32, renderer->CheckMediaType(&rgb32.mt)) << c.name;
        EXPECT_EQ(c.rgb24, renderer->CheckMediaType(&rgb24.mt)) << c.name;
    }

    EXPECT_EQ(E_POINTER, renderer->CheckMediaType(NULL));
    SVideoInfoType audio = rgb32;
    audio.mt.majortype = MEDIATYPE_Audio;
    EXPECT_EQ(E_FAIL, renderer->CheckMediaType(&audio.mt));
    SVideoInfoType noFormat = rgb32;
    noFormat.mt.formattype = FORMAT_None;
    EXPECT_EQ(E_INVALIDARG, renderer->CheckMediaType(&noFormat.mt));
    SVideoInfoType shortFormat = rgb32;
    shortFormat.mt.cbFormat = sizeof(VIDEOINFOHEADER) - 1;
    EXPECT_EQ(E_INVALIDARG, renderer->CheckMediaType(&shortFormat.mt));

    // The stream's size comes from the stream: it must be above 0 and within
    // the device's largest texture before a surface is made for it.
    D3DCAPS9 caps;
    Device()->GetDeviceCaps(&caps);
    const struct
    {
        LONG width, height;
        HRESULT expected;
    } sizes[] = {
        {64, 48, S_OK},
        {64, -48, S_OK},
        {0, 48, E_FAIL},
        {64, 0, E_FAIL},
        {-64, 48, E_FAIL},
        {64, LONG(0x80000000), E_FAIL},
        {(LONG)caps.MaxTextureWidth + 1, 48, E_FAIL},
        {64, (LONG)caps.MaxTextureHeight + 1, E_FAIL},
    };
    for (const auto& s : sizes)
    {
        SVideoInfoType sized(MEDIASUBTYPE_RGB32, s.width, s.height, 32, BI_RGB);
        EXPECT_EQ(s.expected, renderer->CheckMediaType(&sized.mt)) << s.width << " x " << s.height;
        EXPECT_EQ(s.expected, renderer->SetMediaType(&sized.mt)) << s.width << " x " << s.height;
    }
    renderer->Release();

    HRESULT hr = S_OK;
    CDX9TexRenderer* noDevice = new CDX9TexRenderer(&hr, NULL);
    EXPECT_EQ(E_POINTER, hr);
    noDevice->Release();
}

TEST_F(RendererTest, ShortSamplesAreDroppedAndNeverReadPast)
{
    const struct
    {
        const char* name;
        GUID subtype;
        WORD bits;
        DWORD compression;
        BOOL refuseFourCC;
        D3DFORMAT frameFormat;
    } cases[] = {
        {"YUY2", MEDIASUBTYPE_YUY2, 16, (DWORD)kYUY2, FALSE, kYUY2},
        {"RGB32", MEDIASUBTYPE_RGB32, 32, BI_RGB, TRUE, D3DFMT_X8R8G8B8},
    };
    const int width = 62, height = 40; // a stride of 124 bytes for YUY2: rounded to a DWORD
    for (const auto& c : cases)
    {
        m_seam.refuseYUY2 = m_seam.refuseUYVY = c.refuseFourCC;
        CDX9TexRenderer* renderer = NewRenderer();
        SVideoInfoType type(c.subtype, width, height, c.bits, c.compression);
        ASSERT_EQ(S_OK, renderer->CheckMediaType(&type.mt)) << c.name;
        ASSERT_EQ(S_OK, renderer->SetMediaType(&type.mt)) << c.name;
        EXPECT_EQ(c.frameFormat, renderer->GetFrameFormat()) << c.name;
        const LONG stride = ((width * c.bits / 8) + 3) & ~3;
        const LONG whole = stride * height;

        FillBackBuffer(0xFF123456);
        m_seam.presents = 0;
        CGuardedBuffer shortBuffer(whole - 1);
        memset(shortBuffer.Data(), 0x80, shortBuffer.Size());
        CMemorySample shortSample(shortBuffer.Data(), shortBuffer.Size());
        EXPECT_EQ(S_FALSE, renderer->DoRenderSample(&shortSample)) << c.name;
        EXPECT_EQ(0, m_seam.presents.load()) << c.name;
        EXPECT_LE(ColorDistance(0xFF123456, BackPixel(0.5f, 0.5f)), 2) << c.name;

        // A sample that claims less than its buffer holds is short too.
        CGuardedBuffer buffer(whole);
        memset(buffer.Data(), 0x80, buffer.Size());
        CMemorySample claimed(buffer.Data(), buffer.Size());
        claimed.SetActualDataLength(whole - stride);
        EXPECT_EQ(S_FALSE, renderer->DoRenderSample(&claimed)) << c.name;
        EXPECT_EQ(0, m_seam.presents.load()) << c.name;

        // The whole frame, ending at the guard page, is drawn and presented.
        CMemorySample sample(buffer.Data(), buffer.Size());
        EXPECT_EQ(S_OK, renderer->DoRenderSample(&sample)) << c.name;
        EXPECT_EQ(1, m_seam.presents.load()) << c.name;
        EXPECT_GT(ColorDistance(0xFF123456, BackPixel(0.5f, 0.5f)), 16) << c.name;
        renderer->Release();
    }
}

TEST_F(RendererTest, RgbFramesComeOutUprightWhereTheDestinationRectSays)
{
    m_seam.refuseYUY2 = m_seam.refuseUYVY = TRUE;
    CDX9TexRenderer* renderer = NewRenderer();
    const int width = 32, height = 32;
    SVideoInfoType type(MEDIASUBTYPE_RGB32, width, height, 32, BI_RGB);
    ASSERT_EQ(S_OK, renderer->SetMediaType(&type.mt));
    std::vector<BYTE> frame(width * height * 4);
    FillRgbFrame(frame.data(), width, height, 0xFFFF0000, 0xFF0000FF);
    CMemorySample sample(frame.data(), (LONG)frame.size());
    renderer->SetBackgroundColor(RGB(0, 255, 0));

    // The left half of the back buffer: the picture there, background beside it.
    EXPECT_EQ(S_OK, renderer->SetDestRect(0, 0, kBackWidth / 2, kBackHeight));
    ASSERT_EQ(S_OK, renderer->DoRenderSample(&sample));
    EXPECT_LE(ColorDistance(0xFFFF0000, BackPixel(0.25f, 0.2f)), 8);
    EXPECT_LE(ColorDistance(0xFF0000FF, BackPixel(0.25f, 0.8f)), 8);
    EXPECT_LE(ColorDistance(0xFF00FF00, BackPixel(0.75f, 0.5f)), 8);

    // A rectangle partly off the buffer keeps the part on it.
    EXPECT_EQ(S_OK, renderer->SetDestRect(kBackWidth / 2, -kBackHeight, kBackWidth, 2 * kBackHeight));
    ASSERT_EQ(S_OK, renderer->DoRenderSample(&sample));
    EXPECT_LE(ColorDistance(0xFF00FF00, BackPixel(0.25f, 0.5f)), 8);
    EXPECT_LE(ColorDistance(0xFF0000FF, BackPixel(0.75f, 0.9f)), 8);

    // Entirely off the buffer: the whole buffer, S_FALSE.
    EXPECT_EQ(S_FALSE, renderer->SetDestRect(kBackWidth + 10, 0, 50, 50));
    ASSERT_EQ(S_OK, renderer->DoRenderSample(&sample));
    EXPECT_LE(ColorDistance(0xFFFF0000, BackPixel(0.1f, 0.1f)), 8);
    EXPECT_LE(ColorDistance(0xFF0000FF, BackPixel(0.9f, 0.9f)), 8);

    // A lost device draws nothing.
    class CLostSeam : public CMovieSeam
    {
    public:
        HRESULT TestCooperativeLevel(IDirect3DDevice9*) override { return D3DERR_DEVICELOST; }
    } lost;
    CSeamScope lostScope(&lost);
    EXPECT_EQ(E_FAIL, renderer->DoRenderSample(&sample));
    EXPECT_EQ(0, lost.presents.load());
    renderer->Release();
}

// The movie window over the device window's whole client area, playing the
// generated movies through Wine's DirectShow.
class MoviePlaybackTest : public RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_wnd.Create(NULL, "movie", WS_VISIBLE, CRect(0, 0, kBackWidth, kBackHeight),
                                 CWnd::FromHandle(m_hwnd), 1));
    }
    void TearDown() override
    {
        if (m_wnd.m_hWnd)
            m_wnd.DestroyWindow();
        RendererTest::TearDown();
    }
    // Pumps the window's messages (the graph's events among them) until the
    // condition holds or the time is up.
    template <class F> BOOL PumpUntil(F done, DWORD limitMs = kPlaybackLimitMs)
    {
        const DWORD start = GetTickCount();
        while (!done())
        {
            if (GetTickCount() - start > limitMs)
                return FALSE;
            PumpMessages();
            Sleep(10);
        }
        return TRUE;
    }
    void Play(const SMovie& movie, LPCSTR audioRenderer = NULL)
    {
        const CString path = DataPath(movie.file);
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path)) << "no generated movie " << movie.file
                                                                     << " (gen.py --only movies needs ffmpeg)";
        const HRESULT hr = m_wnd.Play(path, Device(), audioRenderer);
        ASSERT_EQ(S_OK, hr) << std::hex << hr << ": Wine could not build the graph for " << movie.file
                            << " (the GStreamer plug-ins of build.sh must be installed)";
    }
    // The last presented frame: top colour above bottom colour.
    void ExpectUpright(const SMovie& movie)
    {
        ASSERT_TRUE(PumpUntil([&] { return m_seam.presents.load() >= 5; })) << "no frames presented";
        ASSERT_TRUE(m_wnd.LockRenderer());
        const DWORD top = BackPixel(0.5f, 0.2f), bottom = BackPixel(0.5f, 0.8f);
        m_wnd.UnlockRenderer();
        EXPECT_LE(ColorDistance(movie.top, top), 40) << std::hex << top;
        EXPECT_LE(ColorDistance(movie.bottom, bottom), 40) << std::hex << bottom;
    }
    GUID ConnectionSubtype()
    {
        AM_MEDIA_TYPE mt;
        if (m_wnd.GetRenderer()->GetInputPin()->ConnectionMediaType(&mt) != S_OK)
            return GUID_NULL;
        const GUID subtype = mt.subtype;
        FreeMediaType(mt);
        return subtype;
    }

    CDShowPlayWnd m_wnd;
};

TEST_F(MoviePlaybackTest, YuyvMovieReachesTheBackBufferUprightFromTheStreamingThreadOnly)
{
    ASSERT_NO_FATAL_FAILURE(Play(kLogo0));
    EXPECT_TRUE(m_wnd.IsPlaying());
    EXPECT_EQ(64, m_wnd.GetVideoWidth());
    EXPECT_EQ(48, m_wnd.GetVideoHeight());
    EXPECT_EQ(kYUY2, m_wnd.GetRenderer()->GetFrameFormat());
    EXPECT_TRUE(ConnectionSubtype() == MEDIASUBTYPE_YUY2);
    ASSERT_NO_FATAL_FAILURE(ExpectUpright(kLogo0));
    // The renderer presents on DirectShow's thread; the main thread never does.
    EXPECT_EQ(0, m_seam.mainThreadPresents.load());
    EXPECT_EQ(S_OK, m_wnd.Stop());
    EXPECT_FALSE(m_wnd.IsPlaying());
    EXPECT_EQ(0, m_wnd.GetVideoWidth());
}

TEST_F(MoviePlaybackTest, WithYuyvAndUyvyRefusedTheMovieIsTakenAsRgb32AndStaysUpright)
{
    m_seam.refuseYUY2 = m_seam.refuseUYVY = TRUE;
    ASSERT_NO_FATAL_FAILURE(Play(kLogo1));
    EXPECT_EQ(D3DFMT_X8R8G8B8, m_wnd.GetRenderer()->GetFrameFormat());
    EXPECT_TRUE(ConnectionSubtype() == MEDIASUBTYPE_RGB32);
    ASSERT_NO_FATAL_FAILURE(ExpectUpright(kLogo1));
}

TEST_F(MoviePlaybackTest, TheEndStopsTheWindowUnlessTheLoopFlagSeeksBackToTheStart)
{
    // Without the loop flag the window stops itself at the end.
    ASSERT_NO_FATAL_FAILURE(Play(kLogo2));
    EXPECT_TRUE(PumpUntil([&] { return !m_wnd.IsPlaying(); })) << "the movie never ended";
    EXPECT_EQ(0, m_wnd.GetVideoWidth());

    // With it the end seeks to 0 and the frames keep coming past the movie's length.
    m_wnd.SetLoop(TRUE);
    ASSERT_NO_FATAL_FAILURE(Play(kLogo2));
    const DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start > 3500; }, 5000);
    EXPECT_TRUE(m_wnd.IsPlaying());
    const LONG before = m_seam.presents.load();
    PumpUntil([&] { return m_seam.presents.load() > before + 5; }, 5000);
    EXPECT_GT(m_seam.presents.load(), before + 5) << "no frames after the first end";
    ASSERT_NO_FATAL_FAILURE(ExpectUpright(kLogo2));
}

TEST_F(MoviePlaybackTest, AnUnknownAudioRendererStillPlaysAndAMissingFileFails)
{
    ASSERT_NO_FATAL_FAILURE(Play(kLogo0, "DirectSound: no such device"));
    EXPECT_TRUE(m_wnd.IsPlaying());
    EXPECT_EQ("DirectSound: no such device", m_wnd.GetAudioRendererName());
    ASSERT_NO_FATAL_FAILURE(ExpectUpright(kLogo0));

    EXPECT_TRUE(FAILED(m_wnd.Play(DataPath("0011/none.mpg"), Device(), NULL)));
    EXPECT_FALSE(m_wnd.IsPlaying());
    EXPECT_TRUE(m_wnd.GetRenderer() == NULL);
    EXPECT_TRUE(FAILED(m_wnd.Play("", Device(), NULL)));
}

TEST(DShowPlayWndTest, VolumeIsCheckedStoredAndAppliedOnlyWhileNotMuted)
{
    CDShowPlayWnd wnd;
    EXPECT_EQ(E_INVALIDARG, wnd.SetVolume(-10001));
    EXPECT_EQ(E_INVALIDARG, wnd.SetVolume(1));
    EXPECT_EQ(S_FALSE, wnd.SetVolume(0)); // unchanged
    EXPECT_EQ(S_FALSE, wnd.SetMute(FALSE));
    EXPECT_EQ(S_FALSE, wnd.SetMute(TRUE)); // no graph: nothing to apply it to
    EXPECT_TRUE(wnd.IsMuted());
    EXPECT_EQ(S_FALSE, wnd.SetVolume(-700));
    EXPECT_EQ(-700, wnd.GetVolume());
    EXPECT_EQ(S_FALSE, wnd.SetDestRect(0, 0, 10, 10)); // no renderer
    EXPECT_EQ(S_FALSE, wnd.Stop());
}
} // namespace
