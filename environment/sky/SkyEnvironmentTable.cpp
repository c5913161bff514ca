#include "platform/pch.h"

#include "environment/sky/SkyEnvironmentTable.h"

#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"
#include "engine/ByteOrder.h"

namespace SkyEnvironmentTable {
const BYTE kMagic[4] = {'P', 'S', 'C', 'D'};
const UINT kSeaTableIndex = 74;
const UINT kLandTableIndex = 75;
const float kFadePerSecond = 0.02f;
const DWORD kSkyKeyOffset = 28;
const DWORD kLightColorsOffset = 104;

D3DXCOLOR ColorOfBytes(const BYTE* p)
{
    return D3DXCOLOR(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void ReadRecord(SSkyEnvironment& out, const BYTE* p)
{
    out.waterColor = ColorOfBytes(p);
    out.darkWaterColor = ColorOfBytes(p + 4);
    out.shoalColor = ColorOfBytes(p + 8);
    memcpy(out.skyKey, p + kSkyKeyOffset, SSkyEnvironment::kPackedSkyKeyBytes);
    for (int i = 0; i < SSkyEnvironment::kLightColorCount; ++i)
        out.lightColors[i] = ColorOfBytes(p + kLightColorsOffset + 4 * i);
}
}  // namespace SkyEnvironmentTable

void SSkyEnvironment::Clear()
{
    waterColor = darkWaterColor = shoalColor = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    memset(skyKey, 0, sizeof(skyKey));
    for (int i = 0; i < kLightColorCount; ++i) lightColors[i] = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
}

void SSkyEnvironment::Lerp(const SSkyEnvironment& from, const SSkyEnvironment& to, float t)
{
    D3DXColorLerp(&waterColor, &from.waterColor, &to.waterColor, t);
    D3DXColorLerp(&darkWaterColor, &from.darkWaterColor, &to.darkWaterColor, t);
    D3DXColorLerp(&shoalColor, &from.shoalColor, &to.shoalColor, t);
    for (int i = 0; i < kLightColorCount; ++i) D3DXColorLerp(&lightColors[i], &from.lightColors[i], &to.lightColors[i], t);
    // The packed key blends with the sky renderer; until then the target's.
    memcpy(skyKey, to.skyKey, sizeof(skyKey));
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
    if (!GetDataFileName(landTable == 1 ? SkyEnvironmentTable::kLandTableIndex : SkyEnvironmentTable::kSeaTableIndex,
                         path))
        return FALSE;
    CMemPackReadFile file;
    if (!file.Open(path)) return FALSE;
    LoadFromImage(file.GetImage(), file.GetLength());
    file.Close();
    return TRUE;
}

BOOL CSkyEnvironmentTable::LoadFromImage(const BYTE* image, size_t size)
{
    Release();
    m_current = 0;
    if (image == NULL || size < kHeaderBytes || memcmp(image, SkyEnvironmentTable::kMagic, 4) != 0) return TRUE;
    const int width = (int)ReadLe32(image + 4);
    const int height = (int)ReadLe32(image + 8);
    const DWORD count = ReadLe32(image + 12);
    const DWORD recordBytes = ReadLe32(image + 16);
    if (width < 1 || height < 1 || count == 0 || recordBytes != kRecordBytes) return TRUE;
    // The grid and the records must lie in the file; sizes are computed in
    // 64 bits from values below 2^31, so nothing wraps.
    const ULONGLONG gridBytes = (ULONGLONG)width * (ULONGLONG)height * 4;
    const ULONGLONG recordsBytes = (ULONGLONG)count * kRecordBytes;
    if (kHeaderBytes + gridBytes + recordsBytes > size) return TRUE;
    m_grid = new DWORD[(size_t)width * height];
    for (size_t i = 0; i < (size_t)width * height; ++i) m_grid[i] = ReadLe32(image + kHeaderBytes + 4 * i);
    m_records = new SSkyEnvironment[count];
    const BYTE* records = image + kHeaderBytes + (size_t)gridBytes;
    for (DWORD i = 0; i < count; ++i) SkyEnvironmentTable::ReadRecord(m_records[i], records + (size_t)i * kRecordBytes);
    m_width = width;
    m_height = height;
    m_recordCount = count;
    m_progress = 1.0f;
    return TRUE;
}

const SSkyEnvironment* CSkyEnvironmentTable::GetRecord(DWORD index) const
{
    return index < m_recordCount ? &m_records[index] : NULL;
}

void CSkyEnvironmentTable::Select(DWORD index, BOOL immediate)
{
    if (index >= m_recordCount) return;
    if (immediate) {
        m_current = index;
        GetCurrentSkyEnvironment() = m_records[index];
        m_progress = 1.0f;
        return;
    }
    if (index != m_current) {
        m_current = index;
        m_start = GetCurrentSkyEnvironment();
        m_progress = 0.0f;
    }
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
    if (m_grid == NULL) return;
    const LONGLONG cell = (LONGLONG)y * m_width + x;
    if (cell < 0 || cell >= (LONGLONG)m_width * m_height) return;
    Select(m_grid[cell], TRUE);
}

void CSkyEnvironmentTable::UpdateAtCell(int x, int y, float dt)
{
    if (m_grid != NULL && x >= 0 && x < m_width && y >= 0 && y < m_height)
        Select(m_grid[(size_t)y * m_width + x], FALSE);
    Fade(dt);
}

void CSkyEnvironmentTable::SelectRecordImmediate(DWORD index)
{
    Select(index, TRUE);
}

void CSkyEnvironmentTable::UpdateToRecord(DWORD index, float dt)
{
    Select(index, FALSE);
    Fade(dt);
}
