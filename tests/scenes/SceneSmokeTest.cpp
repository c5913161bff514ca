// The scene folder's test program starts.
#include <gtest/gtest.h>

#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"

TEST(SceneFolder, NoMainSceneOutsideTheWorld) { EXPECT_EQ(GetMainScene(), static_cast<CMainScene*>(NULL)); }
