#include "sound/SeObj.h"

void CMvSeObj::Reset()
{
    requests = 0;
    soundId = 0;
    extra = 0;
    positioned = FALSE;
    position[0] = position[1] = position[2] = 0.0f;
    volume = 0;
    pan = 0;
}

void CMvSeObj::Play(WORD id, DWORD extraValue, int volumeValue)
{
    if (requests & kReleasing)
        return;
    soundId = id;
    extra = extraValue;
    positioned = FALSE;
    volume = volumeValue;
    requests = (requests & ~kRequestStop) | kRequestPlay | kRequestVolume;
}

void CMvSeObj::PlayAt(WORD id, DWORD extraValue, float x, float y, float z, DWORD flag)
{
    (void)flag;
    if (requests & kReleasing)
        return;
    soundId = id;
    extra = extraValue;
    positioned = TRUE;
    position[0] = x;
    position[1] = y;
    position[2] = z;
    requests = (requests & ~kRequestStop) | kRequestPlay | kRequestPosition;
}

void CMvSeObj::Stop()
{
    requests = (requests & ~kRequestPlay) | kRequestStop;
}

void CMvSeObj::SetPosition(float x, float y, float z)
{
    position[0] = x;
    position[1] = y;
    position[2] = z;
    requests |= kRequestPosition;
}

void CMvSeObj::SetVolume(int value)
{
    volume = value < -10000 ? -10000 : (value > 0 ? 0 : value);
    requests |= kRequestVolume;
}

void CMvSeObj::SetPan(int value)
{
    if (requests & kReleasing)
        return;
    pan = value;
    requests |= kRequestPan;
}
