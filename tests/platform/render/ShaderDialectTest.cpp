// The renderer's shaders compile as GLSL 3.30 core (the desktop) and, under
// the version line an ES context gets, as GLSL ES 3.00 (WebGL 2), checked by
// glslangValidator, so a shader change that only the desktop accepts fails
// here rather than in the browser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/render/GlProgram.h"
#include "platform/render/Shaders.h"
#include "platform/scene/SceneLoader.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// One shader to validate. The name serves both as the test's name and as the text printed on a
// failure.
struct ShaderCase {
    const char* name;
    std::string source;
    const char* stage;  // glslangValidator's file extension
};
void PrintTo(const ShaderCase& c, std::ostream* os) { *os << c.name; }

// Asks the shell whether the tool is on the path. The output is thrown away and only the exit
// status counts, 0 meaning found.
bool HaveValidator() { return std::system("command -v glslangValidator >/dev/null 2>&1") == 0; }

class Shader : public ::testing::TestWithParam<ShaderCase> {};

}  // namespace

TEST_P(Shader, CompilesForTheDesktopAndTheBrowser) {
    if (!HaveValidator()) {
        // Where the tools are expected, a missing validator is a failure, so the check can't drop
        // out unnoticed; elsewhere the test is skipped. FAIL returns from the test, so the skip
        // below is not reached after it.
        if (ToolsExpected()) FAIL() << "glslangValidator is missing although scripts/setup installs glslang-tools";
        GTEST_SKIP() << "glslangValidator is missing (scripts/setup installs glslang-tools)";
    }
    const std::string dir = TestEngine::MakeTempDir("updraft-glsl");
    for (const auto dialect : {GlProgram::Dialect::Core330, GlProgram::Dialect::Es300}) {
        // The validator picks the shader stage from the extension, .vert or .frag. Both dialects
        // use the same file, the second overwriting the first.
        const std::string file = dir + "/shader." + GetParam().stage;
        std::ofstream(file) << GlProgram::ForDialect(GetParam().source, dialect);
        const std::string log = dir + "/log.txt";
        // Output and errors both go to the log, which is read back into the failure message. The
        // paths are quoted for the shell.
        const int status = std::system(("glslangValidator '" + file + "' >'" + log + "' 2>&1").c_str());
        // Expected rather than asserted, so a shader that fails in one dialect is still tried in
        // the other and the directory is still removed.
        EXPECT_EQ(status, 0) << (dialect == GlProgram::Dialect::Es300 ? "GLSL ES 3.00" : "GLSL 3.30") << ":\n"
                             << ReadTextFile(log);
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Renderer, Shader,
                         ::testing::Values(ShaderCase{"lit_vertex", Shaders::Versioned(Shaders::LitVertex), "vert"},
                                           ShaderCase{"lit_fragment", Shaders::Versioned(Shaders::LitFragment), "frag"},
                                           ShaderCase{"sprite_vertex", Shaders::Versioned(Shaders::SpriteVertex), "vert"},
                                           ShaderCase{"sprite_fragment", Shaders::Versioned(Shaders::SpriteFragment), "frag"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ShaderDialect, OnlyTheCoreVersionLineIsReplaced) {
    using D = GlProgram::Dialect;
    // The precision lines are part of the replacement because fragment shaders in GLSL ES have no
    // default precision for floats. They must follow the version line, which has to come first.
    EXPECT_EQ(GlProgram::ForDialect("#version 330 core\nvoid main() {}\n", D::Es300),
              "#version 300 es\nprecision highp float;\nprecision highp int;\nvoid main() {}\n");
    EXPECT_EQ(GlProgram::ForDialect("#version 330 core\nvoid main() {}\n", D::Core330), "#version 330 core\nvoid main() {}\n");
    // A source without the core version line comes back as it was, even for ES, with no precision
    // lines added.
    EXPECT_EQ(GlProgram::ForDialect("void main() {}\n", D::Es300), "void main() {}\n");
}
