// The cameras of the world scenes. Each scene owns one, built on the engine's
// camera: the base adds the wheel zoom, angle rotation, shake and the scene's
// scripted path; the land family follows the player, the port looks at the
// harbour from one fixed place.
#pragma once

#include "engine/objects/Camera.h"
// The cameras ask the scene with the ground's own ray and hit records.
#include "terrain/ground/GroundDeviceResource.h"

class CMvCharacter;

// All zero while no shake runs.
struct SCameraShake
{
    float radius;
    float amplitude;
    float remaining;
    float intensity;
    float duration;
    float peak;
    float targetRatio;
    D3DXVECTOR4 eyeOffset;     // added to the eye by the next SetEyeTarget
    D3DXVECTOR4 targetOffset;  // added to the target by the next SetEyeTarget
};

// The scene's scripted camera path: the camera reads it and counts down
// `remaining`; event presentation writes the rest.
struct SSceneCameraPath
{
    D3DXVECTOR4 startTarget;
    D3DXVECTOR4 startEye;
    D3DXVECTOR4 endTarget;
    D3DXVECTOR4 endEye;
    float times[5];
    float remaining;
    float total;
    BYTE mode;  // 0 none, 1 eye then target, 2 both together
};

// What the land cameras read of the character they follow.
struct SCameraSubject
{
    BOOL hasController;  // no follow without a movement controller
    int walking;         // the controller's walking word
    DWORD stateWord;     // the controller's state word
    D3DXVECTOR4 displayedPosition;
    D3DXVECTOR4 displayedFacing;
    D3DXVECTOR4 position;
    BYTE homeMode;   // 3 while the player moves an object at home
    BYTE stateByte;  // 3 while riding
    BOOL hasEyeHeight;
    float eyeHeight;  // of its character model, else of the scene's player model
};

// The object the camera follows at home in place of the player.
struct SCameraRide
{
    int kind;
    BOOL hasModel;
    D3DXVECTOR4 modelPosition;
    D3DXVECTOR4 displayedFacing;
};

// The start countdown of an arena or deck battle.
struct SBattleCountdown
{
    float centreX;
    float centreZ;
    float seconds;
    int side;  // the player's arena side word
};

// What a scene camera reads of its scene and of the world around it. The main
// scene answers it; every answer defaults to "nothing there" so that a scene
// without a player, ground or battle gives a camera that stays put.
class ISceneCameraHost
{
public:
    virtual ~ISceneCameraHost() {}
    // TRUE while the scene's fixed view holds the camera (eventCameraLock).
    virtual BOOL GetFixedView(D3DXVECTOR4* eye, D3DXVECTOR4* target);
    // The scene's camera path while it runs (eventInputLock), else NULL.
    virtual SSceneCameraPath* GetCameraPath();
    virtual BOOL IntersectGround(const SGroundRay& ray, SGroundHit* hit);
    virtual float GetGroundHeight(float x, float z);
    // TRUE when the triangle crosses one of the ground's collision meshes.
    virtual BOOL CrossesGroundCollision(const D3DXVECTOR4& a, const D3DXVECTOR4& b, const D3DXVECTOR4& c);
    // FALSE when there is no player character.
    virtual BOOL GetCameraSubject(SCameraSubject* out);
    virtual BOOL GetRideObject(CMvCharacter* object, SCameraRide* out);
    virtual void GetBackBufferSize(UINT* width, UINT* height);
    // The land view kept in the game options.
    virtual void GetSavedLandView(float* distance, float* pitch);
    virtual void SaveLandView(float distance, float pitch);
    // Game option bit 0x4000: the view trails behind a walking character.
    virtual BOOL IsTrailingView();
    virtual BOOL IsKeyActionDown(int action);
    virtual int GetFieldKind();
    virtual int GetArenaSide();
    // The once-per-run word of the arena's first view.
    virtual BOOL IsArenaFirstViewShown();
    virtual void SetArenaFirstViewShown();
    virtual BOOL GetArenaCountdown(SBattleCountdown* out);
    virtual BOOL GetDeckCountdown(SBattleCountdown* out);
    // A tour caption: the flow list shows `text`, the chat log gets
    // `chatText` (lines trimmed, empty ones dropped) unless it is empty.
    virtual void ShowTourCaption(LPCWSTR text, LPCWSTR chatText);
};

class CSceneCamera : public CCamera
{
public:
    explicit CSceneCamera(ISceneCameraHost* scene);
    virtual ~CSceneCamera() {}

    void SetEyeTarget(const D3DXVECTOR4* eye, const D3DXVECTOR4* target) override;
    // Additive and limited; the eye follows at the next Update.
    void Zoom(float delta) override;

    virtual void ResetView() {}
    virtual void SetDistance(float value) { distance = value; }
    virtual void RotateBy(const float delta[4], int flag);
    virtual void Update(float dt);
    virtual BOOL OnMouseWheel(UINT flags, short delta, int x, int y);
    virtual BOOL TurnBehind() { return FALSE; }
    virtual float GetMinDistance() const { return 1000.0f; }
    virtual float GetMaxDistance() const { return 1000.0f; }
    virtual void StartMove(float ex, float ey, float ez, float dx, float dy, float dz, int milliseconds) {}
    virtual void StartMoveToAngles(float pitch, float distance, int milliseconds) {}
    virtual void ReturnToPlayer(int milliseconds) {}
    virtual BOOL IsMoving() const { return FALSE; }
    virtual BOOL HasPlayer() const { return TRUE; }
    virtual void StartTour(int townId) {}
    virtual BOOL IsTourActive() const { return FALSE; }
    virtual void SetAngles(const float value[4], int flag);

