// glTF loading: a small hand-written file with an embedded buffer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/model_data.h"
#include "tests/render/test_gltf.h"

namespace dm {
namespace {

using test::kTriangleGltf;

// Checks the glTF loader on real files: tests pass text to Write, which puts it in the temp
// directory and returns the full path for LoadGltfModel. Write also remembers each path, and
// TearDown removes them, even when a failed ASSERT has ended the test body early. The image test
// makes its input by swapping the material section of the shared triangle text for a textured one,
// with a PNG embedded through Base64.
class GltfTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the loader opens the path.
    std::ofstream(path) << text;
    written_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& p : written_) std::filesystem::remove(p);
  }

 private:
  std::vector<std::string> written_;
};

TEST_F(GltfTest, ReadsTrianglesTransformAndBaseColour) {
  std::string error;
  const std::optional<ModelData> model = LoadGltfModel(Write("dm_tri.gltf", kTriangleGltf), &error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->parts.size(), 1u);
  const ModelMeshPart& part = model->parts[0];
  EXPECT_EQ(part.name, "body/tri#0");
  EXPECT_EQ(part.mesh.Validate(), "");
  EXPECT_EQ(part.mesh.VertexCount(), 3u);
  EXPECT_EQ(part.mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(part.mesh.positions[1], glm::vec3(1, 0, 0));
  // Missing normals are made from the faces.
  for (const glm::vec3& n : part.mesh.normals) EXPECT_NEAR(n.z, 1.0f, 1e-6f);
  // Column 3 of a glm matrix holds the translation, here the node's offset.
  EXPECT_EQ(glm::vec3(part.transform[3]), glm::vec3(1, 2, 3));
  // 0.5 linear is about 0.73 in sRGB, the space our material colours use.
  EXPECT_NEAR(part.baseColour.r, 0.7297f, 1e-3f);
  EXPECT_EQ(part.baseColour.g, 0.0f);
  EXPECT_EQ(part.image, -1);
}

// Packs three bytes into a 24-bit number and emits it as four 6-bit digits, top bits first: {255,
// 0, 0} gives 63, 48, 0, 0, or "/wAA". Bytes past the end count as zero and their digits become
// '=', so one leftover byte ends in "==" and two end in "=".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                            (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u) |
                            (i + 2 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 2]) : 0u);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

TEST_F(GltfTest, ReadsTheBaseColourImage) {
  PixelImage img;
  img.width = 2;
  img.height = 2;
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::string text = kTriangleGltf;
  const std::string material = R"("materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.5, 0.0, 0.0, 1.0]}}],)";
  const std::size_t at = text.find(material);
  // The search text must match the shared file character for character. Stopping here keeps npos
  // out of replace, which would throw.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, material.size(),
               R"("materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
  "textures": [{"source": 0}],
  "images": [{"uri": "data:image/png;base64,)" +
                   Base64(EncodePng(img)) + R"("}],)");
  std::string error;
  const std::optional<ModelData> model = LoadGltfModel(Write("dm_textured.gltf", text), &error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->images.size(), 1u);
  EXPECT_EQ(model->images[0].rgba, img.rgba);
  EXPECT_EQ(model->parts[0].image, 0);
  EXPECT_EQ(model->parts[0].baseColour, Colour(1.0f));  // no factor: white
}

TEST_F(GltfTest, ErrorsNameTheFile) {
  std::string error;
  EXPECT_FALSE(LoadGltfModel("/nonexistent/truck.gltf", &error));
  // rfind limited to position 0 is a prefix test, so the reason after the path is left open.
  EXPECT_EQ(error.rfind("/nonexistent/truck.gltf: ", 0), 0u) << error;

  const std::string empty = Write("dm_empty.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}]})");
  EXPECT_FALSE(LoadGltfModel(empty, &error));
  EXPECT_EQ(error, empty + ": no triangle meshes in the file");

  const std::string broken = Write("dm_broken.gltf", "{ not json");
  EXPECT_FALSE(LoadGltfModel(broken, &error));
  EXPECT_EQ(error.rfind(broken + ": ", 0), 0u) << error;
}

}  // namespace
}  // namespace dm
