// The fatal slot of the warning store as the handler tests check it.
#pragma once

#include "data/MessageText.h"
#include "scenes/base/WarningMessageStore.h"

struct SFatalWarningView
{
    BOOL pending;
    CWarningMessageElement element;
};

inline SFatalWarningView FatalWarning()
{
    SFatalWarningView view;
    view.pending = GetWarningMessageStore().PeekFatalWarning(view.element);
    return view;
}

inline CStringW FatalCaption(int textId)
{
    return CStringW(GetMessageText((UINT)textId));
}
