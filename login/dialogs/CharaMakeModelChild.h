// The 3D character figure beside the character list and in the creation
// wizard: a child window that builds one character model from a look and an
// equipment look and draws it with its own camera into its own rectangle,
// turning it on request. It carries a smaller view framing the same model's
// face, and the wizard puts a strip of controls under it (face view on/off,
// start and stop turning).
#pragma once

#include "engine/device/RenderState.h"
#include "login/dialogs/StartupWindow.h"
#include "models/character/CharaLook.h"

class C3DDevice;
class CCamera;
class CMvCharacterModel;

// Drawing 3D figures into a rectangle of the screen with a camera of their
// own and the preview lights, keeping the 2D picture behind them: only depth
// is cleared. The scope begins the device scene; the figures draw while it
// IsDrawing(), and its end puts the device's lights, camera, viewport and
// render states back.
class CPreviewDrawScope
{
public:
    CPreviewDrawScope(C3DDevice* device, CCamera* camera, const RECT& rect, BOOL antiAlias);
    ~CPreviewDrawScope();
    BOOL IsDrawing() const { return m_bDrawing; }
    C3DDevice* GetDevice() const { return m_pDevice; }

private:
    CPreviewDrawScope(const CPreviewDrawScope&);
    CPreviewDrawScope& operator=(const CPreviewDrawScope&);

    C3DDevice* m_pDevice;
    CCamera* m_pPrevious;
    BOOL m_bAntiAlias;
    BOOL m_bDrawing;
    SDXLightSet m_savedLights;
};

// The screen rectangle a view draws into: its own, clipped to the screen;
// FALSE when nothing of it is on the screen.
BOOL GetPreviewTargetRect(const CDxWindow& window, RECT* out);
// Deletes a view's camera, first taking it off the device when current.
void ReleasePreviewCamera(CCamera*& camera);

// The face of the owning preview's model, framed by its own camera. It never
// owns the model: the preview hands it over and takes it back before it
// deletes it.
class CCharaMakeFaceModelChild : public CStartupWindow
{
    DECLARE_DYNAMIC(CCharaMakeFaceModelChild)

public:
    enum
    {
        kSize = 240,
    };

    CCharaMakeFaceModelChild();
    ~CCharaMakeFaceModelChild() override;

    BOOL Create(POINT pos, UINT id, CDxWindow* parent);
    // The model to frame (NULL: none); the camera is aimed again once the
    // model's body has loaded.
    void SetModel(CMvCharacterModel* model) { m_pModel = model; }
    void SetRefocus(BOOL refocus) { m_bRefocus = refocus; }

    void OnDestroy() override;
    void Draw() override;
    void UpdateShown(DWORD elapsedMs) override;
    void OnCreate() override;

    CMvCharacterModel* GetModel() const { return m_pModel; }
    BOOL GetRefocus() const { return m_bRefocus; }
    CCamera* GetCamera() const { return m_pCamera; }

private:
    BOOL m_bRefocus;
    CMvCharacterModel* m_pModel;
    CCamera* m_pCamera;
};

class CCharaMakeModelChild : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CCharaMakeModelChild)

public:
    enum
    {
        kWidth = 342,
        kHeight = 552,
        kFaceViewId = 10090,
    };

    CCharaMakeModelChild();
    ~CCharaMakeModelChild() override;

    BOOL Create(POINT pos, UINT id, CDxWindow* parent);
    // Both given: the figure wears them (copied). Either NULL: no figure. The
    // model changes on the next shown update.
    void SetLook(const SCharaLook* look, const SCharaEquipLook* equipLook);
    // The motion played from the next update on.
    void SetMotion(int motion) { m_nMotion = motion; }
    void ShowFaceView(BOOL show);
    // Not 0: the figure turns one radian per second.
    void SetAutoRotate(int turning) { m_nTurning = turning; }
    // The figure stands at its place facing +z again.
    void ResetDirection();

    void OnDestroy() override;
    void Draw() override;
    void UpdateShown(DWORD elapsedMs) override;
    void OnCreate() override;
    void CreateFrameBrush() override {}

    BOOL NeedsRebuild() const { return m_bRebuild; }
    int GetMotion() const { return m_nMotion; }
    int GetAutoRotate() const { return m_nTurning; }
    CMvCharacterModel* GetModel() const { return m_pModel; }
    CCamera* GetCamera() const { return m_pCamera; }
    CCharaMakeFaceModelChild& GetFaceView() { return m_faceView; }
    const SCharaLook* GetLook() const { return m_pLook; }
    const SCharaEquipLook* GetEquipLook() const { return m_pEquipLook; }

private:
    void RebuildModel();
    void DeleteModel();

    BOOL m_bRebuild;
    int m_nMotion;
    CMvCharacterModel* m_pModel;
    CCamera* m_pCamera;
    CCharaMakeFaceModelChild m_faceView;
    const SCharaLook* m_pLook;
    const SCharaEquipLook* m_pEquipLook;
    SCharaLook m_look;
    SCharaEquipLook m_equipLook;
    int m_nTurning;
};

// The strip under the wizard's figure: the face view check box and the start
// and stop turning buttons. Its commands go to the parent at once under the
// strip's id: code 7 (parameter: show the face view) and code 8 (parameter:
// turn).
class CCharaEnlargeFace : public CStartupWindow
{
    DECLARE_DYNAMIC(CCharaEnlargeFace)

public:
    enum
    {
        kWindowId = 10107,
        kFaceCheckId = 12000,
        kTurnButtonId = 12001,
        kStopButtonId = 12002,
        kFaceViewCode = 7,
        kTurnCode = 8,
    };

    CCharaEnlargeFace();

    BOOL Create(POINT pos, CDxWindow* parent);

    void OnShowWindow(int cmd) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;

    CDxButton* GetFaceCheck() const { return m_pFaceCheck; }
    CDxButton* GetTurnButton() const { return m_pTurnButton; }
    CDxButton* GetStopButton() const { return m_pStopButton; }

private:
    CDxButton* m_pTurnButton;
    CDxButton* m_pStopButton;
    CDxButton* m_pFaceCheck;
};

// The motion body `bodyId` actually plays for `motion`.
int SubstituteCostumeMotion(int bodyId, int motion);
