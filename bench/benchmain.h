#pragma once
// What every benchmark program does around its benchmarks.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace bench {

// Windows and fonts without a display, unless the caller chose a platform; before the
// application object is made.
inline void OffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A home of its own for the run, so that a benchmark of the window never touches the user's
// settings, desktop entries or running program.
class PrivateHome {
public:
    PrivateHome()
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            qputenv(name, (m_dir.path() + "/" + name).toUtf8());
    }

private:
    QTemporaryDir m_dir;
};

// Runs the benchmarks the command line selects; 1 when it holds an argument they do not know.
inline int RunBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The same with the application object the benchmarks need: QGuiApplication for the fonts of
// a drawing, QApplication for windows.
template <class Application>
int RunWithApplication(int &argc, char **argv)
{
    OffscreenUnlessSet();
    Application application(argc, argv);
    return RunBenchmarks(argc, argv);
}

} // namespace bench
