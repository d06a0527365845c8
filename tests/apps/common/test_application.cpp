#include "tests/apps/common/test_application.h"

#include <QGuiApplication>

void EnsureTestApplication() {
    static int argc = 1;
    static char name[] = "app_common_tests";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}
