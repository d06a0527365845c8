#pragma once

// The entry point of renderer_export_client, a module that links no renderer of its own: the
// Renderer members it calls are resolved, when it is loaded, from the program that loads it.

#include "engine/render/renderer.h"

struct RendererClientJob {
    Renderer::Orientation view;
    const void* source = nullptr;  // 24-bit panorama, srcWidth x srcHeight
    int srcWidth = 0;
    int srcHeight = 0;
    void* frame = nullptr;  // 24-bit frame, width x height, drawn by Render
    int width = 0;
    int height = 0;
    double heading = 0;  // the point HPtoXY projects
    double pitch = 0;
    int rendered = 0;  // results of Render, HPtoXY (x, y) and XYtoHP of the frame's centre
    int projected = 0;
    double x = 0;
    double y = 0;
    int unprojected = 0;
    double centreHeading = 0;
    double centrePitch = 0;
};

// Runs the job with a new Renderer in the engine's box, eye and reference at the origin.
extern "C" void RunRendererClient(RendererClientJob* job);
