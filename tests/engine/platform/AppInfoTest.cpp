/*
 * Checks which source the package identifier is taken from, and that the development flag agrees
 * with the PELAGIC_DEBUG_BUILD macro these tests are built with.
 */
#include "engine/platform/AppInfo.h"

#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/platform/DevBuild.h"

namespace engine {
namespace {

using testing::ScopedEnv;

TEST(AppInfoTest, PackageIdentifierComesFromSettingThenEnvironmentThenDefault) {
    {
        ScopedEnv env("PELAGIC_PACKAGE_ID", std::nullopt);
        EXPECT_EQ(AppInfo::PackageIdentifier(), "com.pelagic.game");
    }
    ScopedEnv env("PELAGIC_PACKAGE_ID", "com.example.env");
    EXPECT_EQ(AppInfo::PackageIdentifier(), "com.example.env");
    AppInfo::SetPackageIdentifier("com.example.set");
    EXPECT_EQ(AppInfo::PackageIdentifier(), "com.example.set");
    // An empty identifier clears the setting instead of becoming the answer, so the environment
    // value from above shows through again.
    AppInfo::SetPackageIdentifier("");
    EXPECT_EQ(AppInfo::PackageIdentifier(), "com.example.env");
}

TEST(DevBuildTest, DefaultFollowsTheBuildType) {
#ifdef PELAGIC_DEBUG_BUILD
    EXPECT_TRUE(DevBuild::IsDevelopment());
#else
    EXPECT_FALSE(DevBuild::IsDevelopment());
#endif
}

}  // namespace
}  // namespace engine
