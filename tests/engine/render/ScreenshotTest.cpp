/*
 * Draws frames into a hidden window, saves them as PNG files and reads the result back from disk.
 * Saving works on the last rendered frame, so a Render call has to come before it. The requested
 * path is held in static state by Screenshot, and the test that sets it also clears it.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>

namespace engine::test {

class ScreenshotSaving : public RenderFixture {
protected:
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    std::string TempPath(const char* name) {
        return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".png")).string();
    }
};

TEST_F(ScreenshotSaving, WritesTheLastFrameAsPngTheRightWayUp) {
    Canvas().DrawRect({0.0f, 0.0f, 320.0f, 40.0f}, {1.0f, 0.0f, 0.0f, 1.0f});        // bottom strip
    Canvas().DrawText(std::vector<TextRun>{{"Level 12 \xF0\x9F\x8D\x89", 36.0f}}, TextSettings{TextAnchor::MiddleCenter},
                      {0.0f, 80.0f, 320.0f, 80.0f});
    Render();
    const std::string path = TempPath("screenshot");
    ASSERT_TRUE(Screenshot::SaveLastFrame(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // On a little-endian machine this format lays the bytes out as red, green, blue, alpha, so
    // index 0 below is red whatever format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, WIDTH);
    EXPECT_EQ(rgba->h, HEIGHT);
    // Rows are stepped by pitch, not by width x 4, because SDL may pad them.
    auto at = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
    // The canvas counts y up from the bottom while picture rows run down from the top, so the
    // strip at y 0 to 40 becomes rows 200 to 239.
    EXPECT_EQ(at(10, HEIGHT - 1)[0], 255) << "the bottom strip is at the bottom of the picture";
    EXPECT_EQ(at(10, 0)[0], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    if (std::getenv("KEEP_SCREENSHOT") == nullptr) std::remove(path.c_str());
}

TEST_F(ScreenshotSaving, FailsCleanlyBeforeAnyFrameOrIntoAMissingFolder) {
    // The fixture has made a renderer but no frame has been drawn, so there is nothing to save
    // even though the path is good.
    EXPECT_FALSE(Screenshot::SaveLastFrame(TempPath("early")));
    Render();
    EXPECT_FALSE(Screenshot::SaveLastFrame("/nonexistent-folder/shot.png"));
}

TEST_F(ScreenshotSaving, RequestedShotIsWrittenOnSave) {
    EXPECT_TRUE(Screenshot::SaveRequested()) << "nothing asked, nothing to do";
    const std::string path = TempPath("requested");
    Screenshot::Request(path);
    EXPECT_TRUE(Screenshot::IsRequested());
    Render();
    EXPECT_TRUE(Screenshot::SaveRequested());
    EXPECT_TRUE(std::filesystem::exists(path));
    Screenshot::ClearRequest();
    std::remove(path.c_str());
}

}  // namespace engine::test
