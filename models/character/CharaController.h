// The movement controller a character owns: it turns the player's mouse and
// keyboard input into movement on land, at sea or in port. The terrain and
// movement layer gives the three controllers their behaviour; here they are
// the owner link, the kind and the input entry points, which do nothing yet.
#pragma once

#include <d3dx9math.h>

class CMvCharacter;

class CCharaController {
public:
    // What GetKind answers (not the mode SetController creates them with).
    enum EKind { kKindLand = 0, kKindSea = 1, kKindPort = 2 };

    explicit CCharaController(CMvCharacter* owner) : m_owner(owner) {}
    virtual ~CCharaController() {}

    virtual int GetKind() const = 0;
    virtual void ResetWalk() {}
    virtual void Update(float /*dt*/, int /*a*/, int /*b*/) {}
    virtual void OnLButtonDown(int /*x*/, int /*y*/, UINT /*flags*/, int /*extra*/) {}
    virtual void OnLButtonDblClk(int /*x*/, int /*y*/, UINT /*flags*/, int /*extra*/) {}
    virtual void OnLButtonUp(int /*x*/, int /*y*/, UINT /*flags*/, int /*extra*/) {}
    virtual void OnMouseMove(int /*x*/, int /*y*/, UINT /*flags*/, int /*extra*/) {}
    virtual void OnMButtonDown(int /*x*/, int /*y*/, UINT /*flags*/, int /*extra*/) {}
    virtual void OnActivate() {}

    CMvCharacter* GetOwner() const { return m_owner; }

private:
    CMvCharacter* m_owner;
};

class CCharaControllerLand : public CCharaController {
public:
    explicit CCharaControllerLand(CMvCharacter* owner) : CCharaController(owner), m_directValue(0), m_directFlags(0) {}
    int GetKind() const override { return kKindLand; }

    // What the character's walk asks of the land controller. Until the
    // movement layer gives them their behaviour they send nothing and a step
    // report is refused.
    // Stops walking first and has the character start the action.
    virtual void DoAction(int /*action*/) {}
    // Starts an action or posture through the controller.
    virtual void StartAction(int /*action*/) {}
    // Stops the walk and sends the character's position to the server.
    virtual void StopAndSendPosition() {}
    // Walks on from the current pose towards the remembered goal.
    virtual void ResumeWalk() {}
    // Stores and sends a stepped position; FALSE when refused.
    virtual BOOL ReportStep(const D3DXVECTOR4& /*position*/, const D3DXVECTOR4& /*direction*/, float /*speed*/) {
        return FALSE;
    }
    // Sends the position when a report is due.
    virtual void SendPositionWhenDue() {}
    // Key walking or auto-run: the walk goes straight, without a path search.
    BOOL IsDirectMode() const { return m_directValue != 0 || (m_directFlags & 1) != 0; }

    // The two direct-steering markers.
    DWORD m_directValue;
    DWORD m_directFlags;
};

class CCharaControllerSea : public CCharaController {
public:
    explicit CCharaControllerSea(CMvCharacter* owner) : CCharaController(owner) {}
    int GetKind() const override { return kKindSea; }
};

class CCharaControllerPort : public CCharaController {
public:
    explicit CCharaControllerPort(CMvCharacter* owner) : CCharaController(owner) {}
    int GetKind() const override { return kKindPort; }
};
