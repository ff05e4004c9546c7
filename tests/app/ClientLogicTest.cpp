// The client's parts that need no window: shapes, text layout, bindings, focus pause and the
// default camera.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/FocusPause.h"
#include "app/FollowCamera.h"
#include "app/Font.h"
#include "app/InputBindings.h"
#include "app/ProceduralMesh.h"
#include "app/TerrainMesh.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/scene/Asset.h"
#include "engine/time/Time.h"
#include "tests/testkit/GameTest.h"

namespace pelagic_app {
namespace {

using engine::MeshShape;
using engine::Vector3;

// Runs over the enum's own member list, so a shape added to MeshShape is tested without an edit
// here. SCOPED_TRACE puts the shape's name into any failure message.
TEST(ProceduralMesh, EveryShapeFitsTheUnitBoxWithValidTriangles) {
    for (const auto& [name, value] : engine::EnumInfoOf<MeshShape>().members) {
        SCOPED_TRACE(name);
        const MeshData mesh = ProceduralMesh::Build(static_cast<MeshShape>(value));
        // These two stop the test on an empty mesh; the max_element result below could not be
        // dereferenced without at least one index.
        ASSERT_FALSE(mesh.vertices.empty());
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(mesh.indices.size() % 3, 0u);
        EXPECT_LT(*std::max_element(mesh.indices.begin(), mesh.indices.end()),
                  mesh.vertices.size());
        // The bounds start far outside any real mesh, so the first vertex replaces both ends on
        // each axis.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : mesh.vertices) {
            const float p[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
            EXPECT_GE(v.tint, 0.0f);
            EXPECT_LE(v.tint, 1.0f);
        }
        for (int k = 0; k < 3; ++k) {
            // Half the unit box is 0.5; the extra 0.06 lets a shape stick out slightly on either
            // side.
            EXPECT_GE(lo[k], -0.56f) << "axis " << k;
            EXPECT_LE(hi[k], 0.56f) << "axis " << k;
        }
        // Big enough to see: at least a fifth of the box along its longest side.
        EXPECT_GT(std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}), 0.2f);
    }
}

TEST(ProceduralMesh, SwimmersPointTheirNoseAlongForward) {
    // The head end (+z) of a whale is blunt and wide, the tail end thin: more body volume sits
    // ahead of the middle than behind it.
    for (MeshShape shape : {MeshShape::Whale, MeshShape::Shark}) {
        const MeshData mesh = ProceduralMesh::Build(shape);
        // Vertices within 0.1 of the centre line in x are left out of the count, and one exactly
        // at z = 0 is counted as behind.
        int ahead = 0, behind = 0;
        for (const MeshVertex& v : mesh.vertices) {
            if (std::abs(v.x) > 0.1f)
                (v.z > 0 ? ahead : behind) += 1;
        }
        EXPECT_GT(ahead, 0);
        EXPECT_NE(ahead, behind);
    }
}

class TerrainMeshTest : public engine::testing::GameTest {};

