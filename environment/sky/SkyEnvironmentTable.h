// The colour table of sky, water and lights: environment records by number
// and a grid of cells naming them, read from "0003/cm000000.bin" (index 74,
// sea) or "0003/cm000001.bin" (index 75, land and port). The process-wide
// current environment fades to a newly selected record over 50 seconds.
#pragma once

#include <d3dx9math.h>

struct SSkyEnvironment {
    static const int kLightColorCount = 12;
    static const int kPackedSkyKeyBytes = 76;

    D3DXCOLOR waterColor;
    D3DXCOLOR darkWaterColor;
    D3DXCOLOR shoalColor;
    BYTE skyKey[kPackedSkyKeyBytes];  // as packed in the file
    D3DXCOLOR lightColors[kLightColorCount];

    void Clear();
    void Lerp(const SSkyEnvironment& from, const SSkyEnvironment& to, float t);
};

class CSkyEnvironmentTable
{
public:
    static const DWORD kRecordBytes = 152;
    static const DWORD kHeaderBytes = 20;

    CSkyEnvironmentTable();
    ~CSkyEnvironmentTable();

    // Index 75 when landTable is 1, else 74. FALSE only when the file cannot
    // be opened; a wrong magic, a bad header or a grid or records past the end
    // leave the table empty and answer TRUE.
    BOOL Load(int landTable);
    // The same from bytes in memory.
    BOOL LoadFromImage(const BYTE* image, size_t size);
    void Release();

    void SetCellImmediate(int x, int y);
    void UpdateAtCell(int x, int y, float dt);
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

    void Select(DWORD index, BOOL immediate);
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

// The current sky environment, shared by every scene.
SSkyEnvironment& GetCurrentSkyEnvironment();
