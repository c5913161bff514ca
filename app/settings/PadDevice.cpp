#include "app/settings/PadDevice.h"

namespace {

int ScaleAxis(int raw) { return (raw - 32768) * 1000 / 32768; }

}  // namespace

SPadDeviceList* GetPadDeviceList()
{
    static SPadDeviceList list = {};
    return &list;
}

int GetPadDeviceCount(const SPadDeviceList* list) { return list != NULL ? list->count : 0; }

SPadDevice* GetPadDevice(SPadDeviceList* list, int index)
{
    if (list == NULL || index < 0 || index >= list->count || index >= SPadDeviceList::kMaxDevices)
        return NULL;
    return &list->devices[index];
}

BOOL PollPadDevice(SPadDevice*) { return FALSE; }

void PadAxisPair(int rawX, int rawY, int* outX, int* outY)
{
    const int x = ScaleAxis(rawX);
    const int y = ScaleAxis(rawY);
    if (x >= -400 && x <= 400 && y >= -400 && y <= 400) {
        *outX = 0;
        *outY = 0;
        return;
    }
    *outX = x;
    *outY = -y;
}

void PadAxisSeparate(int rawZ, int rawR, int* outX, int* outY)
{
    int x = ScaleAxis(rawZ);
    int y = ScaleAxis(rawR);
    if (x >= -400 && x <= 399)
        x = 0;
    if (y >= -400 && y <= 399)
        y = 0;
    *outX = x;
    *outY = -y;
}
