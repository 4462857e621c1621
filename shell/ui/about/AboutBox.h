#pragma once

#include "interaction/BaseDialog.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QUrl;

namespace AboutTexts {
extern const QString Caption;     // "About Vexlor"
extern const QString WebSite;     // the maker's web site, shown by URLLabel
} // namespace AboutTexts

// The about box. Its "Fi&x problems" button takes no room and is reached
// only through Alt+X; it opens the dialog that clears the preferences.
class TAboutBox : public TBaseDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *VexLogo = nullptr;
    QLabel *Version = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *URLLabel = nullptr;
    QPushButton *FixBtn = nullptr;
    QPushButton *OKButton = nullptr;

    void URLLabelClick();
    void FixBtnClick();

    // Opens a web address (only http and https reach it).
    static std::function<bool(const QUrl &)> OpenUrl;

protected:
    void FormShow() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};
