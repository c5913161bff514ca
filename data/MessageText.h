// Texts by message id with typed parameters. A call builds its parameters as
// locals and passes their addresses in slot order:
//
//     CParamDigit ships(3);
//     CParamString port(L"런던항");
//     LPCWSTR text = GetMessageText(1002, &ships, &port);
//
// The text belongs to a ring of 128 results shared by all tables: use it at once
// or copy it. Main thread only.
#pragma once

#include <windows.h>

#include <initializer_list>

#include "data/MessageTable.h"

class CParam : public CObject
{
    DECLARE_DYNAMIC(CParam)
public:
    enum EParamType
    {
        kDigit = 0,
        kString = 1,
    };
    virtual int GetParamType() const = 0;
};

class CParamDigit : public CParam
{
    DECLARE_DYNAMIC(CParamDigit)
public:
    explicit CParamDigit(int value = 0) : m_nValue(value) {}
    int GetParamType() const override { return kDigit; }

    int m_nValue;
};

// What a text parameter takes of a named thing of the world (a character):
// its name and its attribute byte.
class IParamNameSource
{
public:
    virtual LPCWSTR GetParamName() const = 0;
    virtual BYTE GetParamAttribute() const = 0;

protected:
    ~IParamNameSource() {}
};

// A text and an attribute byte that travels with it but does not change the
// built text.
class CParamString : public CParam
{
    DECLARE_DYNAMIC(CParamString)
public:
    CParamString() : m_byAttribute(0) {}
    explicit CParamString(LPCWSTR text, BYTE attribute = 0) : m_strText(text), m_byAttribute(attribute) {}
    explicit CParamString(const IParamNameSource& named)
        : m_strText(named.GetParamName()), m_byAttribute(named.GetParamAttribute())
    {
    }
    int GetParamType() const override { return kString; }

    CStringW m_strText;
    BYTE m_byAttribute;
};

// The fifteen tables that the game core loads.
enum EMessageTable
{
    kMainMessageTable = 0,
    kSecondMessageTable = 1,
    kThirdMessageTable = 2,
    kFirstIndexedMessageTable = 3,  // indexed tables 0 to 11 follow
    kMessageTableCount = 15,
};
const int kIndexedMessageTableCount = 12;

CFormatMessageMap& GetMessageTable(int which);
// Loads all fifteen tables from their data files (main 5, second 6, third 8,
// indexed 0-7 from 9-16, indexed 8-11 from 9 again). FALSE at the first table
// that fails.
BOOL LoadGameMessageTables();
void ClearGameMessageTables();

LPCWSTR GetMessageTextList(int which, UINT id, std::initializer_list<const CParam*> params);

// Parameter positions take CParam pointers; NULL and nullptr use up a position.
inline const CParam* AsMessageParam(const CParam* param)
{
    return param;
}
inline const CParam* AsMessageParam(std::nullptr_t)
{
    return NULL;
}
inline const CParam* AsMessageParam(decltype(NULL))
{
    return NULL;
}

template <typename... P>
LPCWSTR GetMessageText(UINT id, P... params)
{
    return GetMessageTextList(kMainMessageTable, id, {AsMessageParam(params)...});
}
template <typename... P>
LPCWSTR GetMessageText2(UINT id, P... params)
{
    return GetMessageTextList(kSecondMessageTable, id, {AsMessageParam(params)...});
}
template <typename... P>
LPCWSTR GetMessageText3(UINT id, P... params)
{
    return GetMessageTextList(kThirdMessageTable, id, {AsMessageParam(params)...});
}

// Indexed table 0 to 11 (8 to 11 are further loads of table 0's file); any other
// number gives an empty text.
LPCWSTR GetTableMessageText(int table, UINT id, const CParam* p1 = NULL, const CParam* p2 = NULL,
                            const CParam* p3 = NULL, const CParam* p4 = NULL, const CParam* p5 = NULL);
