#include "data/records/SceneParamTable.h"

namespace
{
// fog colour, fog start, fog end, light 1, light 2, cloud density, cloud fog
// start and end, sky factor, sky values.
const SSceneParamRecord kSceneParams[kSceneParamRecordCount] = {
    {{0.74f, 0.68f, 0.81f, 1}, 10000, 300000, {0.6f, 0.27f, 0.47f, 1}, {0.13f, 0.07f, 0.23f, 1}, 0.5f, 0, 550000, 2, {0, 1, 1}},
    {{0.76f, 0.86f, 0.5f, 1}, 10000, 330000, {0.57f, 0.35f, 0.86f, 1}, {0.3f, 0.17f, 0.3f, 1}, 0.5f, 0, 550000, 2, {0, 1, 1}},
    {{0.74f, 0.68f, 0.81f, 1}, 500000, 1000000, {0.61f, 0.28f, 0.47f, 1}, {0.13f, 0.07f, 0.23f, 1}, 0.5f, 0, 1200000, 2, {0, 1, 1}},
    {{0.81f, 0.35f, 0.35f, 1}, 10000, 310000, {1, 0.14f, 0.25f, 1}, {0.66f, 0.27f, 0.16f, 1}, 0.5f, 0, 1250000, 2, {0, 1, 1}},
    {{0.81f, 0.35f, 0.35f, 1}, 500000, 1000000, {1, 0.14f, 0.25f, 1}, {0.66f, 0.26f, 0.16f, 1}, 0.5f, 0, 1250000, 2, {0, 1, 1}},
    {{0.36f, 0.16f, 0.2f, 1}, 10000, 400000, {0.26f, 0.12f, 0.13f, 1}, {0.38f, 0.14f, 0.22f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
    {{0.67f, 0.63f, 0.48f, 1}, 10000, 250000, {0.06f, 0.59f, 0.53f, 1}, {0.89f, 0.83f, 0.38f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
    {{0.15f, 0.15f, 0.15f, 1}, 0, 500000, {0.7f, 0.1f, 0.1f, 1}, {0.9f, 0.2f, 0.2f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
    {{0.3f, 0.6f, 0.6f, 1}, 0, 500000, {0, 1, 0.8f, 1}, {0, 1, 0.8f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
    {{0.3f, 0.1f, 0.7f, 1}, 0, 500000, {0, 1, 0.8f, 1}, {0, 1, 0.8f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
    {{0, 0.15f, 0.7f, 1}, 0, 500000, {0.5f, 0.5f, 0.5f, 1}, {0.3f, 0.4f, 0.5f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
    {{0.3f, 0.3f, 0.3f, 1}, 0, 250000, {0.7f, 0.1f, 0.1f, 1}, {0.9f, 0.2f, 0.2f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
    {{0.3f, 0.3f, 0.3f, 1}, 0, 250000, {0.7f, 0.1f, 0.1f, 1}, {0.9f, 0.2f, 0.2f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
    {{0.3f, 0.3f, 0.3f, 1}, 0, 250000, {0.7f, 0.1f, 0.1f, 1}, {0.9f, 0.2f, 0.2f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
    {{0.3f, 0.3f, 0.3f, 1}, 0, 250000, {0.7f, 0.1f, 0.1f, 1}, {0.9f, 0.2f, 0.2f, 1}, 0.2f, 0, 1200000, 2, {0, 1, 1}},
};
static_assert(sizeof(SSceneParamRecord) == 84, "scene parameter record is 21 floats");
}

const SSceneParamRecord* GetSceneParamTableRecord(unsigned index)
{
    return &kSceneParams[index];
}

unsigned ApplyCloudDensity(unsigned available, float factor)
{
    const unsigned count = static_cast<unsigned>(available * factor);
    return count < available ? count : available;
}

const SSceneParamRecord* SelectSceneParamRecord(int overrideIndex, int defaultIndex)
{
    const unsigned index = static_cast<unsigned>(overrideIndex >= 0 ? overrideIndex : defaultIndex);
    return index < kSceneParamRecordCount ? GetSceneParamTableRecord(index) : NULL;
}
