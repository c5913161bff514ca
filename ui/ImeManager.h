// The input-method manager: it sees every message of the frame first and
// may consume it (composition and candidate messages) or change its lParam.
// A minimal version that passes everything on and records activation.
#pragma once

class CImeManager
{
public:
    CImeManager() : m_bActive(FALSE) {}

    // 0 when it consumed the message, else non-zero (lParam may change).
    int FilterMessage(UINT message, WPARAM wParam, LPARAM& lParam);
    void OnActivateApp(BOOL active);

    BOOL m_bActive;
};

CImeManager& GetImeManager();
