// Drawing a loaded model for one model object.
#include "engine/device/DX3DDevice.h"
#include "engine/model/ModelData.h"
#include "engine/objects/ModelObject.h"

void CDXModelDataXKM2::RenderOpaque(C3DDevice*, CChildModelObject*) {}
void CDXModelDataXKM2::RenderTranslucent(C3DDevice*, CChildModelObject*) {}
void CDXModelDataXKM2::RenderShadow(C3DDevice*, CChildModelObject*) {}
void CDXModelDataXKM2::RenderShadowTranslucent(C3DDevice*, CChildModelObject*) {}
void CDXModelDataXKM2::ApplyPartState(const SModelDrawPartRecord*, CDXRenderState*) const {}
void CDXModelDataXKM2::ApplyMaterial(CDX3DDevice*, UINT, CChildModelObject*, UINT, BOOL) const {}
void CDXModelDataXKM2::DrawPrimitiveGroups(const SModelDrawPart&, CDXRenderState*) const {}
void CDXModelDataXKM2::SetMeshStreams(UINT, CDXRenderState*) const {}
