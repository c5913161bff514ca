// The image buttons: game buttons whose face is a whole image, still-set
// images, a still sinking onto its shadow, a discovery card or a window
// frame, and the lamp buttons that light a frame under the face while they
// are pressed or checked. They keep the game button's state handling.
#pragma once

#include "ui/ButtonBrush.h"
#include "ui/MvButton.h"
#include "ui/StillKey.h"

class CSelectWordFrameBrush;
class CStillCache;
class CWindowFrameBrush;

class CTextureButton : public CMvButton
{
public:
    CTextureButton();
    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, const SButtonImages* images);
    using CMvButton::Create;
    const SButtonImages& GetImages() const { return m_images; }

    void CreateBrush() override;
    void CreateCaption() override {}

protected:
    SButtonImages m_images;
};

// A texture button that frames itself while it has the keyboard focus.
class CTextureLampButton : public CTextureButton
{
public:
    enum { kFrameColor = 0xFF40BBA9 };

    CTextureLampButton() : m_pFocusFrame(NULL) {}
    CSelectWordFrameBrush* GetFocusFrame() const { return m_pFocusFrame; }

    void CreateBrush() override;
    void ReleasePrimitives() override;
    void OnKillFocus() override;
    void OnSetFocus() override;

private:
    CSelectWordFrameBrush* m_pFocusFrame;
};

class CTextureCacheButton : public CMvButton
{
public:
    CTextureCacheButton();
    BOOL CreateWithCache(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, CStillCache* cache,
                         const SButtonStillImages* images);
    // The five ids become image numbers of group 0 in the button still set.
    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, const SButtonImages* images);
    using CMvButton::Create;

    void CreateBrush() override;
    void CreateCaption() override {}

protected:
    // The brush of this class's face.
    virtual CTextureCacheButtonBrush* NewBrush() const { return new CTextureCacheButtonBrush; }

    SButtonStillImages m_images;
    CStillCache* m_pCache;
};

class CTextureCacheAnimeButton : public CTextureCacheButton
{
protected:
    CTextureCacheButtonBrush* NewBrush() const override { return new CTextureCacheAnimeButtonBrush; }
};

class CStillShadowButton : public CMvButton
{
public:
    CStillShadowButton();
    BOOL Create(const POINT* pos, DWORD style, UINT id, CDxWindow* parent, const SStillKey* still,
                int shadowImageId);
    BOOL CreateAt(int x, int y, DWORD style, UINT id, CDxWindow* parent, const SStillKey* still, int shadowImageId);
    using CMvButton::Create;

    void CreateBrush() override;
    void CreateCaption() override {}

protected:
    SStillKey m_still;
    int m_shadowImage;
};

// A button with a lamp: a frame under the face lit while pressed or checked.
class CLampButton : public CMvButton
{
public:
    enum { kLampStyle = 3, kLampColor = 0xFF0BD2AA, kFaceLayer = 1, kLampLayer = 0 };

    CLampButton() : m_pLamp(NULL) {}
    CWindowFrameBrush* GetLamp() const { return m_pLamp; }

    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent) override;
    virtual void LampOn();
    virtual void LampOff();
    using CMvButton::Create;

    void CreateBrush() override {}
    void CreateCaption() override {}
    void OnPushMove() override;
    void OnRelease() override;
    void OnCheck() override;
    void OnUncheck() override;
    void ReleasePrimitives() override;

protected:
    void CreateLamp();
    // Adds a face brush (the button takes the link's reference) on the face layer.
    void AddFace(CMvButtonBrush* brush);

    CWindowFrameBrush* m_pLamp;
};

class CStillShadowLampButton : public CLampButton
{
public:
    enum { kFaceOrigin = 4, kMargin = 10 };

    CStillShadowLampButton();
    virtual BOOL Create(const POINT* pos, DWORD style, UINT id, CDxWindow* parent, const SStillKey* still,
                        int shadowImageId);
    virtual BOOL CreateAt(int x, int y, DWORD style, UINT id, CDxWindow* parent, const SStillKey* still,
                          int shadowImageId);
    using CLampButton::Create;

    void CreateBrush() override;

protected:
    // The button rectangle at pos for a face of the given size.
    BOOL CreateSized(const POINT* pos, SIZE face, DWORD style, UINT id, CDxWindow* parent);

    SStillKey m_still;
    int m_shadowImage;
};

// A skill icon centred on the skill plate frame.
class CSkillShadowLampButton : public CStillShadowLampButton
{
public:
    BOOL Create(const POINT* pos, DWORD style, UINT id, CDxWindow* parent, const SStillKey* icon,
                int shadowImageId) override;
    using CStillShadowLampButton::Create;

    void CreateBrush() override;
};

class CDiscoverCardButton : public CLampButton
{
public:
    CDiscoverCardButton();
    BOOL Create(int x, int y, DWORD style, UINT id, int cardId, int number, CDxWindow* parent, DWORD digitColor);
    using CLampButton::Create;

    void CreateBrush() override;

private:
    int m_cardId;
    int m_number;
    DWORD m_digitColor;
};

class CWindowLampButton : public CLampButton
{
public:
    enum { kMargin = 8 };

    CWindowLampButton() : m_frameStyle(0) {}
    BOOL Create(const POINT* pos, const SIZE* size, DWORD style, UINT id, CDxWindow* parent, int frameStyle);
    using CLampButton::Create;

    void CreateBrush() override;

private:
    int m_frameStyle;
};

// A quick slot holding an item or another still: the quick-slot face with its
// frame index over the lamp.
class CQuickSlotStillButton : public CStillShadowLampButton
{
public:
    CQuickSlotStillButton() : m_frameIndex(0) {}
    BOOL Create(int frameIndex, int x, int y, DWORD style, UINT id, CDxWindow* parent, const SStillKey* still,
                int shadowImageId);
    using CStillShadowLampButton::Create;

    void CreateBrush() override;

private:
    int m_frameIndex;
};

// A quick slot holding a skill: its icon on the skill plate.
class CQuickSlotSkillButton : public CSkillShadowLampButton
{
public:
    CQuickSlotSkillButton() : m_frameIndex(0) {}
    BOOL Create(int frameIndex, int x, int y, DWORD style, UINT id, CDxWindow* parent, const SStillKey* icon,
                int shadowImageId);
    using CSkillShadowLampButton::Create;

    void CreateBrush() override;

private:
    int m_frameIndex;
};
