// A hidden window shared by a suite of picture tests: each test loads its own scene, steps it
// and reads the picture back, probing pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "app/Client.h"
#include "app/Screenshot.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSettings.h"
#include "tests/app/GlDriverPin.h"
#include "tests/testkit/GameTest.h"

namespace pelagic_app::testing {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 180;

// One hidden window for the whole suite; each test loads its own scene.
class ClientRenderTest : public engine::testing::GameTest {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        WindowOptions wo;
        wo.width = kWidth;
        wo.height = kHeight;
        wo.hidden = true;
        wo.vsync = false;
        auto opened = Client::Open(wo);
        if (opened) {
            client_ = opened.value().release();
            testing::PinGlDriver();
        } else {
            skip_reason_ = opened.error();
        }
    }
    static void TearDownTestSuite() {
        delete client_;
        client_ = nullptr;
    }
    void SetUp() override {
        GameTest::SetUp();
        if (client_ == nullptr)
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << skip_reason_;
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::Screen::Reset();
        engine::RenderSettings::Reset();
    }

    // Set PELAGIC_TEST_PICTURES to a folder to keep each test's picture there as a PNG.
    Picture Render(int frames = 2) {
        for (int i = 0; i < frames; ++i)
            client_->Step(1.0f / 60);
        Picture p = client_->RenderOffscreen(kWidth, kHeight);
        if (const char* folder = std::getenv("PELAGIC_TEST_PICTURES")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            (void)Screenshot::WritePng(std::string(folder) + "/" + info->name() + ".png", p);
        }
        return p;
    }

    static inline Client* client_ = nullptr;
    static inline std::string skip_reason_;
};

// Pixel at `x` from the left and `y` from the top, channel-wise within `tolerance` of `rgb`.
inline ::testing::AssertionResult PixelNear(const Picture& p, int x, int y, std::array<int, 3> rgb,
                                            int tolerance = 6) {
    const uint8_t* px = p.At(x, y);
    for (int k = 0; k < 3; ++k) {
        if (std::abs(static_cast<int>(px[k]) - rgb[k]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << int(px[0]) << ", " << int(px[1])
                   << ", " << int(px[2]) << "), expected about (" << rgb[0] << ", " << rgb[1]
                   << ", " << rgb[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

inline int Count(const Picture& p, int x0, int y0, int x1, int y1, std::array<int, 3> rgb,
                 int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* px = p.At(x, y);
            bool near = true;
            for (int k = 0; k < 3; ++k)
                near = near && std::abs(static_cast<int>(px[k]) - rgb[k]) <= tolerance;
            n += near ? 1 : 0;
        }
    }
    return n;
}

}  // namespace pelagic_app::testing
