/*
 * Plays the animations of a skeleton graphic and reads the resulting pose and state. MakeCharacter
 * only assigns the data; a test has to call Initialize before the graphic is valid and its default
 * animation runs. From there time moves with the stepped frames, and SetAnimation switches to
 * another entry by name.
 */
#include "engine/ui/SkeletonGraphic.h"
#include "tests/engine/ui/UIFixture.h"
#include "tests/support/ExpectLog.h"

namespace engine::test {

class SkeletonGraphics : public UIFixture {
protected:
    // Returns the graphic with its data set but not yet initialised, so that tests can look at the
    // state before Initialize as well.
    SkeletonGraphic& MakeCharacter() {
        auto data = std::make_shared<SkeletonData>();
        data->Picture = Sprite::FromEmoji("\xF0\x9F\x8D\x93");
        data->Animations = {{"idle", 1.0f, 0.1f, 0.0f, 0.0f}, {"happy", 0.5f, 0.0f, 0.2f, 0.0f}};
        data->DefaultAnimation = "idle";
        Canvas& canvas = MakeCanvas();
        auto& character = MakeBox(canvas.GetTransform(), "Character", {0, 0, 100, 100}).AddComponent<SkeletonGraphic>();
        character.skeletonDataAsset = data;
        return character;
    }
};

TEST_F(SkeletonGraphics, InitialisedGraphicPlaysItsNamedAnimations) {
    SkeletonGraphic& character = MakeCharacter();
    EXPECT_FALSE(character.IsValid());
    character.Initialize(true);
    EXPECT_EQ(character.GetCurrentAnimationName(), "idle");
    Step(30);   // half a cycle: the bob is at its top
    EXPECT_NEAR(character.EvaluatePose().OffsetY, 0.1f, 0.01f);

    EXPECT_TRUE(character.SetAnimation("happy", false));
    // Sixty frames are a full second, twice the 0.5 of "happy". Since it was started without
    // looping, the pose has to stay at its end, where the scale is back to 1.
    Step(60);
    EXPECT_TRUE(character.IsComplete()) << "a one-shot holds its last pose";
    EXPECT_NEAR(character.EvaluatePose().Scale.x, 1.0f, 1e-3f);
}

TEST_F(SkeletonGraphics, UnknownAnimationWarnsAndKeepsTheCurrentOne) {
    SkeletonGraphic& character = MakeCharacter();
    character.Initialize(true);
    {
        // The inner block limits the expected warning to this one call.
        testing_support::ExpectLog expect(LogLevel::Warning, "Can't find animation");
        EXPECT_FALSE(character.SetAnimation("dance", true));
    }
    EXPECT_EQ(character.GetCurrentAnimationName(), "idle");
    character.Clear();
    EXPECT_FALSE(character.IsValid());
    character.Initialize(false);   // no data: initialised but showing nothing
    EXPECT_FALSE(character.IsValid());
}

}  // namespace engine::test
