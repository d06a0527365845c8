#include "tests/engine/render/renderer_export_client.h"

extern "C" bool RunRendererClient(const Renderer::Orientation& view, const void* source,
                                  void* frame, double* centre) {
    const Renderer::Environment box{-1000, 1000, -1000, 1000, -1000, 1000};
    Renderer renderer;
    return renderer.Render(box, view, {}, 64, 64, frame, 256, 128, source, PixelFormatCode::Bgr24,
                           0, AntialiasLevel::Bilinear) == 1 &&
           renderer.XYtoHP(box, view, {}, 64, 64, 32, 32, centre[0], centre[1]) == 1 &&
           renderer.HPtoXY(box, view, {}, 64, 64, centre[0], centre[1], centre[2], centre[3]) == 1;
}
