// Set 0 of a graphic manager for the drawing benchmarks: one 64 x 64 texture
// of noise, every image an 8 x 8 block of it, so that every image id below
// the count resolves.
#pragma once

#include <vector>

#include "ui/GraphicManager.h"

inline BOOL InstallBenchImages(CGraphicManager& manager, int images)
{
    CTextureElement* element = new CTextureElement;
    if (!element->Create(64, 64, D3DFMT_A8R8G8B8))
    {
        delete element;
        return FALSE;
    }
    std::vector<DWORD> pixels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i)
        pixels[i] = 0xFF000000 | (i * 2654435761u >> 8);
    const POINT origin = {0, 0};
    const RECT size = {0, 0, 64, 64};
    element->Blt(&origin, &size, pixels.data(), 64 * 4, D3DFMT_A8R8G8B8);
    std::vector<SImageRecord> records(images);
    for (int i = 0; i < images; ++i)
    {
        const float u = static_cast<float>(i % 8) / 8.0f, v = static_cast<float>(i / 8 % 8) / 8.0f;
        records[i] = {0, {u, v, u + 0.125f, v + 0.125f}, 8, 8};
    }
    CTextureElementArray* set = new CTextureElementArray;
    set->AllocTextures(1);
    set->SetTextureElement(0, element);
    set->SetRecords(records.data(), images);
    return manager.SetSet(0, set);
}
