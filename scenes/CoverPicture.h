// The full-screen cover picture: a picture with an optional message that
// covers the scene (while a data file is installed, when the connection ends).
// While it covers, the main frame does not draw the scene; while its input
// block is set, the frame and the world scene ignore the player's input.
#pragma once

class CDX3DDevice;

class CCoverPicture
{
public:
    CCoverPicture();

    void Init(CDX3DDevice* device);
    void Update(CDX3DDevice* device, float seconds);
    void Release();
    // Shows the end of the connection.
    void OnDisconnected(int reason, int code);

    // Mode 1, no message.
    void Begin();
    // Mode 0, message and parameters cleared.
    void Clear();
    void SetMessage(int param, int textId);
    // Only while a message is shown.
    void SetMessageParam(int param);
    void SetInputBlock(BOOL block) { m_bInputBlock = block; }

    BOOL IsUp() const { return m_nMode != 0; }
    BOOL IsInputBlocked() const { return m_bInputBlock; }
    void Render(CDX3DDevice* device);

    int GetMode() const { return m_nMode; }
    int GetTextId() const { return m_nTextId; }
    int GetParam(int i) const { return i == 0 ? m_nParam1 : m_nParam2; }
    int GetDisconnectReason() const { return m_nReason; }
    int GetDisconnectCode() const { return m_nCode; }

private:
    BOOL m_bStarted;
    int m_nMode;
    BOOL m_bInputBlock;
    int m_nTextId;
    int m_nParam1;
    int m_nParam2;
    int m_nReason;
    int m_nCode;
};

CCoverPicture& GetCoverPicture();
