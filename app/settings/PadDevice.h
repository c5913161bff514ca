// The game-pad device list. Nothing in the client adds devices, so the list
// stays empty and polling answers "no data"; the axis conversions are what a
// pad reader would apply to raw readings.
#pragma once

struct SPadDevice
{
    DWORD words[3];
};

struct SPadDeviceList
{
    static const int kMaxDevices = 16;

    SPadDevice devices[kMaxDevices];
    int count;
    DWORD reserved;
};

SPadDeviceList* GetPadDeviceList();
int GetPadDeviceCount(const SPadDeviceList* list);
// NULL for an index outside the list.
SPadDevice* GetPadDevice(SPadDeviceList* list, int index);
// Always FALSE: no pad delivers data.
BOOL PollPadDevice(SPadDevice* device);

// Raw 0..65535 readings to -1000..1000; a pair inside the dead zone of
// +-400 on both axes gives 0, 0; y is negated.
void PadAxisPair(int rawX, int rawY, int* outX, int* outY);
// The same scaling per axis, each with its own dead zone (-400..399); y negated.
void PadAxisSeparate(int rawZ, int rawR, int* outX, int* outY);
