#include "platform/settings.h"
#include "session/settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// The settings key in a configuration folder of the test's own.
class SettingsReadTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir home;
        setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);
    }
    session::Settings ReadWith(const char *name, const char *value)
    {
        platform::RegistryKey key(platform::SettingsKey);
        key.WriteString(QLatin1String(name), QLatin1String(value));
        key.Sync();
        return session::ReadSettings(key, session::Settings{});
    }
};

struct IntegerCase {
    const char *name;
    const char *value;
    std::function<double(const session::Settings &)> read;
    double expected;
};

TEST_F(SettingsReadTest, HandEditedIntegersBeyondTheirRangeAreClamped)
{
    const IntegerCase cases[] = {
        {"IndexCount", "1e300", [](const session::Settings &s) { return s.IndexCountText.toDouble(); },
         2147483647.0},
        {"IndexCount", "-1e300",
         [](const session::Settings &s) { return s.IndexCountText.toDouble(); }, -2147483648.0},
        {"test_num", "1e300", [](const session::Settings &s) { return s.ArcSideCount; },
         2147483647.0},
        {"test_num", "-3e12", [](const session::Settings &s) { return s.ArcSideCount; },
         -2147483648.0},
        {"test_num", "4.9", [](const session::Settings &s) { return s.ArcSideCount; }, 4.0},
        {"port_proxy", "1e300", [](const session::Settings &s) { return double(s.ProxyPort); },
         2147483647.0},
    };
    for (const IntegerCase &c : cases)
        EXPECT_EQ(c.read(ReadWith(c.name, c.value)), c.expected) << c.name << "=" << c.value;
}

} // namespace
