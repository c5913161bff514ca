#include "platform/pch.h"

#include "world/services/FeatureServices.h"

#include "world/services/StandInLog.h"

namespace {
// Width of one text unit in the stand-in measure.
const int kUnitWidthPx = 8;
}  // namespace

CCommandController& GetCommandController() {
    static CCommandController controller;
    return controller;
}

BOOL COperationManager::HasPart(int part) const { return part >= 0 && part < 32 && (m_parts & (1u << part)) != 0; }

void COperationManager::RemoveParts(DWORD mask) {
    m_parts &= ~mask;
    StandInLogAdd("RemoveParts(%08lx)", (unsigned long)mask);
}

void COperationManager::CreateParts(DWORD mask) {
    m_parts |= mask;
    StandInLogAdd("CreateParts(%08lx)", (unsigned long)mask);
}

int COperationManager::SendToParts(int part, int message, LPARAM argument) {
    StandInLogAdd("SendToParts(%d,%d,%ld)", part, message, (long)argument);
    return HasPart(part) ? 1 : 0;
}

COperationManager& GetOperationManager() {
    static COperationManager manager;
    return manager;
}

void ForgetTavernDrinkSelections() { StandInLogAdd("ForgetTavernDrinkSelections"); }

void CalcTextRect(LPCWSTR text, RECT& rect, int maxWidth, int lineGap, DWORD flags) {
    (void)maxWidth;
    (void)lineGap;
    (void)flags;
    int units = text ? (int)wcslen(text) : 0;
    rect.right = rect.left + units * kUnitWidthPx;
    rect.bottom = rect.top + 16;
}
