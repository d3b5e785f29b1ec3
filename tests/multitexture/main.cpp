#include <QGuiApplication>

#include <gtest/gtest.h>

// Painting text on pictures needs the application's fonts; no display is needed for that, also
// when the test list is read at build time.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
