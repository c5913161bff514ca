// A record text as the table file stores it: encoded bytes, decoded once on
// first use with the owning record's id as the key.
#pragma once

class CEncodedText {
public:
    CEncodedText() : m_decoded(0) {}

    // Replaces the stored bytes (the text becomes undecoded).
    void SetStored(const BYTE* bytes, INT_PTR count);
    BOOL HasStored() const { return m_stored.GetSize() > 0; }
    BOOL IsDecoded() const { return m_decoded != 0; }
    const CStringW& GetText() const { return m_text; }

    // Decodes in place and frees the stored bytes. Always empties the text
    // first, so callers decode only while stored bytes remain.
    void Decode(DWORD key);
    static void Decode(CEncodedText& text, DWORD key) { text.Decode(key); }

    // The text, decoded first when stored bytes remain.
    const CStringW& Get(DWORD key)
    {
        if (HasStored())
            Decode(key);
        return m_text;
    }

private:
    DWORD m_decoded;
    CStringW m_text;
    CArray<BYTE, BYTE> m_stored;
};

// The 6-bit value of a stored character (0 for a character outside the mapping).
BYTE EncodedCharValue(BYTE stored);
