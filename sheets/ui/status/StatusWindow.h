#pragma once

#include "documents/DRVForm.h"

class QGroupBox;
class QLabel;

// "Currently open file": the small document window that stands for the open
// data file. It shows the file's name, its size, subgrouping, vector pairs,
// active filter and title; its modified state is the data set's, and
// closing it closes the whole workspace through the desktop object.
class TStatusWin : public TDRVForm
{
    Q_OBJECT
public:
    explicit TStatusWin(QWidget *parent = nullptr);
    ~TStatusWin() override;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *DataFilename = nullptr;
    QLabel *FileInfo = nullptr;

    // The labels again from the current data set, then the frame's modified
    // panel and caption.
    void UpdateInfo();

    void FormCreate() override;
    void FormShow() override;
    void FormResize() override;
    void LoadSettings() override;
    bool FormCloseQuery() override;
    bool GetModified() override;
    void SetModified(bool Value) override;

    // Top of the client area below the window's top, plus 3 pixels.
    int CaptionHeight() const;
    // The height that shows the whole group box.
    int GetFitHeight() const;
    // In normal state, the designed size, which Window > Cascade gives a window.
    QSize sizeHint() const override;
    // The smallest size that shows the whole group box: the fit height and
    // room for the box's caption and the counts line.
    QSize FitMinimumSize() const;

protected:
    // The window's own Close ends the workspace: the desktop closes every
    // window. While an operation runs, the user confirms once; the abort is
    // then requested and everything closes when the operation has ended.
    void closeEvent(QCloseEvent *event) override;

private:
    bool AskCloseWhileBusy();

    // The close while busy was confirmed; the deferred close must not ask again.
    bool m_closeConfirmed = false;
    // Inside our own request to the desktop to close everything.
    bool m_closingAll = false;
};

// The window; null while it is closed.
extern TStatusWin *StatusWin;
