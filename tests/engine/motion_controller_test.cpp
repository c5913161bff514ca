// The motion player and the motion model object, on recording motions: the
// times they are sampled at, the fade weights, looping and ends, SetTime,
// and the references the slots hold.
#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "engine/motion/MotionController.h"
#include "engine/motion/MotionData.h"
#include "engine/objects/MotionModelObject.h"

namespace
{
// A motion of a given frame count that records where it is sampled.
class CRecordingMotion : public CMotionData
{
public:
    struct SSample
    {
        float seconds;
        float weight;  // -1: applied
    };

    explicit CRecordingMotion(WORD frames) { m_index.countB = frames; }

    void GetFormatTag(DWORD* out) const override { *out = 0; }
    void ApplyCamera(CCamera*, float) override {}
    void BlendCamera(CCamera*, float, float) override {}
    void ApplyPose(CChildModelObject*, float seconds) override { samples.push_back({seconds, -1.0f}); }
    void BlendPose(CChildModelObject*, float seconds, float weight) override { samples.push_back({seconds, weight}); }

    std::vector<SSample> samples;

protected:
    BOOL AcceptsImage(const BYTE*, UINT) const override { return FALSE; }
};

class CCountingController : public CMotionModelController
{
public:
    void OnMotionEnd() override { ++ends; }
    int ends = 0;
};

const float kFrame = 1.0f / 60.0f;

// The looping time step as a loop of subtractions takes it, for ordinary times.
float SubtractedTime(float time, float length)
{
    while (time >= length)
        time -= length;
    return time;
}
}  // namespace

TEST(MotionControllerTest, ACrossFadeWeightsThePreviousMotionDownAndEndsWhenTheTimeIsReached)
{
    CRecordingMotion walk(30), idle(30);
    CModelObject object;
    CMotionModelController controller;
    controller.SetMotion(&walk, TRUE, 0.0f, 0.0f);
    controller.Update(&object, kFrame);
    controller.SetMotion(&idle, TRUE, 0.0f, 0.3f);
    EXPECT_EQ(2, walk.m_refCount);  // the test's and the previous slot's
    walk.samples.clear();
    int update = 0;
    while (controller.GetPreviousMotion() && update < 30)
    {
        ++update;
        controller.Update(&object, kFrame);
    }
    EXPECT_EQ(18, update);
    ASSERT_EQ(17u, walk.samples.size());
    for (size_t k = 0; k < walk.samples.size(); ++k)
    {
        EXPECT_NEAR(1.0f - (k + 1) / 18.0f, walk.samples[k].weight, 1e-5f) << k;
        // The previous motion went on from where it was, a frame per update.
        EXPECT_NEAR((k + 1) * kFrame, walk.samples[k].seconds, 1e-5f) << k;
    }
    // The current motion was applied every update, at its time before the step.
    ASSERT_EQ(18u, idle.samples.size());
    EXPECT_EQ(0.0f, idle.samples[0].seconds);
    EXPECT_EQ(-1.0f, idle.samples[0].weight);
    EXPECT_NEAR(17 * kFrame, idle.samples[17].seconds, 1e-5f);
    EXPECT_EQ(1, walk.m_refCount);
    EXPECT_EQ(0.0f, controller.GetFadeDuration());

    // Without a fade the motion playing is dropped at once.
    controller.SetMotion(&walk, TRUE, 0.0f, 0.3f);
    EXPECT_EQ(&idle, controller.GetPreviousMotion());
    controller.SetMotion(&idle, FALSE, 0.0f, 0.0f);
    EXPECT_EQ(NULL, controller.GetPreviousMotion());
    EXPECT_EQ(1, walk.m_refCount);
    controller.SetMotion(NULL, FALSE, 0.0f, 0.0f);
    EXPECT_EQ(1, idle.m_refCount);

    // With flag bit 0 clear the new motion waits for the fade to end; with
    // bit 1 clear the old one holds its time.
    const struct
    {
        DWORD flags;
        float current, previous;
    } kFlags[] = {{0x1, 0.05f, 0.1f}, {0x2, 0.0f, 0.15f}, {0x3, 0.05f, 0.15f}};
    for (const auto& c : kFlags)
    {
        CMotionModelController fading;
        fading.SetFlags(c.flags);
        fading.SetMotion(&walk, TRUE, 0.1f, 0.0f);
        fading.SetMotion(&idle, TRUE, 0.0f, 1.0f);
        for (int i = 0; i < 3; ++i)
            fading.Update(&object, kFrame);
        EXPECT_NEAR(c.current, fading.GetTime(), 1e-5f) << c.flags;
        EXPECT_NEAR(c.previous, fading.GetPreviousTime(), 1e-5f) << c.flags;
    }
}

