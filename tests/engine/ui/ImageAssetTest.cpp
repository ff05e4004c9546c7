/*
 * Checks how pictures become sprites and textures: by path from the assets folder through a scene
 * file, and from bytes in memory. The PNGs are encoded here, so no binary fixtures are needed and
 * the tests know every pixel. The fixture writes them to a temporary assets folder and points the
 * global asset root there, so the files must exist before a scene is loaded and the old root must
 * come back afterwards. Successful loads are compared by size, pixel bytes and pointer identity,
 * failed ones by the text of their error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "tests/testkit/GameTest.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A minimal RGBA PNG encoder (stored deflate blocks), enough to make test pictures.
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xffffffffu) {
    // The register starts at all ones and is returned without the final inversion, so Chunk does
    // that itself.
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // One round per bit, lowest first: 0u - (crc & 1u) is all ones when the bit is set and
        // zero otherwise, which applies the polynomial without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}
// Big-endian, as PNG and the zlib checksum need: 8 becomes 00 00 00 08.
void Put32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}
// The type must have at least four characters, since exactly four are read. The length counts the
// body alone, while the checksum covers type and body.
void Chunk(Bytes& out, const char* type, const Bytes& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, Crc(typed.data(), typed.size()) ^ 0xffffffffu);
}
// Takes w * h * 4 bytes of RGBA, top row first; a shorter buffer would be read past its end. Each
// row gets a filter byte in front, so the 8x4 picture gives 4 * (1 + 32) = 132 raw bytes.
Bytes EncodePng(int w, int h, const Bytes& rgba) {
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rgba.begin() + y * w * 4, rgba.begin() + (y + 1) * w * 4);
    }
    Bytes z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes, hence the step. The at == 0 case still gives empty
    // input one final block.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // The block header is a final flag, then the length and its complement, low byte first:
        // 132 bytes give 01 84 00 7b ff.
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(n & 0xff);
        z.push_back(n >> 8);
        z.push_back(~n & 0xff);
        z.push_back((~n >> 8) & 0xff);
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        if (n == 0)
            break;
    }
    // The Adler-32 sum runs over the raw rows, not over the block headers, and its b half goes
    // into the high 16 bits.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    Put32(ihdr, w);
    Put32(ihdr, h);
    // Eight bits per channel, colour type RGBA, then the default compression and filter methods
    // and no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

// An 8x4 picture whose top-left pixel is red and the rest blue.
Bytes Picture() {
    Bytes rgba;
    for (int i = 0; i < 8 * 4; ++i) {
        // The odd corner shows up flipped rows and swapped channels: read bottom-up, the first
        // pixel would be blue.
        const bool first = i == 0;
        rgba.insert(rgba.end(), {uint8_t(first ? 255 : 0), 0, uint8_t(first ? 0 : 255), 255});
    }
    return EncodePng(8, 4, rgba);
}

class ImageAssets : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        old_root_ = engine::Assets::Root();
        root_ = dataDir() / "assets";
        std::filesystem::create_directories(root_ / "ui");
        Write("ui/icon.png", Picture());
        const std::string text = "not a picture";
        Write("ui/fake.png", Bytes(text.begin(), text.end()));
        Write("outside.png", Picture());
        // The root is deliberately not in its simplest form: it goes into ui and back out, so ui
        // must already exist, and asset paths have to resolve against it all the same.
        engine::Assets::SetRoot(root_ / "ui" / "..");
    }
    void TearDown() override {
        // The root is global, so leaving it changed would affect later tests in the same process.
        engine::Assets::SetRoot(old_root_);
        GameTest::TearDown();
    }
    // The stream closes on return, so the bytes are on disk before a load reads them. The folder
    // must exist already.
    void Write(const std::string& rel, const Bytes& bytes) {
        std::ofstream out(root_ / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Takes a piece of JSON, not a plain path: strings bring their own quotes, which lets a case
    // pass the number 3.
    std::string SceneWithSprite(const std::string& path_json) {
        return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [{"name": "Icon", "components": [{"type": "Image", "sprite": )" +
               path_json + "}]}]}]}";
    }

    std::filesystem::path old_root_;
    std::filesystem::path root_;
};

TEST_F(ImageAssets, ASpriteByPathCoversItsWholePicture) {
    LoadScene(SceneWithSprite("\"ui/icon.png\""));
    auto* image = Get<engine::Image>("Canvas/Icon");
    const engine::Sprite* sprite = image->activeSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture()->width(), 8);
    EXPECT_EQ(sprite->texture()->height(), 4);
    EXPECT_FLOAT_EQ(sprite->rect().width, 8);
    EXPECT_FLOAT_EQ(sprite->rect().height, 4);
    const auto& pixels = sprite->texture()->pixels();
    ASSERT_EQ(pixels.size(), 8u * 4u * 4u);
    // Four bytes per pixel: index 0 is the corner's red, 2 its blue, and 6 the blue of the next
    // pixel.
    EXPECT_EQ(pixels[0], 255) << "rows start at the top-left";
    EXPECT_EQ(pixels[2], 0);
    EXPECT_EQ(pixels[6], 255);

    // The same path is the same sprite; an override is drawn instead while set.
    auto again = engine::Sprite::Load("ui/icon.png");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), sprite);
    // From (6, 2) an 8x4 texture has only 2 columns and 2 rows left, so the 10x10 request shrinks
    // to 2x2.
    const engine::Sprite* corner = engine::Sprite::Create(sprite->texture(), {6, 2, 10, 10});
    image->SetOverrideSprite(corner);
    EXPECT_EQ(image->activeSprite(), corner);
    EXPECT_FLOAT_EQ(corner->rect().width, 2) << "clamped to the texture";
    EXPECT_FLOAT_EQ(corner->rect().height, 2);
    image->SetOverrideSprite(nullptr);
    EXPECT_EQ(image->activeSprite(), sprite);
}

TEST_F(ImageAssets, ABadPictureFailsTheLoadAtItsField) {
    struct Case {
        const char* path_json;
        const char* message;
    };
    const Case cases[] = {
        {"\"ui/missing.png\"", "is not a file under the assets folder"},
        {"\"ui/fake.png\"", "is not a PNG image"},
        {"\"ui/../../escape.png\"", "is not a file under the assets folder"},
        {"\"/etc/passwd\"", "is not a file under the assets folder"},
        {"3", "expected null or a path to a sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path_json);
        auto result = TryLoadScene(SceneWithSprite(c.path_json), "hud.json");
        // An ASSERT leaves the whole test, not just this case, because error() is only meaningful
        // on a failed result.
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find("hud.json: /objects/0/children/0/components/0/sprite"),
                  std::string::npos)
            << result.error();
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
    }
}

TEST_F(ImageAssets, DownloadedBytesDecodeIntoANewTexture) {
    // Asking for 3 channels drops the alpha of the RGBA source, leaving 8 * 4 * 3 = 96 bytes.
    auto texture = engine::Texture::Decode(Picture(), "banner", 3);
    ASSERT_TRUE(texture.ok()) << texture.error();
    EXPECT_EQ(texture.value()->width(), 8);
    EXPECT_EQ(texture.value()->channels(), 3);
    EXPECT_EQ(texture.value()->pixels().size(), 8u * 4u * 3u);
    EXPECT_TRUE(texture.value()->path().empty());

    auto broken = engine::Texture::Decode({1, 2, 3, 4}, "junk");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("texture \"junk\": cannot decode"), std::string::npos)
        << broken.error();

    LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Banner", "components": [{"type": "RawImage"}]}]}]})");
    auto* raw = Get<engine::RawImage>("Canvas/Banner");
    raw->SetTexture(texture.value());
    EXPECT_EQ(raw->texture.get(), texture.value());
}

}  // namespace