// Ties three things together: the order of the vertices, their positions in the object's own
// space, and a colour chosen from the world height over the sea level passed to Build.
TEST_F(TerrainMeshTest, SamplesRunAlongXThenZAndArePaintedByHeightAboveTheSea) {
    // Three samples along x, two rows along z, on an object 12 units under a sea at height 0;
    // the first row climbs from the sea floor through grass to bare rock.
    LoadScene(R"({"objects": [{"name": "Floor", "transform": {"position": [5, -12, 7]},
        "components": [{"type": "HeightfieldCollider", "heights": [[0, 16, 42], [0, 0, 0]],
                        "size": [40, 20]}]}]})");
    // Each inner list is a row along x. Three samples across 40 units stand 20 apart and two rows
    // across 20 units also stand 20 apart, so the vertex index is row * 3 + column and index 5 is
    // row 1, column 2, at (40, 0, 20).
    const auto& field = *Get<engine::HeightfieldCollider>("Floor");
    const MeshData mesh = TerrainMesh::Build(field, 0.0f);
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.indices.size(), 2u * 2u * 3u) << "two cells of two triangles";
    // Positions leave out the object's place at (5, -12, 7), but colours use it: heights 0, 16 and
    // 42 less 12 are -12, 4 and 30 over the sea. With the sea at -16 in the last check, vertex 0
    // is 4 over it and takes the same green as vertex 1 here.
    struct Probe {
        size_t index;
        float x, y, z;
        float r, g, b;  // sea floor 12 under, grass 4 over, rock 30 over
    } probes[] = {{0, 0, 0, 0, 0.62f, 0.58f, 0.45f},
                  {1, 20, 16, 0, 0.38f, 0.62f, 0.3f},
                  {2, 40, 42, 0, 0.55f, 0.54f, 0.52f},
                  {5, 40, 0, 20, 0.62f, 0.58f, 0.45f}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.index);
        const MeshVertex& v = mesh.vertices[p.index];
        EXPECT_NEAR(v.x, p.x, 1e-4f);
        EXPECT_NEAR(v.y, p.y, 1e-4f);
        EXPECT_NEAR(v.z, p.z, 1e-4f);
        EXPECT_NEAR(v.r, p.r, 1e-3f);
        EXPECT_NEAR(v.g, p.g, 1e-3f);
        EXPECT_NEAR(v.b, p.b, 1e-3f);
    }
    // The sea 12 units lower lifts everything 12 higher over it: the floor turns to grass.
    EXPECT_NEAR(TerrainMesh::Build(field, -16.0f).vertices[0].g, 0.62f, 1e-3f);
}

// The font is loaded once and shared by all tests of the suite, which only measure and wrap with
// it.
class FontTest : public ::testing::Test {
protected:
    // The static pointer takes ownership through release, and TearDownTestSuite deletes it. When
    // loading fails, the ASSERT returns early and the pointer stays null, which delete accepts.
    static void SetUpTestSuite() {
        auto loaded = Font::Load(Font::kRegularPath);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        font_ = std::move(loaded.value()).release();
    }
    static void TearDownTestSuite() { delete font_; }
    static Font* font_;
};
Font* FontTest::font_ = nullptr;

TEST_F(FontTest, WrapsAtSpacesAndKeepsLinesWithinTheWidth) {
    // The limit is the measured width of the expected first line plus 0.01, so rounding cannot
    // push the last word onto the next line.
    const float width = font_->Measure("Swim to the") + 0.01f;
    // What follows the first line is wider than the limit, so it needs at least two more lines,
    // hence the minimum of three.
    const auto lines = font_->Wrap("Swim to the island and find the chest", width);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Swim to the");
    for (const auto& line : lines) {
        EXPECT_LE(font_->Measure(line), width) << line;
        EXPECT_EQ(line.front() == ' ' || line.back() == ' ', false) << "\"" << line << "\"";
    }
}

// Width 0 means no limit, as "Level 2" stays whole there. Each line break adds a line even when
// nothing surrounds it: "\n" gives two empty lines and an empty text gives one.
TEST_F(FontTest, LineBreaksAndOverlongWordsAndCyrillic) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Gold\nLevel 2", 0, {"Gold", "Level 2"}},
        {"\n", 0, {"", ""}},
        {"", 5, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(font_->Wrap(c.text, c.width), c.lines);
    }
    // A word longer than the line is split between letters, none lost.
    const float narrow = font_->Measure("WWW") + 0.01f;
    // Three letters fit per line, so eight split as 3 + 3 + 2, which is the three pieces expected
    // below. Joining them shows that no letter was dropped or doubled at a split.
    const auto pieces = font_->Wrap("WWWWWWWW", narrow);
    std::string joined;
    for (const auto& p : pieces)
        joined += p;
    EXPECT_EQ(joined, "WWWWWWWW");
    EXPECT_EQ(pieces.size(), 3u);
    // Cyrillic letters have glyphs of their own (not the replacement box).
    EXPECT_GT(font_->Measure("Кит"), 0.0f);
    // The escaped bytes are U+FFFD in UTF-8. Only widths are compared, so the check relies on the
    // two glyphs being of different width.
    EXPECT_NE(font_->Measure("Ж"), font_->Measure("\xEF\xBF\xBD"));
}

