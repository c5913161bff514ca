// The battle log: the lines of the running battle, drawn once a frame.
#pragma once

class CDX3DDevice;

class CBattleLog
{
public:
    void Draw(CDX3DDevice* device);
};

CBattleLog& GetBattleLog();
