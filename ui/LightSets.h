// The two fixed sets of three directional lights: one for the login scenes
// and the character preview windows, one for the ship preview window.
#pragma once

class CLightSet
{
public:
    explicit CLightSet(int number) : m_nNumber(number), m_bFilled(FALSE) {}
    // Fills the lights from the set's built-in table.
    void Init();
    void Release();
    BOOL IsFilled() const { return m_bFilled; }

    int m_nNumber;
    BOOL m_bFilled;
};

CLightSet& GetLightSet1();
CLightSet& GetLightSet2();
