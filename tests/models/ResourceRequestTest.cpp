// The requesters of the character model against a recording resource
// manager: what they ask, when they withdraw, what reaches their targets.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "engine/model/ModelData.h"
#include "engine/objects/3DResource.h"
#include "models/character/CharaPartRequests.h"
#include "models/character/CharacterClothManager.h"
#include "models/character/CharacterPartModel.h"
#include "tests/models/RecordingModelResources.h"

namespace
{
const UINT kX = 0x10101;
const UINT kY = 0x10202;

// The manager calls as text ("R1:10101 C1"); only one kind of call when asked.
std::string CallText(const CRecordingModelResources& res, char only = 0)
{
    std::ostringstream out;
    for (const CRecordingModelResources::SCall& c : res.calls) {
        if (only != 0 && c.op != only)
            continue;
        out << (out.tellp() > 0 ? " " : "") << c.op << c.kind;
        if (c.op != 'C')
            out << ":" << std::hex << c.id << std::dec;
    }
    return out.str();
}

struct SModelSlotCase
{
    const char* name;
    std::function<void(CRecordingModelResources&, CMvModelDataRequest&, CMvModelDataRequest&)> run;
    const char* calls;
    UINT wanted;
    UINT slotId;  // id of what the slot holds at the end, 0 for none
};
}  // namespace

TEST(ResourceRequestTest, ModelDataRequesterCallSequences)
{
    const SModelSlotCase cases[] = {
        {"already loaded: delivered inside the request",
         [](CRecordingModelResources& r, CMvModelDataRequest& q, CMvModelDataRequest&) {
             r.MarkLoaded(kResModel, kX);
             q.Request(kX);
         },
         "R1:10101", kResIdNone, kX},
        {"joining a pending read: both requesters get it",
         [](CRecordingModelResources& r, CMvModelDataRequest& q, CMvModelDataRequest& other) {
             other.Request(kX);
             q.Request(kX);
             EXPECT_TRUE(q.IsPending());
             r.Complete(kResModel, kX);
             EXPECT_FALSE(other.IsPending());
         },
         "R1:10101 R1:10101", kResIdNone, kX},
        {"withdrawn: the pending read is cancelled before the next one",
         [](CRecordingModelResources& r, CMvModelDataRequest& q, CMvModelDataRequest&) {
             q.Request(kX);
             q.Request(kY);
             EXPECT_FALSE(r.Complete(kResModel, kX));  // nobody waits for it any more
             EXPECT_EQ(kY, q.GetWantedId());
             r.Complete(kResModel, kY);
         },
         "R1:10101 C1 R1:10202", kResIdNone, kY},
        {"late delivery: only OnFinish, the new wanted id is kept",
         [](CRecordingModelResources&, CMvModelDataRequest& q, CMvModelDataRequest&) {
             q.Request(kX);
             q.Request(kY);
             // The manager's read of X ends after the requester moved on.
             ASSERT_TRUE(q.IsCancelled(kX));
             q.OnFinish(kX);
         },
         "R1:10101 C1 R1:10202", kY, 0},
        {"id -1: fails at once with reason 5 and clears the slot",
         [](CRecordingModelResources& r, CMvModelDataRequest& q, CMvModelDataRequest&) {
             r.MarkLoaded(kResModel, kX);
             q.Request(kX);
             q.Request(kY);
             r.ClearCalls();
             q.Request(kResIdNone);
         },
         "C1", kResIdNone, 0},
        {"the same id twice: one manager call",
         [](CRecordingModelResources& r, CMvModelDataRequest& q, CMvModelDataRequest&) {
             q.Request(kX);
             q.Request(kX);
             r.Complete(kResModel, kX);
         },
         "R1:10101", kResIdNone, kX},
    };
    for (const SModelSlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingModelResources resources;
        resources.ProvideEverything(TRUE);
        CDXModelDataBase* slot = NULL;
        CDXModelDataBase* otherSlot = NULL;
        {
            CMvModelDataRequest request, other;
            request.SetTarget(&slot);
            other.SetTarget(&otherSlot);
            c.run(resources, request, other);
            EXPECT_EQ(c.calls, CallText(resources));
            EXPECT_EQ(c.wanted, request.GetWantedId());
            EXPECT_EQ(c.slotId, slot != NULL ? slot->m_id : 0u);
            request.Cancel();
            other.Cancel();
        }
        C3DResource::Release(slot);
        C3DResource::Release(otherSlot);
    }
}

