#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class TDRVIniFile;

// Keeps chosen control values of a dialog in the settings: each registered
// (control, property) is stored under "<Control>_<Property>" (for example
// "GroupVer1_Checked") in the section named after the dialog, together with
// the dialog's position ("Left", "Top"). Values are read back when the
// dialog is shown and written only when it closes with OK.
//
// Booleans are stored as the numbers 0 and 1, integers as numbers,
// floating-point values as text with "." and everything else as text.
class TFormStorage
{
public:
    inline static const QString LeftName = QStringLiteral("Left");
    inline static const QString TopName = QStringLiteral("Top");

    // Section: the dialog's name. The store is AppSettings() unless one is set.
    explicit TFormStorage(QString section = QString());

    QString Section() const { return m_section; }
    void SetSection(const QString &section) { m_section = section; }
    // Another store than AppSettings() (not owned; nullptr: AppSettings()).
    void SetStore(TDRVIniFile *store) { m_store = store; }
    TDRVIniFile *Store() const;

    // Registers control's Qt property; stored as "<objectName>_<Name>", Name
    // being storedProperty or else the property with its first letter in
    // upper case ("checked" -> "Checked").
    void AddProperty(QObject *control, const char *property, const QString &storedProperty = QString());
    // Registers the object whose "pos" property is the dialog's position.
    void SetPlacementObject(QObject *form) { m_form = form; }

    // The stored name of a registered control property.
    static QString StoredName(const QObject *control, const char *property,
                              const QString &storedProperty = QString());

    // Sets every registered property that has a stored value (values that
    // cannot be read as the property's type are skipped). Returns whether a
    // stored position was applied.
    bool RestoreValues();
    // Writes every registered property and the position.
    void SaveValues();

private:
    struct Entry
    {
        QPointer<QObject> control;
        QByteArray property;
        QString name;
    };

    QString m_section;
    TDRVIniFile *m_store = nullptr;
    QList<Entry> m_entries;
    QPointer<QObject> m_form;
};
