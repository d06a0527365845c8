#include "tests/engine/render/renderer_export_client.h"

extern "C" void RunRendererClient(RendererClientJob* job) {
    const Renderer::Environment box{-1000, 1000, -1000, 1000, -1000, 1000};
    const Renderer::Orientation reference{};
    Renderer renderer;
    job->rendered = renderer.Render(box, job->view, reference, job->width, job->height, job->frame,
                                    job->srcWidth, job->srcHeight, job->source,
                                    PixelFormatCode::Bgr24, 0, AntialiasLevel::Bilinear);
    job->projected = renderer.HPtoXY(box, job->view, reference, job->width, job->height,
                                     job->heading, job->pitch, job->x, job->y);
    job->unprojected =
        renderer.XYtoHP(box, job->view, reference, job->width, job->height, job->width / 2,
                        job->height / 2, job->centreHeading, job->centrePitch);
}
