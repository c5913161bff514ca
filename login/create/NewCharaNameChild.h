// The name page of the creation wizard: the player types the character's
// name, and the page refuses what the server would refuse anyway (too long,
// too wide or more than one line, a listed word, a name the name checker
// rejects) before the wizard may go on.
#pragma once

#include "login/create/NewCharaChild.h"
#include "ui/FrameEdit.h"

class CNewCharaNameChild : public CNewCharaChild
{
    DECLARE_DYNAMIC(CNewCharaNameChild)

public:
    enum
    {
        kWindowId = 10100,
        kEditId = 15000,
        kEditMaxLength = 128,
        kMaxNameBytes = 60,
        kMaxNameWidthPx = 160,
        kMaxNameHeightPx = 16,
        kTooLongMessage = 5109,
        kBadNameMessage = 5108,
    };

    explicit CNewCharaNameChild(CCharaMakeParam* record);

    BOOL Create(CDxWindow* parent) override;
    using CNewCharaChild::Create;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;

    // Checks the box's text; on success the record takes it as its name.
    BOOL Validate();
    CMvFrameEdit& GetEdit() { return m_edit; }

private:
    void EnableNext();

    CMvFrameEdit m_edit;
};
