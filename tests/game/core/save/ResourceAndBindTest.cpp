// The record store's two helpers: a text asset of the content folder handed over on the next
// frame, and a record handed to the scene component that takes it.
#include "engine/core/Application.h"
#include "game/core/save/PlayerDB.h"
#include "game/core/save/SaveLoadManager.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace kuvo::SaveLoadSystem {
namespace {

// The non-zero id tells the component's identity from a default one, and the optional tells "never
// bound" from "bound to a default record".
class PlayerView final : public engine::Component, public IBind<PlayerDB> {
public:
    SerializableGuid GetId() const override { return id; }
    void Bind(const PlayerDB& data) override { bound = data; }
    SerializableGuid id{1, 2, 3, 4};
    std::optional<PlayerDB> bound;
};

TEST(ResourceAndBind, AResourceArrivesOnTheNextFrameAndNeverFromOutsideTheContentFolder) {
    testing_support::TempDir content;
    std::ofstream(content.File("note.txt")) << "hello";
    engine::Application::SetContentPath(content.Path());
    testing_support::TestScene scene;
    scene.Add<SaveLoadManager>();
    std::vector<std::string> got;
    // The callback writes to got by reference after this call has returned, so the frames must be
    // stepped while got is still alive.
    SaveLoadManager::LoadResource("note.txt", [&](const std::string& text) { got.push_back(text); });
    EXPECT_TRUE(got.empty()) << "asynchronous";
    scene.StepFrames(2);
    EXPECT_EQ(got, std::vector<std::string>{"hello"});

    // An absent file, a climb out of the folder, an absolute path and an empty name must all end
    // in a logged error. Each name gets its own log, so an earlier name's message cannot satisfy a
    // later check.
    for (const char* name : {"missing.txt", "../note.txt", "/etc/hostname", ""}) {
        testing_support::ExpectLog log;
        SaveLoadManager::LoadResource(name, [&](const std::string& text) { got.push_back(text); });
        scene.StepFrames(2);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find resource")) << name;
    }
    // Still only "hello": a failed load does not run the callback, not even with an empty text.
    EXPECT_EQ(got.size(), 1u);
    // The content path is static, so it must not keep pointing at the temporary folder after this
    // test.
    engine::Application::SetContentPath("");
}

TEST(ResourceAndBind, BindHandsARecordToTheFirstComponentThatTakesIt) {
    testing_support::TestScene scene;
    SaveLoadManager::Bind<PlayerView, PlayerDB>(std::nullopt);   // none in the scene: nothing happens
    PlayerView& view = scene.Add<PlayerView>();
    // With no record given, Bind makes one and sets its Id to the view's 1, 2, 3, 4 before handing
    // it over.
    SaveLoadManager::Bind<PlayerView, PlayerDB>(std::nullopt);
    ASSERT_TRUE(view.bound.has_value());
    EXPECT_EQ(view.bound->Id, view.id) << "a fresh record carries the component's identity";

    PlayerDB given;
    given.characterItemType = CharacterItemType::Grindle3;
    SaveLoadManager::Bind<PlayerView, PlayerDB>(given);
    EXPECT_EQ(view.bound->characterItemType, CharacterItemType::Grindle3);
    // The Id stays at its default, so the component's identity goes only into a record that Bind
    // makes itself.
    EXPECT_EQ(view.bound->Id, SerializableGuid{}) << "a given record is handed over as it is";
}

}  // namespace
}  // namespace kuvo::SaveLoadSystem
