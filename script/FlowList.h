// The flow notices: event texts shown one after the other over the scene.
// The first one can be closed after its minimum display time.
#pragma once

class CFlowList
{
public:
    CFlowList() : m_nCount(0), m_bClosable(FALSE) {}
    // Takes the first notice out when it has been shown its minimum time;
    // non-zero when it closed one.
    BOOL CloseFirstFlow();
    void DrawCurrentFlow();

    int m_nCount;
    BOOL m_bClosable;
};

CFlowList& GetFlowList();
