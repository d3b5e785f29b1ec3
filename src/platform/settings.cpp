/*
 * Keeps registry-style values in an INI file through QSettings. The constructor turns the key path
 * into a group name, and the value methods address their entries as group, slash, name. Writes
 * reach memory first and the file at Sync, or when QSettings saves by itself.
 */
#include "platform/settings.h"

#include "platform/errors.h"

namespace platform {

RegistryKey::RegistryKey(const QString &keyPath)
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("RurEzovizAzoroZezudaDil"),
                                             QStringLiteral("settings")))
{
    m_group = keyPath;
    // Backslashes are turned first, so that the loop finds leading ones as slashes too.
    m_group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (m_group.startsWith(QLatin1Char('/')))
        m_group.remove(0, 1);
}

RegistryKey::~RegistryKey() = default;

bool RegistryKey::Exists() const
{
    // Keys of nested groups count as well. The group must be closed again, or later lookups would
    // put its name in front twice.
    m_settings->beginGroup(m_group);
    const bool any = !m_settings->allKeys().isEmpty();
    m_settings->endGroup();
    return any;
}

bool RegistryKey::ValueExists(const QString &name) const
{
    return m_settings->contains(m_group + QLatin1Char('/') + name);
}

std::optional<QString> RegistryKey::ReadString(const QString &name) const
{
    const QVariant value = m_settings->value(m_group + QLatin1Char('/') + name);
    if (!value.isValid())
        return std::nullopt;
    // QSettings reads an unquoted INI value with commas as a list, which ends here; HoldsText
    // tells beforehand without throwing.
    if (value.typeId() != QMetaType::QString)
        throw ProgramError(("Settings value " + name + " is not a text").toStdString());
    return value.toString();
}

bool RegistryKey::HoldsText(const QString &name) const
{
    // A missing value has no type and gives false too.
    return m_settings->value(m_group + QLatin1Char('/') + name).typeId() == QMetaType::QString;
}

void RegistryKey::WriteString(const QString &name, const QString &value)
{
    m_settings->setValue(m_group + QLatin1Char('/') + name, value);
}

bool RegistryKey::Sync()
{
    // Also takes in changes other programs made to the file.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QString RegistryKey::FileName() const
{
    return m_settings->fileName();
}

} // namespace platform
