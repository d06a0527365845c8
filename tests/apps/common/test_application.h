#pragma once
// The one application object of the test program: a QGuiApplication (the icons need one, the
// help pages' folder lookup takes any), made by the first test that needs it and never
// destroyed, on the offscreen platform unless another is named. Main thread only.

void EnsureTestApplication();