TEST(MotionControllerTest, TimesLoopAndEnd)
{
    struct Case
    {
        const char* name;
        WORD frames;
        BOOL loop;
        float start;
        float step;
        int updates;
        float expected;  // -1: anywhere in [0, length)
        int ends;
    } kCases[] = {
        {"looping wraps", 30, TRUE, 0.45f, 0.2f, 1, 0.15f, 0},
        {"looping, exactly the length", 30, TRUE, 0.3f, 0.2f, 1, 0.0f, 0},
        {"one-shot stops at its end", 30, FALSE, 0.45f, 0.2f, 1, 0.499999f, 1},
        {"one-shot reports every later update", 30, FALSE, 0.45f, 0.2f, 3, 0.499999f, 3},
        {"one-shot before its end", 30, FALSE, 0.2f, 0.2f, 1, 0.4f, 0},
        {"no frames, looping", 0, TRUE, 0.0f, 0.2f, 2, 0.0f, 0},
        {"a huge step wraps at once", 30, TRUE, 0.0f, 1e9f, 1, -1.0f, 0},
        {"a huge step, odd length", 31, TRUE, 0.1f, 1e9f, 1, -1.0f, 0},
    };
    for (const Case& c : kCases)
    {
        CRecordingMotion motion(c.frames);
        const float length = c.frames / 60.0f;
        // The player's update, its pose-less step and the bare slot agree.
        CModelObject object;
        CCountingController updated, advanced;
        SMotionSlot slot;
        updated.SetMotion(&motion, c.loop, c.start, 0.0f);
        advanced.SetMotion(&motion, c.loop, c.start, 0.0f);
        slot.Set(&motion, c.loop, c.start);
        int slotEnds = 0;
        for (int i = 0; i < c.updates; ++i)
        {
            updated.Update(&object, c.step);
            advanced.Advance(c.step);
            slotEnds += slot.Advance(c.step) ? 0 : 1;
        }
        for (float t : {updated.GetTime(), advanced.GetTime(), slot.time})
        {
            if (c.expected >= 0.0f)
                EXPECT_NEAR(c.expected, t, 1e-6f) << c.name;
            else
                EXPECT_TRUE(t >= 0.0f && t < length) << c.name << " " << t;
        }
        EXPECT_EQ(c.ends, updated.ends) << c.name;
        EXPECT_EQ(c.ends, advanced.ends) << c.name;
        EXPECT_EQ(c.ends, slotEnds) << c.name;
    }

    // Ordinary times wrap as a loop of subtractions would take them.
    for (WORD frames : {30, 31, 7})
    {
        CRecordingMotion motion(frames);
        const float length = frames / 60.0f;
        for (float t : {0.0f, 0.1f, 0.5f, 0.65f, 1.3f, 2.05f, 7.77f})
        {
            SMotionSlot slot;
            slot.Set(&motion, TRUE, 0.0f);
            slot.Advance(t);
            EXPECT_NEAR(SubtractedTime(t, length), slot.time, 1e-5f) << frames << " " << t;
        }
    }
}

TEST(MotionControllerTest, SetTimeMovesThePreviousMotionAndTheFadeAlong)
{
    CRecordingMotion walk(30), idle(60);
    CModelObject object;
    CMotionModelController controller;
    controller.SetMotion(&walk, TRUE, 0.1f, 0.0f);
    controller.SetMotion(&idle, TRUE, 0.0f, 0.3f);
    for (int i = 0; i < 12; ++i)
        controller.Update(&object, kFrame);
    ASSERT_NEAR(0.2f, controller.GetFadeElapsed(), 1e-5f);
    ASSERT_NEAR(0.3f, controller.GetPreviousTime(), 1e-5f);

    // Backwards during the fade: the elapsed fade is shorter by as much.
    controller.SetTime(0.05f, TRUE);
    EXPECT_NEAR(0.05f, controller.GetTime(), 1e-6f);
    EXPECT_NEAR(0.15f, controller.GetPreviousTime(), 1e-5f);
    EXPECT_NEAR(0.05f, controller.GetFadeElapsed(), 1e-5f);
    // Back before the fade began: it starts again, never below 0.
    controller.SetTime(-0.2f, TRUE);
    EXPECT_NEAR(0.8f, controller.GetTime(), 1e-5f);
    EXPECT_NEAR(0.4f, controller.GetPreviousTime(), 1e-5f);
    EXPECT_EQ(0.0f, controller.GetFadeElapsed());
    ASSERT_EQ(&walk, controller.GetPreviousMotion());
    // Forwards past the fade's duration ends it.
    controller.SetTime(0.8f + 0.35f, TRUE);
    EXPECT_EQ(NULL, controller.GetPreviousMotion());
    EXPECT_NEAR(0.15f, controller.GetTime(), 1e-5f);
    EXPECT_EQ(1, walk.m_refCount);

    // A huge time lands inside the motion at once; without looping it is clamped.
    const struct
    {
        float t;
        BOOL loop;
        float low, high;
    } kTimes[] = {{1e9f, TRUE, 0.0f, 1.0f},   {-1e9f, TRUE, 0.0f, 1.0f},     {2.5f, TRUE, 0.5f, 0.5f},
                  {-0.1f, FALSE, 0.0f, 0.0f}, {5.0f, FALSE, 0.999999f, 0.999999f}};
    for (const auto& c : kTimes)
    {
        controller.SetTime(c.t, c.loop);
        const float t = controller.GetTime();
        EXPECT_TRUE(t >= c.low - 1e-6f && t <= c.high + 1e-6f && t < 1.0f) << c.t << " -> " << t;
    }
}

TEST(MotionModelObjectTest, CastsToItselfAndLetsItsMotionGo)
{
    CRecordingMotion motion(30);
    {
        CMotionModelObject object;
        EXPECT_EQ(static_cast<IModelController*>(&object), object.GetController());
        EXPECT_EQ(static_cast<void*>(&object), object.CastTo(CMotionModelObject::s_typeId));
        EXPECT_EQ(static_cast<void*>(&object), object.CastTo(CModelObject::s_typeId));
        EXPECT_TRUE(object.IsTypeOf(C3DObject::s_typeId));
        EXPECT_FALSE(object.IsExactType(CModelObject::s_typeId));
        EXPECT_EQ(NULL, object.CastTo(CMotionData::s_typeId));

        object.SetMotion(&motion, TRUE, 0.0f, 0.0f);
        EXPECT_EQ(2, motion.m_refCount);
        // The object's own update runs its controller.
        object.CModelObject::Update(0.25f);
        EXPECT_EQ(1u, motion.samples.size());
        EXPECT_NEAR(0.25f, object.GetTime(), 1e-6f);
    }
    EXPECT_EQ(1, motion.m_refCount);
}
