#pragma once
// The entry point of renderer_export_client, a module that links no renderer of its own: the
// Renderer members it calls are resolved, when it is loaded, from the program that loads it.

#include "engine/render/renderer.h"

// With a new Renderer (the engine's box, reference at the origin) draws `view` of the 24-bit
// 256 x 128 panorama `source` into the 24-bit 64 x 64 `frame`, turns the frame's centre into a
// heading and pitch (centre[0], [1]) and those back into a point (centre[2], [3]): true when
// all three calls succeed.
extern "C" bool RunRendererClient(const Renderer::Orientation& view, const void* source,
                                  void* frame, double* centre);
