// The holder of the input-method state the message pump asks: the key whose
// auto-repeat is held back while an input method composes (Space, Page Up,
// Page Down, Up and Down).
#pragma once

class CImeHolder
{
public:
    CImeHolder() : m_bEnabled(FALSE), m_nHeldKey(0) {}

    void Init();
    void Release();
    BOOL IsEnabled() const { return m_bEnabled; }

    // TRUE when enabled and the key is the remembered one.
    BOOL IsHeldKey(UINT key) const { return m_bEnabled && m_nHeldKey != 0 && key == m_nHeldKey; }
    // Remembers Space, Page Up, Page Down, Up and Down; any other key clears
    // the memory. Nothing while disabled.
    void RememberKey(UINT key);
    void ForgetKey() { m_nHeldKey = 0; }
    UINT GetHeldKey() const { return m_nHeldKey; }

private:
    BOOL m_bEnabled;
    UINT m_nHeldKey;
};

CImeHolder& GetImeHolder();
