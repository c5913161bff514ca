// The last page of the creation wizard: the character's name, nation, job,
// starting values and skills, and the button that creates it. After that
// button the preview character plays its motion, the page hides itself, and
// a little over two seconds later the wizard ends as finished.
#pragma once

#include "login/create/NewCharaChild.h"

class CNewCharaEndChild : public CNewCharaChild
{
    DECLARE_DYNAMIC(CNewCharaEndChild)

public:
    enum
    {
        kWindowId = 10106,
        kCreatePicture = 34,
        kCreateMotion = 66,
        kFinishDelayMs = 2000,
    };
    // Primitive ids of what shows a tip or a detail panel under the pointer;
    // the user value is the value, skill or job.
    static const DWORD kValueMark = 0x80000000;
    static const DWORD kSkillMark = 0x40000000;
    static const DWORD kJobMark = 0x20000000;

    explicit CNewCharaEndChild(CCharaMakeParam* record);

    BOOL Create(CDxWindow* parent) override;
    using CNewCharaChild::Create;
    void OnCreate() override;
    void Update(DWORD elapsedMs) override;
    void OnCommand(UINT id, UINT code, UINT param) override;

    // -1 until the create button; then the milliseconds since.
    int GetCreateTimer() const { return m_nCreateTimer; }

private:
    void CreateCharacter();
    void UpdateHover();

    int m_nCreateTimer;
};