TEST(ResourceRequestTest, ModelDataSlotKeepsOneReference)
{
    CRecordingModelResources resources;
    CDXModelDataBase* model = MakeBoxModel(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1), 0);
    resources.Provide(kResModel, kX, model);
    resources.MarkLoaded(kResModel, kX);
    CDXModelDataBase* slot = NULL;
    CMvModelDataRequest request;
    request.SetTarget(&slot);
    request.Request(kX);
    ASSERT_EQ(model, slot);
    EXPECT_EQ(2, model->m_refCount);  // the manager's and the slot's
    // The same resource again: the new reference is given back.
    request.OnLoaded((model->AddRef(), model));
    EXPECT_EQ(2, model->m_refCount);
    request.OnFailed(kX, IResourceRequest::kFailedRead);
    EXPECT_TRUE(slot == NULL);
    EXPECT_EQ(1, model->m_refCount);
}

TEST(ResourceRequestTest, PartRequestersSetModelAndTextureOfTheirPart)
{
    CRecordingModelResources resources;
    resources.ProvideEverything(TRUE);
    CMvCharacterPartModel part;
    CMvCharaPartModelRequest model;
    CMvCharaPartTextureRequest texture;
    model.SetTarget(&part);
    texture.SetTarget(&part);
    model.Request(kX);
    texture.Request(0x650101);
    EXPECT_EQ("R1:10101 R7:650101", CallText(resources));
    EXPECT_TRUE(model.IsPending() && texture.IsPending());
    resources.CompleteAll();
    ASSERT_TRUE(part.GetModelData() != NULL);
    EXPECT_EQ(kX, part.GetModelData()->m_id);
    ASSERT_TRUE(part.GetTexture() != NULL);
    EXPECT_EQ(0x650101u, part.GetTexture()->m_id);
    EXPECT_FALSE(model.IsPending() || texture.IsPending());
    // A failed read leaves the part without it.
    texture.Request(0x650999);
    resources.ProvideEverything(FALSE);
    resources.CompleteAll();
    EXPECT_TRUE(part.GetTexture() == NULL);
    EXPECT_TRUE(part.GetModelData() != NULL);
}

namespace
{
// A 12-byte variant entry: model, texture, cloth count, three cloth numbers.
std::vector<BYTE> Variant(WORD texture, WORD count, WORD a, WORD b, WORD c)
{
    const WORD words[6] = {0x123, texture, count, a, b, c};
    std::vector<BYTE> out;
    for (WORD w : words) {
        out.push_back((BYTE)(w & 0xFF));
        out.push_back((BYTE)(w >> 8));
    }
    return out;
}

struct SClothCase
{
    const char* name;
    std::vector<BYTE> variant;
    const char* calls;
};
}  // namespace

TEST(ResourceRequestTest, ClothRequesterAsksTextureThenClothFromLastToFirst)
{
    const SClothCase cases[] = {
        {"no cloth: nothing asked, idle", Variant(0x44, 0, 1, 2, 3), ""},
        {"a, b, c: the texture, then c, b, a", Variant(0x44, 3, 0x11, 0x22, 0x33),
         "R7:650044 R3:960033 R3:960022 R3:960011"},
        {"a missing number (0xFFFF) is skipped", Variant(0x44, 3, 0x11, 0xFFFF, 0x33),
         "R7:650044 R3:960033 R3:960011"},
        {"a count of 9 is capped at the three numbers the entry holds", Variant(0x44, 9, 0x11, 0x22, 0x33),
         "R7:650044 R3:960033 R3:960022 R3:960011"},
    };
    for (const SClothCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingModelResources resources;
        resources.ProvideEverything(TRUE);  // cloth data stays missing: each number fails and the chain goes on
        CMvCharacterClothManager manager;
        CMvCharacterClothRequest request;
        request.SetTarget(&manager, 2);
        request.Start(c.variant.data());
        resources.CompleteAll();
        EXPECT_EQ(c.calls, CallText(resources, 'R'));
        EXPECT_FALSE(request.IsPending());
        EXPECT_TRUE(request.GetTexture() == NULL);  // given back at the end of the chain
    }
}

TEST(ResourceRequestTest, ClothChainKeepsNextWantedIdWhenThePreviousFinishes)
{
    CRecordingModelResources resources;
    resources.ProvideEverything(TRUE);
    CMvCharacterClothManager manager;
    CMvCharacterClothRequest request;
    request.SetTarget(&manager, 1);
    const std::vector<BYTE> variant = Variant(0x44, 2, 0x11, 0x22, 0);
    request.Start(variant.data());
    ASSERT_TRUE(resources.Complete(kResCharaTexture, 0x650044));
    // The texture arrived; the chain asked for the last cloth number inside
    // OnLoaded, before the texture's OnFinish.
    EXPECT_EQ(0x960022u, request.GetWantedId());
    ASSERT_TRUE(resources.Complete(kResClothSim, 0x960022));
    EXPECT_EQ(0x960011u, request.GetWantedId());
    resources.CompleteAll();
    EXPECT_FALSE(request.IsPending());
    EXPECT_EQ(0u, CMvCharacterClothRequest::GetClothCount(NULL));
}
