// Korean particle choice: a particle takes one of two forms by whether the word
// before it ends in a final consonant. Results come from a ring of 32 buffers,
// valid until 32 further buffers have been taken; callers that keep a result
// copy it. Main thread only.
#pragma once

#include <windows.h>

class CHangulPatchimCheck
{
public:
    static constexpr int kRingSize = 32;
    static constexpr int kBufferUnits = 1024;  // terminator included; longer texts are cut
    static constexpr int kPairCount = 9;

    CHangulPatchimCheck();
    virtual ~CHangulPatchimCheck() {}

    // A null key gives the text itself. A key of the particle table gives the
    // matching form (two buffers taken); any other key is appended as it is.
    LPCWSTR AppendParticle(LPCWSTR text, LPCWSTR key);
    LPCWSTR AppendParticleForPair(LPCWSTR text, int pair);
    // The final-consonant code of the text's last character (0 for none).
    static int GetFinalConsonant(LPCWSTR text);
    static int FinalConsonantOf(wchar_t c);

private:
    wchar_t* NextBuffer();

    wchar_t m_buffers[kRingSize][kBufferUnits];
    int m_nPosition;
};

CHangulPatchimCheck& GetHangulPatchimCheck();
LPCWSTR AppendKoreanParticle(LPCWSTR text, LPCWSTR key);
