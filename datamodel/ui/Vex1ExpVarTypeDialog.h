#pragma once

#include "files/Vex1DataFile.h"

#include "interaction/BaseDialog.h"

#include <optional>

class QGroupBox;
class QLabel;
class QRadioButton;

// "Choose variable type": which kind of circular data a version-1 export
// writes when the data set holds several. Each choice is enabled only when
// its kind occurs.
class TVex1ExpVarTypeDlg : public TBaseRBDialog
{
    Q_OBJECT
public:
    explicit TVex1ExpVarTypeDlg(QWidget *parent = nullptr);

    // Enables the choices and checks the one the request names.
    void SetRequest(const TVer1KindRequest &Request);
    TVer1Kind CheckedKind() const;

    QLabel *InfoLabel() const { return m_label; }
    QGroupBox *KindGroup() const { return m_group; }
    QRadioButton *ExpTime() const { return m_time; }
    QRadioButton *ExpAxial() const { return m_axial; }
    QRadioButton *ExpOthers() const { return m_others; }

private:
    QLabel *m_label;
    QGroupBox *m_group;
    QRadioButton *m_time;
    QRadioButton *m_axial;
    QRadioButton *m_others;
};

// The kind question of the version-1 writer answered by the dialog above;
// installed by the program at start (InstallVer1KindPrompt).
class TVex1ExpVarTypePrompt final : public TVer1KindPrompt
{
public:
    std::optional<TVer1Kind> ChooseKind(const TVer1KindRequest &Request) override;
};
