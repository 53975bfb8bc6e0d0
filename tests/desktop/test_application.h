// The Qt application object the event-driven desktop tests run under.
#pragma once

#include <QCoreApplication>

inline QCoreApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "desktop-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}
