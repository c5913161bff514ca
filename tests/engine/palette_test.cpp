// The palette manager's numbering, and its uploads and binds as the device
// seam sees them (Wine's device has no paletted textures to look at).
#include <gtest/gtest.h>

#include <vector>

#include "engine/device/DX3DDevice.h"
#include "engine/texture/PaletteManager.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
class CPaletteSeam : public CDeviceSeam
{
public:
    HRESULT SetPaletteEntries(IDirect3DDevice9*, UINT number, const PALETTEENTRY*) override
    {
        uploads.push_back(number);
        return uploadResult;
    }
    HRESULT SetCurrentTexturePalette(IDirect3DDevice9*, UINT number) override
    {
        current.push_back(number);
        return currentResult;
    }
    std::vector<UINT> uploads;
    std::vector<UINT> current;
    HRESULT currentResult = D3D_OK;
    HRESULT uploadResult = D3D_OK;
};

std::vector<SDevicePalette*> List(const CDXPaletteManager& m, CDXPaletteManager::EList list)
{
    std::vector<SDevicePalette*> out(256);
    out.resize(m.ListPalettes(list, &out[0], 256));
    return out;
}

SDevicePalette* Filled(CDXPaletteManager& m)
{
    SDevicePalette* p = m.AcquirePalette(0);
    if (p)
        p->state = SDevicePalette::kChanged;
    return p;
}

class PaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hwnd = CreateTestWindow(64, 64);
        DWORD error = 0;
        ASSERT_TRUE(m_device.Create(m_hwnd, m_hwnd, &m_req, &error)) << std::hex << error;
    }
    void TearDown() override
    {
        m_device.Shutdown();
        DestroyWindow(m_hwnd);
    }
    HWND m_hwnd = NULL;
    CDX3DDeviceRequirement m_req;
    CDX3DDevice m_device;
};
}  // namespace

TEST_F(PaletteTest, TheDeviceHas64NumbersAndAReleaseHandsOneOn)
{
    CDXPaletteManager& m = m_device.GetPaletteManager();
    EXPECT_EQ(64u, m.GetCapacity());
    std::vector<SDevicePalette*> palettes;
    for (int i = 0; i < 65; ++i)
        palettes.push_back(Filled(m));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(i, palettes[i]->number);
    EXPECT_EQ(SDevicePalette::kNoNumber, palettes[64]->number);
    EXPECT_EQ(1u, List(m, CDXPaletteManager::kWaiting).size());

    palettes[5]->refCount = 2;
    m.ReleasePalette(palettes[5]);  // still used: nothing moves
    EXPECT_EQ(SDevicePalette::kNoNumber, palettes[64]->number);
    m.ReleasePalette(palettes[5]);
    EXPECT_EQ(5, palettes[64]->number);
    EXPECT_EQ(64u, m.GetCount());
    EXPECT_EQ(palettes[64], List(m, CDXPaletteManager::kNumbered).back());

    // With none waiting, a released palette keeps its number for the next one.
    m.ReleasePalette(palettes[7]);
    EXPECT_EQ(1u, List(m, CDXPaletteManager::kReleased).size());
    SDevicePalette* reused = m.AcquirePalette(0);
    EXPECT_EQ(palettes[7], reused);
    EXPECT_EQ(7, reused->number);
    for (int i = 0; i < 65; ++i)
        if (i != 5)
            m.ReleasePalette(palettes[i]);
}

TEST_F(PaletteTest, UsesUploadOnceAndInvalidPalettesAreRefused)
{
    CPaletteSeam seam;
    CSeamScope scope(&seam);
    CDXPaletteManager m(2);
    SDevicePalette* a = Filled(m);
    SDevicePalette* b = Filled(m);
    SDevicePalette* c = Filled(m);  // waits
    EXPECT_TRUE(m.UsePalette(a, &m_device));
    EXPECT_TRUE(m.UsePalette(a, &m_device));  // uploaded: only made current
    EXPECT_EQ(std::vector<UINT>({0}), seam.uploads);
    EXPECT_EQ(std::vector<UINT>({0, 0}), seam.current);
    // c takes the first numbered palette's number (b's); b waits.
    EXPECT_TRUE(m.UsePalette(c, &m_device));
    EXPECT_EQ(1, c->number);
    EXPECT_EQ(SDevicePalette::kNoNumber, b->number);
    // b now takes the least recently bound palette's number (a's).
    EXPECT_TRUE(m.UsePalette(b, &m_device));
    EXPECT_EQ(0, b->number);
    EXPECT_EQ(SDevicePalette::kChanged, a->state);
    EXPECT_EQ(std::vector<UINT>({0, 1, 0}), seam.uploads);

    SDevicePalette* invalid = m.AcquirePalette(0);  // never filled: state 2
    const size_t calls = seam.current.size();
    EXPECT_FALSE(m.UsePalette(invalid, &m_device));
    EXPECT_EQ(calls, seam.current.size());
    for (SDevicePalette* p : {a, b, c, invalid})
        m.ReleasePalette(p);
    EXPECT_EQ(0u, m.GetCount() - List(m, CDXPaletteManager::kReleased).size());
}

