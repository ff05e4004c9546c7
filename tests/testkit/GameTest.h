// Fixture for engine and game tests: a fresh world, fresh clocks and a seeded random stream per
// test, a private data folder, scenes from JSON text, and frames stepped on a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a scene from JSON text; the test fails when it does not load.
    void LoadScene(const std::string& json_text, const std::string& file = "test.json");
    Result<void> TryLoadScene(const std::string& json_text, const std::string& file = "test.json");

    // Frames of `dt` unscaled seconds each (the real clock moves by the same amount).
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Enough frames of `dt` to cover `seconds`.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    // An object by hierarchy path, inactive ones included; null when there is none.
    GameObject* Find(const std::string& path) const;
    // A component on the object at `path`; fails the test when either is missing.
    template <class T>
    T* Get(const std::string& path) const {
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << "no object at " << path;
        if (go == nullptr)
            return nullptr;
        T* c = go->GetComponent<T>();
        EXPECT_NE(c, nullptr) << "no such component on " << path;
        return c;
    }

    bool LogContains(const std::string& text) const;
    const std::filesystem::path& dataDir() const { return data_dir_; }

private:
    std::filesystem::path data_dir_;
};

}  // namespace engine::testing
