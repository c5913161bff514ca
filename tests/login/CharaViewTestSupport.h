// The character view tests' fixture: the login fixture with the kit's part
// tables and files behind a resource manager that delivers at once, the
// selection host recording, and a frameless holder window recording its
// children's commands.
#pragma once

#include "LoginTestSupport.h"

#include <memory>
#include <vector>

#include "login/select/CharaSelectHost.h"
#include "models/common/ModelResources.h"
#include "tests/models/KitTables.h"
#include "tests/models/RecordingModelResources.h"
#include "tests/ui/DrawTestSupport.h"
#include "ui/MvBaseWindow.h"
#include "ui/WindowManager.h"

// The application's answers, with the model load flag recorded.
class CRecordingSelectHost : public CCharaSelectHost
{
public:
    void SetModelLoadFlag(int flag) override { loadFlags.push_back(flag); }
    void SetCursorShape(DWORD shape) override { cursorShapes.push_back(shape); }
    std::vector<int> loadFlags;
    std::vector<DWORD> cursorShapes;
};

// A frameless top-level window standing for the dialog the preview lives
// in, recording the commands its children send.
class CHolderWindow : public CMvBaseWindow
{
public:
    void CreateFrameBrush() override {}
    void OnCommand(UINT id, UINT code, UINT param) override { commands.push_back({id, code, param}); }
    struct SCommand
    {
        UINT id, code, param;
        bool operator==(const SCommand& o) const { return id == o.id && code == o.code && param == o.param; }
    };
    std::vector<SCommand> commands;
};

// Pixels off a background colour inside and outside a rectangle of the screen.
void CountOffBackground(C3DDevice* device, const std::vector<DWORD>& pixels, DWORD background, const RECT& r,
                        UINT* inside, UINT* outside);

class CharaViewTest : public LoginTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CKitTables> m_kit;
    std::unique_ptr<CKitFiles> m_files;
    std::unique_ptr<CRecordingModelResources> m_resources;
    std::unique_ptr<CImmediateLoading> m_immediate;
    CRecordingSelectHost m_host;
    ICharaSelectHost* m_previousHost = NULL;
    CHolderWindow m_holder;
};
