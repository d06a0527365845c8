// The Renderer class is exported by name from the programs that embed the viewer engine, and
// only it: a module they load calls it through their dynamic symbol tables.

#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/render/render_test_support.h"
#include "tests/engine/render/renderer_export_client.h"

namespace {

std::string Demangled(const std::string& name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? std::string(text.get()) : name;
}

// The strong global symbols that `nm -P --defined-only <arguments>` lists. Weak ones are left
// out: inline and template code that every object and library may carry a copy of.
std::set<std::string> StrongDefinedSymbols(const std::string& arguments) {
    const std::string command = std::string(HALVEX_NM) + " -P --defined-only " + arguments;
    const std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    std::set<std::string> names;
    if (!pipe) {
        return names;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string name;
        std::string type;
        if (fields >> name >> type && type.size() == 1 &&
            std::string("TDBR").find(type) != std::string::npos) {
            names.insert(name);
        }
    }
    return names;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

struct ModuleCloser {
    void operator()(void* module) const { dlclose(module); }
};

TEST(RendererExport, ProgramsExportTheRendererAndNothingElseOfTheEngine) {
    std::string libraries;
    std::istringstream list(HALVEX_ENGINE_LIBRARIES);
    for (std::string library; std::getline(list, library, '|');) {
        libraries += " " + Quoted(library);
    }
    const std::set<std::string> engine = StrongDefinedSymbols("-g" + libraries);
    ASSERT_FALSE(engine.empty());
    const std::set<std::string> members{"Renderer::Renderer",  "Renderer::~Renderer",
                                        "Renderer::operator=", "Renderer::Render",
                                        "Renderer::XYtoHP",    "Renderer::HPtoXY"};
    for (const char* program : {HALVEX_ROAMER, HALVEX_LINKSMITH}) {
        std::set<std::string> exported;
        for (const std::string& name : StrongDefinedSymbols("-D " + Quoted(program))) {
            if (engine.count(name) != 0) {
                const std::string text = Demangled(name);
                exported.insert(text.substr(0, text.find('(')));
            }
        }
        EXPECT_EQ(exported, members) << program;
    }
}

TEST(RendererExport, LoadedModuleCallsTheProgramsRenderer) {
    const std::unique_ptr<void, ModuleCloser> module(
        dlopen(HALVEX_RENDERER_CLIENT, RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(module, nullptr) << dlerror();
    const auto run =
        reinterpret_cast<decltype(&RunRendererClient)>(dlsym(module.get(), "RunRendererClient"));
    ASSERT_NE(run, nullptr);

    const std::vector<std::uint8_t> source = CoordinatePanorama(256, 128);
    RendererClientJob job;
    job.view = {0, 0, 0, 30, 10, 0, 90};
    job.source = source.data();
    job.srcWidth = 256;
    job.srcHeight = 128;
    std::vector<std::uint8_t> frame(64 * 64 * 3, 0);
    job.frame = frame.data();
    job.width = 64;
    job.height = 64;
    job.heading = 40;
    job.pitch = 5;
    run(&job);

    Renderer renderer;
    std::vector<std::uint8_t> expected(frame.size(), 0);
    ASSERT_EQ(renderer.Render(kEngineBox, job.view, kAtOrigin, 64, 64, expected.data(), 256, 128,
                              source.data(), PixelFormatCode::Bgr24, 0, AntialiasLevel::Bilinear),
              1);
    double x = 0;
    double y = 0;
    ASSERT_EQ(renderer.HPtoXY(kEngineBox, job.view, kAtOrigin, 64, 64, 40, 5, x, y), 1);
    EXPECT_EQ(job.rendered, 1);
    EXPECT_EQ(frame, expected);
    EXPECT_EQ(job.projected, 1);
    EXPECT_DOUBLE_EQ(job.x, x);
    EXPECT_DOUBLE_EQ(job.y, y);
    EXPECT_EQ(job.unprojected, 1);
    EXPECT_NEAR(job.centreHeading, 30, 1e-9);
    EXPECT_NEAR(job.centrePitch, 10, 1e-9);
}

}  // namespace
