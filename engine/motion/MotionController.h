// The motion player: plays a motion on a model object, optionally fading the
// previous one out over it, and has the object rebuild its frame matrices.
// The character, ship and creature controllers derive from it and use its
// pieces (slots, apply, blend, advance) for their own layered motions.
#pragma once

#include "engine/model/ModelData.h"

class CModelObject;
class CMotionData;

// A motion with its play time (seconds) and loop flag; holds one reference.
struct SMotionSlot
{
    SMotionSlot() : motion(NULL), time(0.0f), loop(FALSE) {}
    ~SMotionSlot() { Clear(); }

    // References the new motion, then drops the old one.
    void Set(CMotionData* newMotion, BOOL newLoop, float newTime);
    void Clear();
    // Moves the time on: a looping motion wraps, one that does not loop stops
    // at its end. FALSE when a motion that does not loop is past its end.
    BOOL Advance(float seconds);

    CMotionData* motion;
    float time;
    BOOL loop;

private:
    SMotionSlot(const SMotionSlot&);
    SMotionSlot& operator=(const SMotionSlot&);
};

class CMotionModelController : public IModelController
{
public:
    enum
    {
        kAdvanceCurrentInFade = 0x1,
        kAdvancePreviousInFade = 0x2,
    };

    CMotionModelController();
    ~CMotionModelController() override;

    void OnAttach(CModelObject*) override {}
    void OnDetach(CModelObject*) override {}
    // Poses the object (UpdatePose) and rebuilds its frame matrices.
    void Update(CModelObject* object, float seconds) override;
    // A motion that does not loop is at its end (every update while it stays there).
    virtual void OnMotionEnd() {}

    // With fadeSeconds > 0 the playing motion fades out over the new one.
    void SetMotion(CMotionData* motion, BOOL loop, float startTime, float fadeSeconds);
    // Moves the current time to t, and the previous time and the elapsed
    // fade by the same difference.
    void SetTime(float t, BOOL loop);
    void StopFade();
    void ApplyCurrent(CModelObject* object);
    void BlendCurrent(CModelObject* object, float weight);
    // The time step of an update without touching the pose.
    void Advance(float seconds);

    CMotionData* GetMotion() const { return m_current.motion; }
    float GetTime() const { return m_current.time; }
    BOOL IsLooping() const { return m_current.loop; }
    CMotionData* GetPreviousMotion() const { return m_previous.motion; }
    float GetPreviousTime() const { return m_previous.time; }
    float GetFadeDuration() const { return m_fadeDuration; }
    float GetFadeElapsed() const { return m_fadeElapsed; }
    DWORD GetFlags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }

protected:
    // The body of Update that subclasses share: current pose, rest fill after
    // a motion change, the fade, the time step; no matrix rebuild.
    void UpdatePose(CModelObject* object, float seconds);
    // Duration and elapsed 0, previous motion released.
    void EndFade();

    SMotionSlot m_current;
    SMotionSlot m_previous;
    float m_fadeDuration;
    float m_fadeElapsed;
    DWORD m_flags;
    BOOL m_poseResetPending;

private:
    CMotionModelController(const CMotionModelController&);
    CMotionModelController& operator=(const CMotionModelController&);
};
