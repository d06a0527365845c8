#pragma once
// The one application object of the test program: a QGuiApplication (the icons need one, the
// help pages' folder lookup takes any), made by the first test that needs it and never
// destroyed, on the offscreen platform unless another is named. Main thread only.

#include <QGuiApplication>

#include <cstdlib>

inline void EnsureTestApplication() {
    static int argc = 1;
    static char name[] = "app_common_tests";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        new QGuiApplication(argc, argv);
    }
}
