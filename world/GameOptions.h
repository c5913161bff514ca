// The player's options: stored by the server, received with the character and
// sent back when the player changes them. Only the land-map transparency is
// also kept in the local profile.
#pragma once

class CGameOptions {
public:
    static const int kSupplyCount = 4;
    static const int kCameraValueCount = 4;
    static const int kChatColorCount = 18;
    static const int kWorldValueCount = 20;
    static const int kOptionRecordBytes = 108;

    CGameOptions();

    // Every default, then the land-map transparency from the profile.
    void Reset();

    void SetFlag(DWORD mask, BOOL on);
    void SetFlags(DWORD flags) { m_flags = flags; }
    void SetFlags2(BYTE flags) { m_flags2 = flags; }
    BYTE GetFlags2() const { return m_flags2; }
    BOOL TestFlag(DWORD mask) const { return (m_flags & mask) != 0; }
    DWORD GetFlags() const { return m_flags; }
    void SetFlag2(BYTE mask, BOOL on);
    BOOL TestFlag2(BYTE mask) const { return (m_flags2 & mask) != 0; }

    // Preset amounts of the supply goods 1400100, 1400200, 1400300 and
    // 1400400; each setter reports whether the amount changed.
    BOOL SetSupplyAmount1(DWORD amount) { return SetSupply(0, amount); }
    BOOL SetSupplyAmount2(DWORD amount) { return SetSupply(1, amount); }
    BOOL SetSupplyAmount3(DWORD amount) { return SetSupply(2, amount); }
    BOOL SetSupplyAmount4(DWORD amount) { return SetSupply(3, amount); }
    DWORD GetSupplyAmount(int index) const;

    // Land camera distance and angle, then the sea camera's.
    float GetCameraValue(int index) const;
    void SetCameraValue(int index, float value);

    DWORD GetWorldValue(int index) const;
    void SetWorldValue(int index, DWORD value);

    void SetColor(int index, DWORD argb);
    DWORD GetCustomColor(int index) const;
    DWORD GetColor(int index) const;
    DWORD GetChatColor(int kind, int subkind) const;

    void SetDialogFlag(BYTE flag) { m_dialogFlag = flag; }
    BYTE GetDialogFlag() const { return m_dialogFlag; }

    void SetLandMapAlpha(BYTE alpha) { m_landMapAlpha = alpha; }
    BYTE GetLandMapAlpha() const { return m_landMapAlpha; }
    void SaveLandMapAlpha() const;
    void ReloadLandMapAlpha();

    // The 108-byte record of the options message; with colorsOnly every other
    // field stays zero.
    void BuildOptionRecord(BYTE (&record)[kOptionRecordBytes], BOOL colorsOnly) const;
    int SendOptions() const;
    int SendColors() const;
    int SendFlags() const;

    void RefreshSurveyPanel() const;

private:
    BOOL SetSupply(int index, DWORD amount);

    DWORD m_flags;
    BYTE m_flags2;
    DWORD m_supplies[kSupplyCount];
    float m_camera[kCameraValueCount];
    BYTE m_landMapAlpha;
    DWORD m_colors[kChatColorCount];
    DWORD m_worldValues[kWorldValueCount];
    BYTE m_dialogFlag;
};

CGameOptions& GetGameOptions();

// Default chat colour of a colour index (white outside 0 to 17).
DWORD GetDefaultChatColor(int index);