TEST(Utf8, MalformedBytesReadAsReplacement) {
    // C3 A9 carries the bits 3 and 0x29, and 3 * 64 + 41 is 233, or 0xE9.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), (std::vector<uint32_t>{'a', 0xE9}));
    // A lead byte with nothing after it gives one replacement and must not read past the end of
    // the text.
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    // E2 announces three bytes but only 82 continues it. Each of the two stray bytes gives its own
    // replacement, and the x that broke the sequence is kept as a letter.
    EXPECT_EQ(DecodeUtf8("\xE2\x82x"), (std::vector<uint32_t>{0xFFFD, 0xFFFD, 'x'}));
    // 0x416 is 1046: 1046 / 64 is 16, giving D0, and the remaining 22 gives 96.
    EXPECT_EQ(EncodeUtf8(0x416), "\xD0\x96");
}

TEST(InputBindings, DefaultFileMapsMovementKeysAndTheControllerStart) {
    auto b = InputBindings::Load();
    ASSERT_TRUE(b.ok()) << b.error();
    EXPECT_EQ(b->KeyFor(SDL_SCANCODE_W), engine::Key::W);
    EXPECT_EQ(b->KeyFor(SDL_SCANCODE_LEFT), engine::Key::LeftArrow);
    EXPECT_EQ(b->KeyFor(SDL_SCANCODE_ESCAPE), engine::Key::Escape);
    // Escape is reached in three ways: from the keyboard, as the pause action, and from the
    // controller's Start button, whose slot is indexed by the SDL button number.
    EXPECT_EQ(b->pause, engine::Key::Escape);
    EXPECT_EQ(b->buttons[SDL_CONTROLLER_BUTTON_START], engine::Key::Escape);
}

// In "keys" the left name is the physical key as SDL calls it and the right one is the engine key
// it reports. Parse takes the text as the whole list, so W, left out here, reports nothing.
TEST(InputBindings, RemapsAndRejectsWithFileAndPointer) {
    auto remapped =
        InputBindings::Parse(R"({"keys": {"Z": "W"}, "actions": {"pause": "Q"}})", "b.json");
    ASSERT_TRUE(remapped.ok()) << remapped.error();
    EXPECT_EQ(remapped->KeyFor(SDL_SCANCODE_Z), engine::Key::W);
    EXPECT_EQ(remapped->KeyFor(SDL_SCANCODE_W), engine::Key::None)
        << "unlisted keys are not reported";
    EXPECT_EQ(remapped->pause, engine::Key::Q);

    // Each message starts with the file name and the path to the offending value, with list
    // elements given by index as in /dive/upKeys/0. Faults of the document as a whole say
    // (document) in place of a path.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"keys": {"Nope": "W"}})", "b.json: /keys/Nope: \"Nope\" is not a key name SDL knows"},
        {R"({"keys": {"W": "Jump"}})", "b.json: /keys/W: expected one of"},
        {R"({"buttons": {"z": "Space"}})", "b.json: /buttons/z: \"z\" is not a controller button"},
        {R"({"actions": {"quit": "P"}})", "b.json: /actions/quit: unknown action \"quit\""},
        {R"({"dive": {"upKeys": ["Nope"]}})", "b.json: /dive/upKeys/0: \"Nope\" is not a key name"},
        {R"({"dive": {"downButtons": ["zz"]}})",
         "b.json: /dive/downButtons/0: \"zz\" is not a controller button"},
        {R"({"dive": {"perSecond": 0}})", "b.json: /dive/perSecond: expected a number above 0"},
        {R"({"dive": {"speed": 1}})", "b.json: /dive/speed: unknown key \"speed\""},
        {R"({"context": {"key": "Use"}})", "b.json: /context/key: expected one of"},
        {R"({"axes": {}})", "b.json: /axes: unknown key \"axes\""},
        {R"([1])", "b.json: (document): expected an object"},
        {R"({"keys": )", "b.json: (document): malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = InputBindings::Parse(c.text, "b.json");
        ASSERT_FALSE(r.ok());
        // Looked for as a part of the error, so cases ending in "expected one of" need not repeat
        // the list of allowed names.
        EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    }
}

