// The effect render queue under load: 12,288 items (the effect device's
// capacity) submitted with random keys into 4,096 buckets and dispatched
// back to front, per frame, next to sorting the same 12,288 keys with
// std::sort in the same run.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/EffectSystem.h"
#include "engine/objects/EngineMath.h"

namespace
{
const UINT kItems = CEffectSystem::kDeviceCapacity;
const UINT kBuckets = 4096;
const UINT kFrames = 200;

UINT g_dispatched = 0;
void CountDraw(CEffectDevice*, SEffectRenderItem*)
{
    ++g_dispatched;
}
}  // namespace

int main()
{
    RandomSeed(14);
    std::vector<SEffectRenderItem> items(kItems);
    std::vector<float> keys(kItems);
    for (UINT i = 0; i < kItems; ++i)
    {
        items[i] = SEffectRenderItem();
        items[i].kind = 1;
        items[i].priority = (short)(GetRandomUInt() % 4);
        items[i].sortKey = (WORD)(GetRandomUInt() % 16);
        keys[i] = GetRandomFloat() * 0.999f;
    }

    // A device object without a Direct3D device is enough to queue and dispatch.
    C3DDevice device;
    CEffectSystem system;
    if (!system.Initialize(&device, kBuckets, 32, 32))
    {
        printf("effects bench: the effect system did not start\n");
        return 1;
    }
    system.GetEffectDevice().m_drawRoutines[1] = CountDraw;

    const double queueStart = NowMs();
    for (UINT frame = 0; frame < kFrames; ++frame)
    {
        system.PrepareRender();
        for (UINT i = 0; i < kItems; ++i)
            system.Submit(&items[i], keys[i]);
        system.RenderQueued();
    }
    const double queueMs = (NowMs() - queueStart) / kFrames;

    std::vector<float> sorted;
    double checksum = 0;
    const double sortStart = NowMs();
    for (UINT frame = 0; frame < kFrames; ++frame)
    {
        sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        checksum += sorted[frame % kItems];
    }
    const double sortMs = (NowMs() - sortStart) / kFrames;

    printf("effects bucket queue: %u items into %u buckets, %u frames: %.3f ms/frame submit and dispatch "
           "(%u dispatched per frame)\n",
           kItems, kBuckets, kFrames, queueMs, g_dispatched / kFrames);
    printf("effects anchor std::sort of the same %u keys: %.3f ms/frame (checksum %.1f)\n", kItems, sortMs,
           checksum);
    printf("effects queue / sort ratio: %.2f\n", sortMs > 0 ? queueMs / sortMs : 0.0);
    system.Shutdown();
    return g_dispatched == kItems * kFrames ? 0 : 1;
}
