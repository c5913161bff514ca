// The edit box inside two frames: an inner frame around the text area and an
// outer glow frame shown only while the box has the keyboard focus. The name,
// comment, search and password windows use it.
#pragma once

#include "ui/EditBox.h"

class CMvFrameEdit : public CMvEditBox
{
public:
    enum
    {
        kOuterStyle = 3,
        kOuterColor = 0xFF0BD2AA,
        kInnerStyle = 1,
        kInnerColor = 0xFFFFFFFF,
        kScrollBarWidth = 16,
    };

    explicit CMvFrameEdit(int maxLength) : CMvEditBox(maxLength) {}
    ~CMvFrameEdit() override;

    // The outer glow frame and the inner frame.
    CDrawPrimitive* GetOuterFrame() const { return m_pFrameBrush; }
    CDrawPrimitive* GetInnerFrame() const { return m_pClientBrush; }

    const SDxFrame* GetFrame() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnKillFocus() override;
    void OnSetFocus() override;
    void CreateFrameBrush() override;

private:
    void PlaceFrames();
};
