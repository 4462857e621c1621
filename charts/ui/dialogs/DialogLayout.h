#pragma once

#include <QFormLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

// Small pieces the graph dialogs lay out their pages with.

// Gives a control its object name (the name tests and stored settings use).
template <typename T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A form row of a caption whose accelerator moves to the control; the label
// is named after the control with "Label" appended, and returned.
inline QLabel *AddRow(QFormLayout *form, const QString &caption, QWidget *control)
{
    auto *label = new QLabel(caption, control->parentWidget());
    label->setObjectName(control->objectName() + QStringLiteral("Label"));
    label->setBuddy(control);
    form->addRow(label, control);
    return label;
}
