#include "data/HangulPatchimCheck.h"

#include <cwchar>

namespace
{
const wchar_t kFirstSyllable = 0xAC00;
const wchar_t kLastSyllable = 0xD7A3;
const int kFinalCount = 28;
const int kFinalRieul = 9;  // ㄹ

// Compatibility-jamo codes (minus 0x3130) of the 27 final consonants, in
// jongseong order: the compatibility block also has ㄸ, ㅃ and ㅉ, never final.
const int kFinalCodes[kFinalCount] = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 13, 14,
                                      15, 16, 17, 18, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30};

// Digits by their Korean readings.
const int kDigitCodes[10] = {18, 9, 0, 17, 0, 0, 1, 9, 9, 0};

struct SParticlePair
{
    const wchar_t* keys[2];
    const wchar_t* afterConsonant;
    const wchar_t* otherwise;
};

const SParticlePair kPairs[CHangulPatchimCheck::kPairCount] = {
    {{L"은", L"는"}, L"은", L"는"},
    {{L"이", L"가"}, L"이", L"가"},
    {{L"을", L"를"}, L"을", L"를"},
    {{L"와", L"과"}, L"과", L"와"},
    {{L"로", L"으로"}, L"으로", L"로"},
    {{L"라도", L"이라도"}, L"이라도", L"라도"},
    {{L"면", L"이면"}, L"이면", L"면"},
    {{L"다", L"이다"}, L"이", L""},
    {{L"나", L"이나"}, L"이나", L"나"},
};

bool IsDecidingCharacter(wchar_t c)
{
    return (c >= kFirstSyllable && c <= kLastSyllable) || (c >= L'0' && c <= L'9');
}

// Appends as much of text as fits, keeping the terminator.
void AppendBounded(wchar_t* buffer, LPCWSTR text)
{
    size_t used = wcslen(buffer);
    for (; text && *text && used + 1 < CHangulPatchimCheck::kBufferUnits; ++text)
        buffer[used++] = *text;
    buffer[used] = 0;
}
}  // namespace

CHangulPatchimCheck::CHangulPatchimCheck() : m_nPosition(0)
{
    memset(m_buffers, 0, sizeof(m_buffers));
}

CHangulPatchimCheck& GetHangulPatchimCheck()
{
    static CHangulPatchimCheck instance;
    return instance;
}

LPCWSTR AppendKoreanParticle(LPCWSTR text, LPCWSTR key)
{
    return GetHangulPatchimCheck().AppendParticle(text, key);
}

wchar_t* CHangulPatchimCheck::NextBuffer()
{
    wchar_t* buffer = m_buffers[m_nPosition];
    m_nPosition = (m_nPosition + 1) % kRingSize;
    buffer[0] = 0;
    return buffer;
}

int CHangulPatchimCheck::FinalConsonantOf(wchar_t c)
{
    if (c >= kFirstSyllable && c <= kLastSyllable)
        return kFinalCodes[(c - kFirstSyllable) % kFinalCount];
    if (c >= L'0' && c <= L'9')
        return kDigitCodes[c - L'0'];
    return 0;
}

int CHangulPatchimCheck::GetFinalConsonant(LPCWSTR text)
{
    if (text == NULL || *text == 0)
        return 0;
    return FinalConsonantOf(text[wcslen(text) - 1]);
}

LPCWSTR CHangulPatchimCheck::AppendParticle(LPCWSTR text, LPCWSTR key)
{
    if (key == NULL)
        return text;
    wchar_t* copy = NextBuffer();
    AppendBounded(copy, text);
    for (int pair = 0; pair < kPairCount; ++pair)
    {
        if (wcscmp(key, kPairs[pair].keys[0]) == 0 || wcscmp(key, kPairs[pair].keys[1]) == 0)
            return AppendParticleForPair(text, pair);
    }
    AppendBounded(copy, key);
    return copy;
}

LPCWSTR CHangulPatchimCheck::AppendParticleForPair(LPCWSTR text, int pair)
{
    wchar_t* result = NextBuffer();
    AppendBounded(result, text);
    if (pair < 0 || pair >= kPairCount)
        return result;
    int code = 0;
    for (size_t i = text ? wcslen(text) : 0; i > 0; --i)
    {
        if (IsDecidingCharacter(text[i - 1]))
        {
            code = FinalConsonantOf(text[i - 1]);
            break;
        }
    }
    const SParticlePair& forms = kPairs[pair];
    const wchar_t* form = code == 0 ? forms.otherwise : forms.afterConsonant;
    if (pair == 4 && code == kFinalRieul)
        form = forms.otherwise;
    AppendBounded(result, form);
    return result;
}
