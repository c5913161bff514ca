// A picture's first use from a still set that is not preloaded (set 4: its
// 32 x 16 picture read from the open data part and copied into a cell of the
// stage texture), next to a plain read of the same bytes from the same open
// file in the same run.
#include <cstdio>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "data/DataFileNames.h"
#include "engine/device/DX3DDevice.h"
#include "ui/StillCache.h"

namespace {

const int kSet = 4;
const int kRounds = 400;
const UINT kPictureBytes = 32 * 16 * 4;

}  // namespace

int main()
{
    HWND window = ::CreateWindowExA(0, "STATIC", "stills", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, NULL, NULL,
                                    ::GetModuleHandle(NULL), NULL);
    C3DDevice device;
    CDX3DDeviceRequirement requirement;
    DWORD error = 0;
    if (window == NULL || !device.Create(window, window, &requirement, &error)) {
        printf("stills bench: no device (%lx)\n", static_cast<unsigned long>(error));
        return 1;
    }
    SetCurrent3DDevice(&device);

    double firstUseMs = 0;
    UINT reads = 0;
    for (int round = 0; round < kRounds; ++round) {
        CStillCache set;
        if (!set.Init(GetStillSetDescriptor(kSet), TRUE)) {
            printf("stills bench: set %d did not open\n", kSet);
            return 1;
        }
        const double start = NowMs();
        set.AcquireImage(0, 0);
        firstUseMs += NowMs() - start;
        reads += set.GetPictureReads();
        set.Release();
    }

    CString path;
    FormatDataFileName(GetStillSetDescriptor(kSet)->dataFile, path, 1);
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        printf("stills bench: no data part\n");
        return 1;
    }
    std::vector<BYTE> bytes(kPictureBytes);
    double plainMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        const double start = NowMs();
        ::SetFilePointer(file, 0, NULL, FILE_BEGIN);
        DWORD done = 0;
        ::ReadFile(file, &bytes[0], kPictureBytes, &done, NULL);
        plainMs += NowMs() - start;
    }
    ::CloseHandle(file);

    const double firstUse = firstUseMs * 1000.0 / kRounds, plain = plainMs * 1000.0 / kRounds;
    printf("stills first use of a picture (set %d, not preloaded, %u bytes): %.2f us (%u reads)\n", kSet,
           kPictureBytes, firstUse, reads);
    printf("stills anchor plain read of the same bytes from the open part: %.2f us\n", plain);
    printf("stills first use / plain read ratio: %.2f\n", plain > 0 ? firstUse / plain : 0.0);
    SetCurrent3DDevice(NULL);
    device.Shutdown();
    ::DestroyWindow(window);
    return reads == static_cast<UINT>(kRounds) ? 0 : 1;
}
