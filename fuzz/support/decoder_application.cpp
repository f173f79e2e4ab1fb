/*
 * Creates a single QGuiApplication on the first call, using the offscreen platform unless
 * QT_QPA_PLATFORM is already set; later calls do nothing.
 */
#include "decoder_application.h"

#include <QGuiApplication>
#include <cstdlib>

void ensureDecoderApplication() {
    static int argc = 1;
    static char name[] = "picture_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
}
