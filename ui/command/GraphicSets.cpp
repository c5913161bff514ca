#include "ui/command/GraphicSets.h"

#include "data/DataFileNames.h"

template <UINT DataFile, UINT TextureCount>
BOOL CGraphicSetOf<DataFile, TextureCount>::LoadDataFile(UINT dataFile, UINT count)
{
    CString path;
    if (!GetDataFileName(dataFile, path))
        return FALSE;
    return CMvGraphic::Load(static_cast<LPCSTR>(path), 0, count);
}

template class CGraphicSetOf<kGraphicCommonFile, 32>;
template class CGraphicSetOf<kGraphicStartupFile, 2>;
template class CGraphicSetOf<kGraphicMainFile, 24>;
template class CGraphicSetOf<kGraphicLogoFile, 1>;

CMvGraphic* CreateGraphicSet(int slot)
{
    switch (slot)
    {
    case 0:
        return new CGraphicCommon;
    case 1:
        return new CGraphicStartup;
    case 2:
        return new CGraphicMain;
    case 3:
        return new CGraphicLogo;
    default:
        return NULL;
    }
}