    // Starts the shake, or keeps a running one that is stronger.
    void StartShake(const float* source, const float* listener, float radius, float amplitude, float duration,
                    float targetRatio);
    // Poses the camera from the scene's path; FALSE when it gave no pose.
    BOOL FollowScenePath(float dt, const D3DXVECTOR4& A, const D3DXVECTOR4& B, const D3DXVECTOR4& C,
                         const D3DXVECTOR4& D, const float times[5]);

    ISceneCameraHost* scene;
    float distance;
    float angles[4];  // pitch, yaw, roll; a negative pitch is above the target
    SCameraShake shake;
    float pathTotal;
    BOOL isPlaced;

protected:
    void UpdateShake(float dt);
    // Zoom by the wheel: 4 percent of the distance a notch.
    BOOL ZoomByWheel(short delta);
};

class CLandSceneCamera : public CSceneCamera
{
public:
    explicit CLandSceneCamera(ISceneCameraHost* scene);

    void ResetView() override;
    void Update(float dt) override;
    BOOL OnMouseWheel(UINT flags, short delta, int x, int y) override;
    BOOL TurnBehind() override;
    float GetMinDistance() const override { return 450.0f; }
    float GetMaxDistance() const override { return 1500.0f; }
    void StartMove(float ex, float ey, float ez, float dx, float dy, float dz, int milliseconds) override;
    void StartMoveToAngles(float pitch, float distance, int milliseconds) override;
    void ReturnToPlayer(int milliseconds) override;
    BOOL IsMoving() const override { return mode == 1 || mode == 3; }
    void StartTour(int townId) override;
    BOOL IsTourActive() const override { return mode != 0 && tourTown > 0; }
    void SetAngles(const float value[4], int flag) override;
    virtual float GetMaxPitch() const { return 0.6981317f; }
    virtual float GetMinPitch() const { return -1.4835298f; }
    virtual float GetDefaultDistance() const { return 1000.0f; }

    void SetRideObject(CMvCharacter* object) { rideObject = object; }
    // The distance the eye keeps at a pitch: pulled in to 150 looking up.
    float GetEffectiveDistance(float pitch, float stored) const;
    // Places the camera at the wished eye, kept out of the ground and walls.
    void PlaceWithCollision(const D3DXVECTOR4& eye, const D3DXVECTOR4& target);

    float autoTurnSpeed;  // radians a second; <= 0 when no turn runs
    D3DXVECTOR4 autoTurnDirection;
    BOOL holdYaw;
    int mode;  // 0 follow, 1 moving, 2 holding at a move's end, 3 returning
    DWORD moveStartTick;
    DWORD moveDuration;
    D3DXVECTOR4 moveStartEye;
    D3DXVECTOR4 moveStartDirection;
    D3DXVECTOR4 moveEndEye;
    D3DXVECTOR4 moveEndDirection;
    CMvCharacter* rideObject;
    int tourTown;
    BYTE tourStep;

protected:
    BOOL GetFollowPoint(const SCameraSubject& subject, D3DXVECTOR4* out);
    void EyeFromAngles(D3DXVECTOR4* eye, const D3DXVECTOR4& target, float pitch, float yaw, float roll,
                       float dist) const;
    BOOL IsNearPlaneBlocked(const D3DXVECTOR4& eye, const D3DXVECTOR4& target);
    void StepMove();
    void StepTour();
    void SetMoveStart(int milliseconds);
    // The follow pose's eye from the given pitch and distance (limited).
    BOOL ComputeFollowEnd(float pitch, float dist);
};

// The limits the battle cameras of the arena and the deck share.
class CBattleLandSceneCamera : public CLandSceneCamera
{
public:
    explicit CBattleLandSceneCamera(ISceneCameraHost* scene) : CLandSceneCamera(scene) {}
    float GetMinDistance() const override { return 450.0f; }
    float GetMaxDistance() const override { return 800.0f; }
    float GetMaxPitch() const override { return 0.0f; }
    float GetMinPitch() const override { return -1.4835298f; }
    float GetDefaultDistance() const override { return 600.0f; }
};

class CArenaSceneCamera : public CBattleLandSceneCamera
{
public:
    explicit CArenaSceneCamera(ISceneCameraHost* scene);
    // The fly-over of the start countdown; overrides this frame's follow pose.
    void PreBattleStep(float dt);
};

class CDeckSceneCamera : public CBattleLandSceneCamera
{
public:
    explicit CDeckSceneCamera(ISceneCameraHost* scene);
    void PreBattleStep(float dt);
};

class CRealTimeLandSceneCamera : public CLandSceneCamera
{
public:
    explicit CRealTimeLandSceneCamera(ISceneCameraHost* scene);
};

// The port's fixed overview: posed once, never moved again.
class CPortSceneCamera : public CSceneCamera
{
public:
    explicit CPortSceneCamera(ISceneCameraHost* scene);
};
