// The last step of deleting a character: a 15-second countdown with a
// shrinking gauge. Cancelling stops the deletion (code 0); letting the time
// run out deletes (code 1). Time counts only while the dialog gets frame
// updates. Both codes reach the selection dialog at once.
#pragma once

#include "ui/ButtonSubclasses.h"
#include "ui/GaugeBar.h"
#include "ui/ImageFont.h"
#include "ui/MvBaseWindow.h"

class CCharaDeleteDialog : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CCharaDeleteDialog)

public:
    enum ECode { kCodeCancel = 0, kCodeTimeUp = 1 };
    enum {
        kStyle = 0x90,
        kCancelId = 12000,
        kCountdownMs = 15000,
        kText = 5037,
        kGaugeWidth = 240,
        kGaugeHeight = 4,
    };

    CCharaDeleteDialog();
    ~CCharaDeleteDialog() override;
    BOOL Create(UINT id, CDxWindow* parent);

    BOOL Close(int code) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void CreateFrameBrush() override;
    void Update(DWORD elapsedMs) override;
    void OnDestroy() override;

    DWORD GetElapsed() const { return m_dwElapsed; }
    const CStringW& GetText() const { return m_text; }
    // The gauge once the dialog is created, else NULL.
    CMvBar* GetGauge() const { return m_pGauge; }

private:
    void UpdateGauge();

    DWORD m_dwElapsed;
    CStringW m_text;
    // Both belong to the client draw link.
    CImageFont* m_pTextPrim;
    CMvBar* m_pGauge;
    CTextureCacheButton m_cancel;
};