TEST_F(PaletteTest, AfterALossNumbersGoToWaitingThenNumberedThenBound)
{
    CPaletteSeam seam;
    CSeamScope scope(&seam);
    CDXPaletteManager m(64);
    std::vector<SDevicePalette*> all;
    for (int i = 0; i < 70; ++i)
        all.push_back(Filled(m));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(m.UsePalette(all[i], &m_device));
    std::vector<SDevicePalette*> expected = List(m, CDXPaletteManager::kWaiting);
    for (SDevicePalette* p : List(m, CDXPaletteManager::kNumbered))
        expected.push_back(p);
    for (SDevicePalette* p : List(m, CDXPaletteManager::kBound))
        expected.push_back(p);
    ASSERT_EQ(70u, expected.size());

    m.OnLostDevice(&m_device);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const WORD number = i < 64 ? static_cast<WORD>(i) : SDevicePalette::kNoNumber;
        EXPECT_EQ(number, expected[i]->number) << i;
    }
    EXPECT_TRUE(List(m, CDXPaletteManager::kBound).empty());
    EXPECT_EQ(6u, List(m, CDXPaletteManager::kWaiting).size());
    for (SDevicePalette* p : all)
        m.ReleasePalette(p);
}

TEST_F(PaletteTest, EvictedPalettesUploadAgainAndReleasesHandNumbersOn)
{
    CPaletteSeam seam;
    CSeamScope scope(&seam);
    CDXPaletteManager m(1);
    SDevicePalette* a = Filled(m);
    SDevicePalette* b = Filled(m);  // waits
    ASSERT_TRUE(m.UsePalette(a, &m_device));
    // Every number resident: b takes the least recently used one, a waits.
    ASSERT_TRUE(m.UsePalette(b, &m_device));
    EXPECT_EQ(SDevicePalette::kNoNumber, a->number);
    EXPECT_EQ(std::vector<SDevicePalette*>({a}), List(m, CDXPaletteManager::kWaiting));
    // a's next use uploads it again, under the number b gives up.
    ASSERT_TRUE(m.UsePalette(a, &m_device));
    EXPECT_EQ(std::vector<UINT>({0, 0, 0}), seam.uploads);
    EXPECT_EQ(std::vector<UINT>({0, 0, 0}), seam.current);

    // A release hands the number to the waiting b, which uploads at its next use.
    m.ReleasePalette(a);
    EXPECT_EQ(0, b->number);
    EXPECT_EQ(std::vector<SDevicePalette*>({b}), List(m, CDXPaletteManager::kNumbered));
    EXPECT_EQ(1u, m.GetCount());
    EXPECT_EQ(3u, seam.uploads.size());
    ASSERT_TRUE(m.UsePalette(b, &m_device));
    EXPECT_EQ(4u, seam.uploads.size());

    // Released with nobody waiting: kept with its number, refused for drawing.
    m.ReleasePalette(b);
    EXPECT_EQ(SDevicePalette::kInvalid, b->state);
    EXPECT_FALSE(m.UsePalette(b, &m_device));
    EXPECT_EQ(4u, seam.current.size());
    // A release below a count of 0 does nothing: the count stays at 0, so
    // the palette's next user holds the only reference.
    m.ReleasePalette(b);
    EXPECT_EQ(0, b->refCount);
    EXPECT_EQ(0, b->number);
    EXPECT_EQ(std::vector<SDevicePalette*>({b}), List(m, CDXPaletteManager::kReleased));
    EXPECT_EQ(1u, m.GetCount());
    SDevicePalette* c = m.AcquirePalette(0);
    ASSERT_EQ(b, c);
    EXPECT_EQ(1, c->refCount);
    m.ReleasePalette(c);
}

TEST_F(PaletteTest, WithoutANumberOrACurrentPaletteTheAnswerIsFalse)
{
    CPaletteSeam seam;
    CSeamScope scope(&seam);
    // Nothing free, pending or resident can give a number: the palette waits.
    CDXPaletteManager none(0);
    SDevicePalette* p = Filled(none);
    EXPECT_FALSE(none.UsePalette(p, &m_device));
    EXPECT_FALSE(none.UsePalette(p, &m_device));
    EXPECT_EQ(std::vector<SDevicePalette*>({p}), List(none, CDXPaletteManager::kWaiting));
    EXPECT_TRUE(seam.uploads.empty());
    EXPECT_TRUE(seam.current.empty());
    none.ReleasePalette(p);
    EXPECT_EQ(0u, none.GetCount());

    // The answer is whether the device took the palette as current.
    CDXPaletteManager m(2);
    SDevicePalette* q = Filled(m);
    seam.currentResult = D3DERR_INVALIDCALL;
    EXPECT_FALSE(m.UsePalette(q, &m_device));  // uploaded, not made current
    EXPECT_FALSE(m.UsePalette(q, &m_device));
    EXPECT_EQ(std::vector<UINT>({0}), seam.uploads);
    seam.currentResult = D3D_OK;
    EXPECT_TRUE(m.UsePalette(q, &m_device));
    EXPECT_EQ(std::vector<UINT>({0, 0, 0}), seam.current);
    m.ReleasePalette(q);
    // A refused upload leaves the palette pending under its number, not current.
    SDevicePalette* r = Filled(m);
    seam.uploadResult = D3DERR_INVALIDCALL;
    EXPECT_FALSE(m.UsePalette(r, &m_device));
    EXPECT_EQ(std::vector<SDevicePalette*>({r}), List(m, CDXPaletteManager::kNumbered));
    EXPECT_EQ(SDevicePalette::kChanged, r->state);
    EXPECT_EQ(3u, seam.current.size());
    seam.uploadResult = D3D_OK;
    EXPECT_TRUE(m.UsePalette(r, &m_device));
    EXPECT_EQ(r->number, seam.uploads.back());
    m.ReleasePalette(r);
}
