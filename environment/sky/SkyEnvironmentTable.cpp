#include "platform/pch.h"

#include "environment/sky/SkyEnvironmentTable.h"

#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"
#include "engine/ByteOrder.h"
#include "environment/sky/SkyController.h"
#include "world/GameCore.h"

namespace SkyEnvironmentTable {

const BYTE kMagic[4] = {'P', 'S', 'C', 'D'};
const float kFadePerSecond = 0.02f;
const DWORD kSkyKeyOffset = 28;
const DWORD kLightColorsOffset = 104;
const float kDefaultHeight = 0.1f;
const float kDefaultMieG = 0.5f;

D3DXCOLOR ColorOfBytes(const BYTE* p)
{
    return D3DXCOLOR(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void ReadRecord(SSkyEnvironment& out, const BYTE* p)
{
    out.waterColor = ColorOfBytes(p);
    out.darkWaterColor = ColorOfBytes(p + 4);
    out.shoalColor = ColorOfBytes(p + 8);
    SPackedSkyKey packed;
    memcpy(&packed, p + kSkyKeyOffset, sizeof(packed));
    UnpackSkyKey(packed, &out.skyKey);
    for (int i = 0; i < SSkyEnvironment::kLightColorCount; ++i)
        out.lightColors[i] = ColorOfBytes(p + kLightColorsOffset + 4 * i);
}

float Lerp(float a, float b, float t)
{
    return a * (1.0f - t) + b * t;
}

D3DXCOLOR LerpColor(const D3DXCOLOR& a, const D3DXCOLOR& b, float t)
{
    D3DXCOLOR out;
    D3DXColorLerp(&out, &a, &b, t);
    return out;
}

void LerpLayer(SSkyColorLayer& out, const SSkyColorLayer& a, const SSkyColorLayer& b, float t)
{
    out.color = LerpColor(a.color, b.color, t);
    out.height = Lerp(a.height, b.height, t);
    out.amount = Lerp(a.amount, b.amount, t);
}

void LerpLight(SSkyLightSource& out, const SSkyLightSource& a, const SSkyLightSource& b, float t)
{
    out.color = LerpColor(a.color, b.color, t);
    out.intensity = Lerp(a.intensity, b.intensity, t);
    out.mieG = Lerp(a.mieG, b.mieG, t);
    out.mie = Lerp(a.mie, b.mie, t);
    out.rayleigh = Lerp(a.rayleigh, b.rayleigh, t);
}

}  // namespace SkyEnvironmentTable

void ClearSkyKey(SSkyKey& key)
{
    using SkyEnvironmentTable::kDefaultHeight;
    key = SSkyKey();
    key.day.inscatter.height = key.day.extinction.height = key.day.haze.height = kDefaultHeight;
    key.nightExtinction.height = key.nightInscatter.height = kDefaultHeight;
    key.day.light.mieG = key.moonLight.mieG = SkyEnvironmentTable::kDefaultMieG;
}

void LerpSkyKey(SSkyKey& out, const SSkyKey& a, const SSkyKey& b, float t)
{
    using namespace SkyEnvironmentTable;
    LerpLayer(out.day.inscatter, a.day.inscatter, b.day.inscatter, t);
    LerpLayer(out.day.extinction, a.day.extinction, b.day.extinction, t);
    LerpLayer(out.day.haze, a.day.haze, b.day.haze, t);
    out.day.ambient = LerpColor(a.day.ambient, b.day.ambient, t);
    LerpLight(out.day.light, a.day.light, b.day.light, t);
    LerpLayer(out.nightExtinction, a.nightExtinction, b.nightExtinction, t);
    LerpLayer(out.nightInscatter, a.nightInscatter, b.nightInscatter, t);
    LerpLight(out.moonLight, a.moonLight, b.moonLight, t);
}

void SSkyEnvironment::Clear()
{
    waterColor = darkWaterColor = shoalColor = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    ClearSkyKey(skyKey);
    for (int i = 0; i < kLightColorCount; ++i) lightColors[i] = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
}

void SSkyEnvironment::Lerp(const SSkyEnvironment& from, const SSkyEnvironment& to, float t)
{
    using SkyEnvironmentTable::LerpColor;
    waterColor = LerpColor(from.waterColor, to.waterColor, t);
    darkWaterColor = LerpColor(from.darkWaterColor, to.darkWaterColor, t);
    shoalColor = LerpColor(from.shoalColor, to.shoalColor, t);
    LerpSkyKey(skyKey, from.skyKey, to.skyKey, t);
    for (int i = 0; i < kLightColorCount; ++i) lightColors[i] = LerpColor(from.lightColors[i], to.lightColors[i], t);
}

SSkyEnvironment& GetCurrentSkyEnvironment()
{
    static SSkyEnvironment current = [] {
        SSkyEnvironment e;
        e.Clear();
        return e;
    }();
    return current;
}

CSkyEnvironmentTable::CSkyEnvironmentTable()
    : m_current(0), m_progress(0.0f), m_width(0), m_height(0), m_grid(NULL), m_records(NULL), m_recordCount(0)
{
    m_start.Clear();
}

CSkyEnvironmentTable::~CSkyEnvironmentTable()
{
    Release();
}

void CSkyEnvironmentTable::Release()
{
    delete[] m_grid;
    delete[] m_records;
    m_grid = NULL;
    m_records = NULL;
    m_recordCount = 0;
    m_width = m_height = 0;
}

BOOL CSkyEnvironmentTable::Load(int landTable)
{
    Release();
    CString path;
    if (!GetDataFileName(landTable == 1 ? kLandTableFile : kSeaTableFile, path)) return FALSE;
    return LoadFile(path);
}

BOOL CSkyEnvironmentTable::LoadFile(LPCSTR path)
{
    Release();
    CMemPackReadFile file;
    if (!file.Open(path)) return FALSE;
    LoadFromImage(file.GetImage(), file.GetLength());
    file.Close();
    return TRUE;
}

void CSkyEnvironmentTable::LoadFromImage(const BYTE* image, size_t size)
{
    Release();
    m_current = 0;
    if (image == NULL || size < kHeaderBytes || memcmp(image, SkyEnvironmentTable::kMagic, 4) != 0) return;
    const int width = (int)ReadLe32(image + 4);
    const int height = (int)ReadLe32(image + 8);
    const DWORD count = ReadLe32(image + 12);
    const DWORD recordBytes = ReadLe32(image + 16);
    if (width < 1 || height < 1 || count == 0 || recordBytes != kRecordBytes) return;
    // The grid and the records must lie in the file before anything is
    // allocated; the sizes are worked out in 64 bits from values below 2^32,
    // so nothing wraps.
    const ULONGLONG cells = (ULONGLONG)width * (ULONGLONG)height;
    const ULONGLONG gridBytes = cells * 4;
    const ULONGLONG recordsBytes = (ULONGLONG)count * kRecordBytes;
    if (kHeaderBytes + gridBytes + recordsBytes > (ULONGLONG)size) return;
    m_grid = new DWORD[(size_t)cells];
    for (size_t i = 0; i < (size_t)cells; ++i) m_grid[i] = ReadLe32(image + kHeaderBytes + 4 * i);
    m_records = new SSkyEnvironment[count];
    const BYTE* records = image + kHeaderBytes + (size_t)gridBytes;
    for (DWORD i = 0; i < count; ++i) SkyEnvironmentTable::ReadRecord(m_records[i], records + (size_t)i * kRecordBytes);
    m_width = width;
    m_height = height;
    m_recordCount = count;
    m_progress = 1.0f;
}

const SSkyEnvironment* CSkyEnvironmentTable::GetRecord(DWORD index) const
{
    return index < m_recordCount ? &m_records[index] : NULL;
}

DWORD CSkyEnvironmentTable::Overridden(DWORD index)
{
    const int forced = GetSkyScene().GetEnvironmentRecordOverride();
    return forced != -1 ? (DWORD)forced : index;
}

void CSkyEnvironmentTable::Select(DWORD index)
{
    index = Overridden(index);
    if (index >= m_recordCount || index == m_current) return;
    // The fade starts again from wherever the current environment stands.
    m_current = index;
    m_start = GetCurrentSkyEnvironment();
    m_progress = 0.0f;
}

void CSkyEnvironmentTable::SelectImmediate(DWORD index)
{
    index = Overridden(index);
    if (index >= m_recordCount) return;
    m_current = index;
    CGameCore* core = GetGameCore();
    if (core != NULL && core->GetMap().IsBetweenKind0Fields()) {
        // Between two sea fields the sky fades over from the last one.
        m_start = GetCurrentSkyEnvironment();
        m_progress = 0.0f;
        return;
    }
    GetCurrentSkyEnvironment() = m_records[index];
    m_progress = 1.0f;
}

void CSkyEnvironmentTable::Fade(float dt)
{
    if (m_recordCount == 0 || m_progress >= 1.0f) return;
    m_progress += dt * SkyEnvironmentTable::kFadePerSecond;
    if (m_progress >= 1.0f) {
        m_progress = 1.0f;
        GetCurrentSkyEnvironment() = m_records[m_current];
        return;
    }
    GetCurrentSkyEnvironment().Lerp(m_start, m_records[m_current], m_progress);
}

void CSkyEnvironmentTable::SetCellImmediate(int x, int y)
{
    if (m_grid == NULL || m_records == NULL) return;
    const LONGLONG cell = (LONGLONG)y * m_width + x;
    if (cell < 0 || cell >= (LONGLONG)m_width * m_height) return;
    SelectImmediate(m_grid[cell]);
}

void CSkyEnvironmentTable::UpdateAtCell(int x, int y, float dt)
{
    if (m_grid != NULL && x >= 0 && x < m_width && y >= 0 && y < m_height) Select(m_grid[(size_t)y * m_width + x]);
    Fade(dt);
}

void CSkyEnvironmentTable::SelectRecordImmediate(DWORD index)
{
    SelectImmediate(index);
}

void CSkyEnvironmentTable::UpdateToRecord(DWORD index, float dt)
{
    Select(index);
    Fade(dt);
}
