// The sound ids that reach the wave banks, recorded in place of playing them.
#pragma once

#include <vector>

#include "sound/SoundManager.h"

class CSoundIdRecorder : public CSoundManager
{
public:
    std::vector<int> m_ids;

protected:
    BOOL StartPlay(EPlayKind, const SSoundPlay& play, float, float, float) override
    {
        m_ids.push_back(play.bank * 256 + play.index);
        return TRUE;
    }
};