// On loss the scale is remembered and set to 0; on gain it comes back only if it is still 0. In
// the last case the game chose 0.25 while away, and restoring the remembered 1 would overwrite
// that.
TEST(FocusPause, RestoresTheTimeScaleOnlyWhenTheGameLeftItAlone) {
    struct Case {
        const char* what;
        float before;
        float set_while_away;  // < 0: the game does nothing while the window is away
        float after;
    } cases[] = {
        {"playing", 1.0f, -1, 1.0f},
        {"slowed down", 0.5f, -1, 0.5f},
        {"already paused by the game", 0.0f, -1, 0.0f},
        {"game resumed meanwhile (an ad closed)", 1.0f, 1.0f, 1.0f},
        {"game changed speed meanwhile", 1.0f, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Time::timeScale = c.before;
        FocusPause pause;
        pause.OnFocusLost();
        // Exact comparison is fine here and below, because the scales are stored and copied, never
        // calculated.
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
        pause.OnFocusLost();  // a second loss keeps the first remembered scale
        if (c.set_while_away >= 0)
            engine::Time::timeScale = c.set_while_away;
        pause.OnFocusGained();
        EXPECT_EQ(engine::Time::timeScale, c.after);
        // A second gain without a loss in between must change nothing.
        pause.OnFocusGained();
        EXPECT_EQ(engine::Time::timeScale, c.after);
    }
    // The time scale is global, so it is put back for the tests that run after this one.
    engine::Time::timeScale = 1.0f;
}

// The first Follow puts the camera straight in its place; later calls ease toward the new one, so
// the checks on the turn need a camera that has already been placed.
TEST(FollowCamera, SitsBehindAndAboveAndCatchesUpSmoothly) {
    FollowCamera cam;
    const float water = 0;
    cam.Follow({0, 5, 0}, Vector3::forward, &water, 1.0f / 60);
    EXPECT_NEAR(cam.position().z, -FollowCamera::kDistance, 1e-4);
    EXPECT_GT(cam.position().y, 5.0f);
    // Looking toward the target.
    const Vector3 to_target = (Vector3(0, 5, 0) - cam.position()).normalized();
    // A dot product of 0.95 between unit vectors allows about 18 degrees between the view
    // direction and the target.
    EXPECT_GT(Vector3::Dot(cam.rotation() * Vector3::forward, to_target), 0.95f);

    // The target turns to face +x: the camera swings behind it over a few frames, not at once.
    cam.Follow({0, 5, 0}, Vector3::right, &water, 1.0f / 60);
    // Behind a target facing +x means x = -kDistance and z = 0. After one frame z has left
    // -kDistance but covered less than half of the way.
    EXPECT_GT(cam.position().z, -FollowCamera::kDistance);
    EXPECT_LT(cam.position().z, -FollowCamera::kDistance * 0.5f);
    // 300 frames of 1/60 s are five seconds, enough for the easing to settle within 0.01.
    for (int i = 0; i < 300; ++i)
        cam.Follow({0, 5, 0}, Vector3::right, &water, 1.0f / 60);
    EXPECT_NEAR(cam.position().x, -FollowCamera::kDistance, 0.01);
}

TEST(FollowCamera, StaysOffTheSurfaceOnThePlayersSide) {
    const float water = 0;
    // The side is not simply the target's own. At -2 the camera would be at 1.5 and at -3.4 at
    // 0.1, and both are pushed under; at -0.4 it would be at 3.1, clear of the waves, and stays
    // above though the target is just below.
    struct Case {
        float target_y;
        bool above;
    } cases[] = {{-2.0f, false}, {-3.4f, false}, {-0.4f, true}, {3.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target_y);
        // Height 3.5 above a target 2..3.4 below the surface would put the camera in the waves.
        FollowCamera cam;
        // A zero time step still places the camera, since this is the first call on a new one.
        cam.Follow({0, c.target_y, 0}, Vector3::forward, &water, 0);
        const float y = cam.position().y;
        EXPECT_GE(std::abs(y - water), FollowCamera::kSurfaceBand - 1e-4f);
        EXPECT_EQ(y > water, c.above);
    }
    // Diving through the surface: the camera never lingers inside the band.
    FollowCamera cam;
    cam.Follow({0, 2, 0}, Vector3::forward, &water, 0);
    // The target sinks 0.1 per frame, from 2 down to -9.9. The camera has to cross from one edge
    // of the band to the other within a single frame, as each frame is checked for being outside
    // it.
    for (int i = 0; i < 120; ++i) {
        cam.Follow({0, 2.0f - 0.1f * static_cast<float>(i), 0}, Vector3::forward, &water,
                   1.0f / 60);
        EXPECT_GE(std::abs(cam.position().y), FollowCamera::kSurfaceBand - 1e-4f) << "frame " << i;
    }
    EXPECT_LT(cam.position().y, 0.0f);
}

}  // namespace
}  // namespace pelagic_app

