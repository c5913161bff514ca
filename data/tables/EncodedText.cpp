#include "data/tables/EncodedText.h"

namespace {

// The stored characters, in the order of the values 0 to 63. The table
// generator (tools/gen/tables.py) encodes with the same mapping.
const char kEncodedAlphabet[] = "Kq7ZbXe2RmT9wLfA0uJcV5nYgH3sPdiE8kGoQ1xMtBr6WlNzS4hUyjDa_CpF-vIO";
static_assert(sizeof kEncodedAlphabet == 65, "the mapping has 64 characters");

struct SEncodedValues {
    BYTE value[256];
    SEncodedValues()
    {
        memset(value, 0, sizeof value);
        for (int i = 0; i < 64; ++i)
            value[static_cast<BYTE>(kEncodedAlphabet[i])] = static_cast<BYTE>(i);
    }
};

const SEncodedValues& EncodedValues()
{
    static const SEncodedValues values;
    return values;
}

} // namespace

BYTE EncodedCharValue(BYTE stored)
{
    return EncodedValues().value[stored];
}

void CEncodedText::SetStored(const BYTE* bytes, INT_PTR count)
{
    m_stored.SetSize(count);
    if (count > 0)
        memcpy(m_stored.GetData(), bytes, static_cast<size_t>(count));
    m_decoded = 0;
    m_text.Empty();
}

void CEncodedText::Decode(DWORD key)
{
    m_text.Empty();
    const INT_PTR n = m_stored.GetSize();
    if (n == 0)
        return;
    const BYTE* in = m_stored.GetData();
    std::vector<BYTE> out(static_cast<size_t>(3 * n / 4), 0);
    const INT_PTR groups = n / 4;
    for (INT_PTR g = 0; g < groups; ++g) {
        const BYTE a = EncodedCharValue(in[4 * g]), b = EncodedCharValue(in[4 * g + 1]);
        const BYTE c = EncodedCharValue(in[4 * g + 2]), d = EncodedCharValue(in[4 * g + 3]);
        out[3 * g] = static_cast<BYTE>(a << 2 | b >> 4);
        out[3 * g + 1] = static_cast<BYTE>(b << 4 | c >> 2);
        out[3 * g + 2] = static_cast<BYTE>(c << 6 | d);
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i] ^= static_cast<BYTE>(key >> (8 * (i % 4)));
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        const wchar_t unit = static_cast<wchar_t>(out[i] | out[i + 1] << 8);
        if (unit == 0)
            break;
        m_text.AppendChar(unit);
    }
    m_stored.RemoveAll();
    m_decoded = 1;
}
