/*
 * Copies registered control properties and the form's position between the live objects and one
 * section of a settings store. AddProperty fixes each entry's stored name; RestoreValues and
 * SaveValues then walk the same list, so controls must be registered before either runs. The type
 * of a property's present value decides how it is read and written.
 */
#include "interaction/FormStorage.h"

#include "settings/AppSettings.h"
#include "settings/DRVIniFile.h"
#include "base/VexExceptions.h"

#include <QLocale>
#include <QPoint>
#include <QVariant>

TFormStorage::TFormStorage(QString section)
    : m_section(std::move(section))
{
}

TDRVIniFile *TFormStorage::Store() const
{
    // Looked up at each use, so a store set later takes effect; the result can be null, which both
    // callers check.
    return m_store ? m_store : AppSettings();
}

QString TFormStorage::StoredName(const QObject *control, const char *property, const QString &storedProperty)
{
    QString prop = storedProperty;
    if (prop.isEmpty()) {
        prop = QString::fromLatin1(property);
        if (!prop.isEmpty())
            prop[0] = prop[0].toUpper();
    }
    return control->objectName() + QLatin1Char('_') + prop;
}

void TFormStorage::AddProperty(QObject *control, const char *property, const QString &storedProperty)
{
    // The name is built once here, so the control needs its objectName beforehand and a later
    // rename does not move the stored value.
    Q_ASSERT(control && !control->objectName().isEmpty());
    m_entries.append(Entry{control, QByteArray(property), StoredName(control, property, storedProperty)});
}

namespace {

// Reads one stored value as the type of the property's current value; false
// when it is missing or does not read as that type.
bool ReadValue(const TDRVIniFile &store, const QString &section, const QString &name, const QVariant &current,
               QVariant &value)
{
    // A missing value is reported rather than replaced by a default, so the control keeps what it
    // shows.
    if (!store.ValueExists(section, name))
        return false;
    try {
        // Only the type of current matters here; its value is merely the fallback passed to
        // ReadBool.
        switch (current.typeId()) {
        case QMetaType::Bool:
            value = store.ReadBool(section, name, current.toBool());
            return true;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            value = store.ReadInteger(section, name, 0);
            return true;
        case QMetaType::Double:
        case QMetaType::Float: {
            bool ok = false;
            const double d = store.ReadString(section, name, QString()).trimmed().toDouble(&ok);
            if (!ok)
                return false;
            value = d;
            return true;
        }
        default:
            value = store.ReadString(section, name, QString());
            return true;
        }
    } catch (const EConvertError &) {
        return false;
    }
}

void WriteValue(TDRVIniFile &store, const QString &section, const QString &name, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Booleans as numbers, not as text.
        store.WriteInteger(section, name, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        store.WriteInteger(section, name, value.toInt());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Floating-point values as text, always with ".", shortest exact form.
        store.WriteString(section, name, QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        break;
    default:
        store.WriteString(section, name, value.toString());
        break;
    }
}

} // namespace

bool TFormStorage::RestoreValues()
{
    TDRVIniFile *store = Store();
    if (!store || m_section.isEmpty())
        return false;
    for (const Entry &e : std::as_const(m_entries)) {
        // The QPointer is null once the control has been destroyed; such an entry is passed over.
        if (!e.control)
            continue;
        QVariant value;
        if (ReadValue(*store, m_section, e.name, e.control->property(e.property.constData()), value))
            e.control->setProperty(e.property.constData(), value);
    }
    // Controls are already restored at this point, so false speaks of the position alone. Both
    // coordinates must be stored: with "Left" but no "Top" the form stays where it is.
    if (!m_form || !store->ValueExists(m_section, LeftName) || !store->ValueExists(m_section, TopName))
        return false;
    try {
        // Both numbers are read before the form is touched, so an unreadable one cannot move it
        // halfway.
        const QPoint pos(store->ReadInteger(m_section, LeftName, 0), store->ReadInteger(m_section, TopName, 0));
        m_form->setProperty("pos", pos);
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

void TFormStorage::SaveValues()
{
    TDRVIniFile *store = Store();
    if (!store || m_section.isEmpty())
        return;
    for (const Entry &e : std::as_const(m_entries))
        if (e.control)
            WriteValue(*store, m_section, e.name, e.control->property(e.property.constData()));
    if (m_form) {
        // Position goes through the "pos" property, so the form can be any QObject that offers
        // one.
        const QPoint pos = m_form->property("pos").toPoint();
        store->WriteInteger(m_section, LeftName, pos.x());
        store->WriteInteger(m_section, TopName, pos.y());
    }
}
