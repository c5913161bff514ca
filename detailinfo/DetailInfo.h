// Opening the hover detail panel: a kind, the rectangle it stands beside, the
// input record of the kind (copied, so it may live on the caller's stack) and
// the key of the window that opens it. Until the panels themselves are built
// the holder only keeps what it was asked to show.
#pragma once

#include <windows.h>

class CDetailOwnerKey;
class CDetailPanel;

class CDetailInfoBase
{
public:
    class CDetailData
    {
    public:
        virtual ~CDetailData() {}
        // The record's first value (an item, skill or text id).
        virtual DWORD GetFirstValue() const = 0;
    };
};

class CDetailInfoEquipName
{
public:
    enum { kKind = 10 };
    class CData : public CDetailInfoBase::CDetailData
    {
    public:
        explicit CData(DWORD id) : itemId(id) {}
        DWORD GetFirstValue() const override { return itemId; }
        DWORD itemId;
    };
};

class CDetailInfoString
{
public:
    enum { kKind = 35 };
    class CData : public CDetailInfoBase::CDetailData
    {
    public:
        explicit CData(UINT id) : messageId(id) {}
        DWORD GetFirstValue() const override { return messageId; }
        UINT messageId;
    };
};

class CDetailInfoSkillExp
{
public:
    enum { kKind = 43 };
    class CData : public CDetailInfoBase::CDetailData
    {
    public:
        explicit CData(DWORD id) : skillId(id), secondSkillId(0) {}
        DWORD GetFirstValue() const override { return skillId; }
        DWORD skillId;
        DWORD secondSkillId;
    };
};

// Replaces the shown panel with one of the kind beside anchor, for owner.
void CreateDetailInfo(CDetailPanel* holder, int kind, const RECT* anchor, const CDetailInfoBase::CDetailData* record,
                      const CDetailOwnerKey* owner);
