#pragma once

#include "selection/VarSelectionModel.h"

#include <QListWidget>

// A list of checkable items shown with check boxes or with radio buttons; it
// shows a TCheckList and reports the user's clicks on checks, leaving the
// rules to the model.
class TCheckListBox : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(bool radioChecks READ RadioChecks)
public:
    explicit TCheckListBox(QWidget *parent = nullptr);

    TCheckKind CheckKind() const { return m_kind; }
    bool RadioChecks() const { return m_kind == TCheckKind::RadioButtons; }
    // Shows the items, checks, greying and check kind of List.
    void ShowList(const TCheckList &List);
    bool IsChecked(int I) const;

signals:
    // The user changed the check of item I (0-based).
    void CheckClicked(int I, bool Checked);

private:
    TCheckKind m_kind = TCheckKind::CheckBoxes;
    bool m_showing = false;
};
