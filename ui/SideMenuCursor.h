// The focus cursor drawn around the focused control of a command window.
#pragma once

class CSideMenuCursor
{
public:
    CSideMenuCursor() : m_fTime(0.0f) {}
    void Update(float seconds);
    void Draw();

    float m_fTime;
};

CSideMenuCursor& GetSideMenuCursor();
