#include "engine/motion/MotionController.h"

#include <math.h>

#include "engine/motion/MotionData.h"
#include "engine/objects/ModelObject.h"

namespace
{
// Below this a looping motion has no length to wrap in.
const float kShortestLengthSeconds = 0.000001f;
// A motion that does not loop holds on its last frame from this much before
// its length on.
const float kEndMarginSeconds = 0.000001f;

float GetMotionEnd(const CMotionData* motion)
{
    return motion->GetLength() - kEndMarginSeconds;
}

// The time taken into [0, length) in one remainder step (a motion shorter
// than a microsecond stays at 0), or clamped to [0, end] when not looping.
float WrapMotionTime(float time, const CMotionData* motion, BOOL loop)
{
    if (!loop)
    {
        const float end = GetMotionEnd(motion);
        if (time > end)
            time = end;
        return time < 0.0f ? 0.0f : time;
    }
    const float length = motion->GetLength();
    if (length < kShortestLengthSeconds)
        return 0.0f;
    // One remainder step: subtracting the length until the time fits would
    // never end for a large time, where time - length == time.
    time = fmodf(time, length);
    if (time < 0.0f)
        time += length;
    return time < length ? time : 0.0f;
}
}  // namespace

//---------------------------------------------------------------------------
// Motion slot
//---------------------------------------------------------------------------

void SMotionSlot::Set(CMotionData* newMotion, BOOL newLoop, float newTime)
{
    if (newMotion)
        newMotion->AddRef();
    if (motion)
        C3DResource::Release(motion);
    motion = newMotion;
    loop = newLoop;
    time = newTime;
}

void SMotionSlot::Clear()
{
    Set(NULL, FALSE, 0.0f);
}

BOOL SMotionSlot::Advance(float seconds)
{
    if (motion == NULL)
        return TRUE;
    time += seconds;
    if (loop)
    {
        const float length = motion->GetLength();
        if (time >= length || length < kShortestLengthSeconds)
            time = WrapMotionTime(time, motion, TRUE);
        return TRUE;
    }
    const float end = GetMotionEnd(motion);
    if (time > end)
    {
        time = end;
        return FALSE;
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// Controller
//---------------------------------------------------------------------------

CMotionModelController::CMotionModelController()
    : m_fadeDuration(0.0f),
      m_fadeElapsed(0.0f),
      m_flags(kAdvanceCurrentInFade | kAdvancePreviousInFade),
      m_poseResetPending(TRUE)
{
}

CMotionModelController::~CMotionModelController()
{
    m_previous.Clear();
    m_current.Clear();
}

void CMotionModelController::SetMotion(CMotionData* motion, BOOL loop, float startTime, float fadeSeconds)
{
    if (motion != m_current.motion)
        m_poseResetPending = TRUE;
    if (fadeSeconds > 0.0f)
        m_previous.Set(m_current.motion, m_current.loop, m_current.time);
    else
        m_previous.Clear();
    m_current.Set(motion, loop, startTime);
    m_fadeElapsed = 0.0f;
    m_fadeDuration = fadeSeconds;
}

void CMotionModelController::SetTime(float t, BOOL loop)
{
    const float d = t - m_current.time;
    if (m_current.motion)
        m_current.time = WrapMotionTime(t, m_current.motion, loop);
    if (m_previous.motion)
        m_previous.time = WrapMotionTime(m_previous.time + d, m_previous.motion, loop);
    // Back before the fade began is its beginning: a negative elapsed time
    // would weight the previous motion above 1.
    m_fadeElapsed += d;
    if (m_fadeElapsed < 0.0f)
        m_fadeElapsed = 0.0f;
    if (m_fadeElapsed > m_fadeDuration)
        EndFade();
}

void CMotionModelController::StopFade()
{
    EndFade();
}

void CMotionModelController::EndFade()
{
    m_fadeDuration = 0.0f;
    m_fadeElapsed = 0.0f;
    m_previous.Clear();
}

void CMotionModelController::ApplyCurrent(CModelObject* object)
{
    if (m_current.motion == NULL)
        return;
    // The pose is now the controller's: placement changes only mark the
    // frame matrices stale until the update rebuilds them.
    object->GetNodeSet().m_pending = TRUE;
    m_current.motion->ApplyPose(object, m_current.time);
}

void CMotionModelController::BlendCurrent(CModelObject* object, float weight)
{
    if (m_current.motion)
        m_current.motion->BlendPose(object, m_current.time, weight);
}

void CMotionModelController::UpdatePose(CModelObject* object, float seconds)
{
    ApplyCurrent(object);
    if (m_poseResetPending)
    {
        object->FillBindPose();
        m_poseResetPending = FALSE;
    }
    if (m_previous.motion)
    {
        m_fadeElapsed += seconds;
        if (m_fadeElapsed < m_fadeDuration)
        {
            const float w = m_fadeElapsed / m_fadeDuration;
            m_previous.motion->BlendPose(object, m_previous.time, 1.0f - w);
            object->BlendToBindPose(1.0f - w);
            if (m_flags & kAdvancePreviousInFade)
                m_previous.Advance(seconds);
        }
        else
        {
            EndFade();
            object->FillBindPose();
        }
    }
    if (m_previous.motion && !(m_flags & kAdvanceCurrentInFade))
        return;
    if (!m_current.Advance(seconds))
        OnMotionEnd();
}

void CMotionModelController::Update(CModelObject* object, float seconds)
{
    UpdatePose(object, seconds);
    object->GetNodeSet().UpdateAll(&object->GetWorldMatrix());
}

void CMotionModelController::Advance(float seconds)
{
    if (m_previous.motion == NULL)
    {
        if (!m_current.Advance(seconds))
            OnMotionEnd();
        return;
    }
    if ((m_flags & kAdvanceCurrentInFade) && !m_current.Advance(seconds))
        OnMotionEnd();
    if (m_flags & kAdvancePreviousInFade)
        m_previous.Advance(seconds);
    m_fadeElapsed += seconds;
    if (m_fadeElapsed >= m_fadeDuration)
        EndFade();
}
