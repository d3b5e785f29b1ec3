#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// The registry key of the current user, as an INI file in the user's configuration folder:
// one group per key, the registry's value names, string values.
class RegistryKey {
public:
    // "\Software\RurEzovizAzoroZezudaDi" becomes the group "Software/RurEzovizAzoroZezudaDi".
    explicit RegistryKey(const QString &keyPath);
    ~RegistryKey();

    bool Exists() const;
    bool ValueExists(const QString &name) const;
    // None when the value is missing; a value stored as another type than text is refused,
    // as the registry's string reader does.
    std::optional<QString> ReadString(const QString &name) const;
    // False for a value stored as another type than text (a list, a number, binary data).
    bool HoldsText(const QString &name) const;
    void WriteString(const QString &name, const QString &value);
    // False when the file cannot be written; what was written still reads back in this run.
    bool Sync();
    QString FileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
    QString m_group;
};

// The program's own key.
inline const QString SettingsKey = QStringLiteral("\\Software\\RurEzovizAzoroZezudaDi");

} // namespace platform