namespace pelagic_app {
namespace {

// The player's own keys live in the data folder: a fresh folder per test (the shared fixture).
class PlayerBindingsTest : public engine::testing::GameTest {};

TEST_F(PlayerBindingsTest, ARemappedKeySurvivesARestartAndLeavesTheAssetsAlone) {
    // Read before the first Remap, so the comparison near the end covers both writes.
    const std::string assets_before =
        engine::ReadTextFile(engine::Assets::Resolve(InputBindings::kFile)).value();
    // Remap moves the action rather than adding a second key: J takes over Space's role, and the
    // physical Space key then reports nothing.
    ASSERT_TRUE(InputBindings::Remap(engine::Key::Space, "J").ok());
    // The next run reads the player's file.
    auto b = InputBindings::LoadForPlayer();
    ASSERT_TRUE(b.ok()) << b.error();
    EXPECT_EQ(b->KeyFor(SDL_SCANCODE_J), engine::Key::Space) << "J jumps now";
    EXPECT_EQ(b->KeyFor(SDL_SCANCODE_SPACE), engine::Key::None) << "Space no longer does";
    EXPECT_EQ(b->KeyFor(SDL_SCANCODE_W), engine::Key::W) << "the other keys stay";
    // A second remap of another key keeps the first.
    ASSERT_TRUE(InputBindings::Remap(engine::Key::LeftShift, "K").ok());
    b = InputBindings::LoadForPlayer();
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b->KeyFor(SDL_SCANCODE_J), engine::Key::Space);
    EXPECT_EQ(b->KeyFor(SDL_SCANCODE_K), engine::Key::LeftShift);
    EXPECT_EQ(engine::ReadTextFile(engine::Assets::Resolve(InputBindings::kFile)).value(),
              assets_before)
        << "the game's own file is never written";
    // A name SDL does not know is refused with an error.
    EXPECT_FALSE(InputBindings::Remap(engine::Key::Space, "NoSuchKey").ok());
}

TEST_F(PlayerBindingsTest, ADamagedFileOfThePlayersFallsBackToTheDefaultsWithAMessage) {
    const auto file = dataDir() / InputBindings::kPlayerFile;
    // Two kinds of damage: the first text is cut off and is not JSON at all, the second is
    // well-formed but names an unknown key. Both must end in the same fallback.
    for (const char* damaged : {"{\"keys\": {\"J\": ", "{\"keys\": {\"NoSuchKey\": \"Space\"}}"}) {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(engine::WriteFileAtomically(file, damaged).ok());
        // Cleared on each round, so the messages found below come from this load and not from the
        // previous damaged text.
        engine::Log::ClearLines();
        auto b = InputBindings::LoadForPlayer();
        // The load still succeeds, because the game has to start with usable keys; the problem is
        // reported only through the log.
        ASSERT_TRUE(b.ok()) << b.error();
        EXPECT_EQ(b->KeyFor(SDL_SCANCODE_SPACE), engine::Key::Space) << "the defaults";
        EXPECT_TRUE(LogContains(file.string())) << "the message names the file";
        EXPECT_TRUE(LogContains("default keys"));
        EXPECT_FALSE(InputBindings::Remap(engine::Key::Space, "J").ok())
            << "a damaged file is not written over";
        // The file must hold exactly what was written, so the player can still repair it by hand
        // after the refused Remap.
        EXPECT_EQ(engine::ReadTextFile(file).value(), damaged);
    }
}

}  // namespace
}  // namespace pelagic_app
