// The player's agreement to the terms of use: the terms of one kind read from
// the terms file, and a mark in the profile per account and version of the
// terms, so that the terms come back only when they change.
#pragma once

#include <windows.h>

#include "ui/WideString.h"

class CTermsAgreement
{
public:
    enum { kTermsFileIndex = 17, kLineWidth = 712 };

    CTermsAgreement() : m_nAccountNumber(0) {}

    // Loads the terms of an entry and keeps the account on success.
    BOOL Load(const char* accountName, int accountNumber, UINT entry);
    BOOL LoadText(UINT entry);
    // The same over an entry's bytes as read from the file.
    BOOL LoadTextFrom(const BYTE* bytes, size_t length);
    void Clear();
    BOOL IsWithoutTerms() const { return m_strTermsId == "NONE"; }
    int IsAgreed() const;
    void SetAgreed() const;
    const CUStringList& GetLines() const { return m_lines; }
    const CString& GetAccountName() const { return m_strAccountName; }
    int GetAccountNumber() const { return m_nAccountNumber; }
    const CString& GetTermsId() const { return m_strTermsId; }

    // The profile section and entry name of the agreement mark.
    CString GetProfileSection() const;
    CString GetProfileEntry() const;

private:
    CString m_strAccountName;
    int m_nAccountNumber;
    CString m_strTermsId;
    CUStringList m_lines;
};

CTermsAgreement& GetTermsAgreement();
