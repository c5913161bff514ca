// The colour table of sky, water and lights: environment records by number
// and a grid of world cells naming them, read from "0003/cm000000.bin" (index
// 74, sea and deck scenes) or "0003/cm000001.bin" (index 75, real-time land
// and port scenes). The process-wide current environment fades to a newly
// selected record over 50 seconds.
#pragma once

#include <d3dx9math.h>

#include "environment/sky/SkyDome.h"

struct SSkyEnvironment {
    static const int kLightColorCount = 12;

    D3DXCOLOR waterColor;
    D3DXCOLOR darkWaterColor;
    D3DXCOLOR shoalColor;
    SSkyKey skyKey;
    // Read by the scenes' lighting, several of them in pairs it blends.
    D3DXCOLOR lightColors[kLightColorCount];

    // Colours zero, the sky key at its defaults.
    void Clear();
    // from and to blended by t: colours per component, the key by LerpSkyKey.
    void Lerp(const SSkyEnvironment& from, const SSkyEnvironment& to, float t);
};

// A key with everything zero but the heights (0.1) and mie_g (0.5).
void ClearSkyKey(SSkyKey& key);
// Every colour, height, amount, intensity and scattering value of a and b
// blended linearly by t.
void LerpSkyKey(SSkyKey& out, const SSkyKey& a, const SSkyKey& b, float t);

class CSkyEnvironmentTable
{
public:
    static const DWORD kRecordBytes = 152;
    static const DWORD kHeaderBytes = 20;
    static const UINT kSeaTableFile = 74;
    static const UINT kLandTableFile = 75;

    CSkyEnvironmentTable();
    ~CSkyEnvironmentTable();

    // Index 75 when landTable is 1, else 74. FALSE only when the file cannot
    // be opened; a wrong magic, a bad header or a grid or records past the end
    // leave the table empty and answer TRUE.
    BOOL Load(int landTable);
    // The same from a file path and from bytes in memory.
    BOOL LoadFile(LPCSTR path);
    void LoadFromImage(const BYTE* image, size_t size);
    void Release();

    // Sea and deck scenes: the record of a grid cell.
    void SetCellImmediate(int x, int y);
    void UpdateAtCell(int x, int y, float dt);
    // Real-time land and port scenes: a record by number.
    void SelectRecordImmediate(DWORD index);
    void UpdateToRecord(DWORD index, float dt);

    DWORD GetRecordCount() const { return m_recordCount; }
    int GetGridWidth() const { return m_width; }
    int GetGridHeight() const { return m_height; }
    DWORD GetCurrentRecord() const { return m_current; }
    float GetFadeProgress() const { return m_progress; }
    const SSkyEnvironment* GetRecord(DWORD index) const;

private:
    CSkyEnvironmentTable(const CSkyEnvironmentTable&);
    CSkyEnvironmentTable& operator=(const CSkyEnvironmentTable&);

    // The record number after the running scene's override.
    static DWORD Overridden(DWORD index);
    void Select(DWORD index);
    void SelectImmediate(DWORD index);
    void Fade(float dt);

    SSkyEnvironment m_start;
    DWORD m_current;
    float m_progress;
    int m_width;
    int m_height;
    DWORD* m_grid;
    SSkyEnvironment* m_records;
    DWORD m_recordCount;
};

// The current sky environment, shared by every scene and kept between them.
SSkyEnvironment& GetCurrentSkyEnvironment();
