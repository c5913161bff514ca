// The movement controller a character owns: it turns the player's mouse and
// keyboard input into movement on land, at sea or in port. The terrain and
// movement layer gives the three controllers their behaviour; here they are
// the owner link, the kind and the input entry points, which do nothing yet.
#pragma once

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
    explicit CCharaControllerLand(CMvCharacter* owner) : CCharaController(owner) {}
    int GetKind() const override { return kKindLand; }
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
