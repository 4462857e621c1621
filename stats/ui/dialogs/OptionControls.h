#pragma once

#include "dialogs/BaseNewSelDialog.h"

#include <QCheckBox>
#include <QRadioButton>

// Makers of the named controls of the option dialogs: each control gets its
// name (under which its state is stored), caption, initial state and help context.
namespace OptionControls {

inline QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &caption, bool checked, int help)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    SetHelpContext(box, help);
    return box;
}

inline QRadioButton *MakeRadio(QWidget *parent, const char *name, const QString &caption, bool checked, int help)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setChecked(checked);
    SetHelpContext(button, help);
    return button;
}

} // namespace OptionControls
