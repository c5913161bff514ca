// A main scene for the model tests: every answer is a public field the test
// sets (flat ground at groundHeight with an upward normal unless a ground
// function is given, no seat, no walk mesh, no effect systems, no camera),
// and every call is logged, in order, as one line of Calls():
// "GetGroundInfo(10.00,20.00)", "DrawGroundShadow(1.00,2.00,3.00,0.50)",
// "FindReservedSeat(7,1)", "PointLighting(1.00,2.00,3.00)",
// "ModelLighting", "GetEffectSystem(0)". Queries of flags are not logged.
// It installs itself as the model scene for its lifetime and puts back the
// one before it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/objects/Camera.h"
#include "models/common/ModelScene.h"

class CRecordingModelScene : public IModelScene
{
public:
    CRecordingModelScene();
    ~CRecordingModelScene() override;

    BOOL HasGround() override;
    float GetGroundHeight(float x, float z) override;
    void GetGroundInfo(float x, float z, SGroundInfo* out) override;
    void DrawGroundShadow(C3DDevice* device, const D3DXVECTOR4* position, float alpha) override;
    const SReservedSeat* FindReservedSeat(int characterId, int mode) override;
    IWalkMesh* GetWalkMesh() override;
    BOOL IsWalkMeshLoaded() override;
    BOOL IsMovementLocked() override;
    BOOL IsExclusive() override;
    CPhenomenonFlow* GetPhenomenonFlow() override;
    BOOL IsOverlayTakingInput() override;
    IModelEffectSystem* GetEffectSystem(int index) override;
    void ApplyPointLighting(C3DDevice* device, const D3DXVECTOR4* position) override;
    void ApplyModelLighting(C3DDevice* device, CModelObject* model) override;
    const CCamera* GetCamera() override;
    BOOL IsSeaScene() override;
    float GetSeaHeight(const D3DXVECTOR4* position) override;
    CMvMonster* FindMonster(int characterId) override;

    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // TRUE when a line equal to the text was logged.
    bool HasCall(const std::string& line) const;
    // How many logged lines start with the prefix.
    int CountCalls(const std::string& prefix) const;

    // The answers.
    BOOL hasGround;
    float groundHeight;
    D3DXVECTOR4 groundNormal;
    DWORD groundKind;
    float groundShade;
    DWORD groundExtra;
    // When set, the ground record of a point (keys are filled in after it).
    std::function<void(float x, float z, SGroundInfo* out)> groundFunction;
    std::map<int, SReservedSeat> seats;  // by character id
    IWalkMesh* walkMesh;
    BOOL walkMeshLoaded;
    BOOL movementLocked;
    BOOL exclusive;
    CPhenomenonFlow* phenomenonFlow;
    BOOL overlayTakesInput;
    IModelEffectSystem* effectSystems[kEffectSystemCount];
    // Answered by GetCamera while hasCamera is set.
    CCamera camera;
    BOOL hasCamera;
    BOOL seaScene;
    float seaHeight;
    std::map<int, CMvMonster*> monsters;

private:
    void Log(const char* format, ...);

    std::vector<std::string> m_calls;
    IModelScene* m_previous;

    CRecordingModelScene(const CRecordingModelScene&);
    CRecordingModelScene& operator=(const CRecordingModelScene&);
};
