// The Renderer class is exported by name from the programs that embed the viewer engine, and
// only it: a module they load calls it through their dynamic symbol tables.

#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/render/render_test_support.h"
#include "tests/engine/render/renderer_export_client.h"

namespace {

// The demangled name without its parameters.
std::string Member(const std::string& name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    const std::string demangled = status == 0 ? text.get() : name;
    return demangled.substr(0, demangled.find('('));
}

// The strong global symbols that `nm -P --defined-only <arguments>` lists. Weak ones are left
// out: inline and template code that every object and library may carry a copy of.
std::set<std::string> StrongDefinedSymbols(const std::string& arguments) {
    const std::string command = std::string(HALVEX_NM) + " -P --defined-only " + arguments;
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    std::set<std::string> names;
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string name, type;
        if (fields >> name >> type && type.size() == 1 && std::strchr("TDBR", type[0]) != nullptr)
            names.insert(name);
    }
    return names;
}

TEST(RendererExport, ProgramsExportTheRendererAndNothingElseOfTheEngine) {
    const std::set<std::string> engine = StrongDefinedSymbols("-g " HALVEX_ENGINE_LIBRARIES);
    ASSERT_FALSE(engine.empty());
    const std::set<std::string> members{"Renderer::Renderer",  "Renderer::~Renderer",
                                        "Renderer::operator=", "Renderer::Render",
                                        "Renderer::XYtoHP",    "Renderer::HPtoXY"};
    for (const char* program : {HALVEX_ROAMER, HALVEX_LINKSMITH}) {
        std::set<std::string> exported;
        for (const std::string& name : StrongDefinedSymbols("-D '" + std::string(program) + "'")) {
            if (engine.count(name) != 0)
                exported.insert(Member(name));
        }
        EXPECT_EQ(exported, members) << program;
    }
}

TEST(RendererExport, LoadedModuleCallsTheProgramsRenderer) {
    const std::unique_ptr<void, int (*)(void*)> module(
        dlopen(HALVEX_RENDERER_CLIENT, RTLD_NOW | RTLD_LOCAL), &dlclose);
    ASSERT_NE(module, nullptr) << dlerror();
    const auto run =
        reinterpret_cast<decltype(&RunRendererClient)>(dlsym(module.get(), "RunRendererClient"));
    ASSERT_NE(run, nullptr);
    const Renderer::Orientation view{0, 0, 0, 30, 10, 0, 90};
    const std::vector<std::uint8_t> source = CoordinatePanorama(256, 128);
    std::vector<std::uint8_t> frame(64 * 64 * 3, 0), expected = frame;
    double centre[4] = {};
    ASSERT_TRUE(run(view, source.data(), frame.data(), centre));
    ASSERT_EQ(Renderer().Render(kEngineBox, view, kAtOrigin, 64, 64, expected.data(), 256, 128,
                                source.data(), PixelFormatCode::Bgr24, 0, AntialiasLevel::Bilinear),
              1);
    EXPECT_EQ(frame, expected);
    const double wanted[4] = {30, 10, 32, 32};  // the view's direction and the frame's centre
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(centre[i], wanted[i], 1e-9) << i;
}

}  // namespace
