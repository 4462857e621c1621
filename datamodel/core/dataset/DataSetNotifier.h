#pragma once

#include <QObject>
#include <QString>

// The data set's notifications to the windows around it. The frame listens to
// WM_DATACHANGED, every document window to WM_REFRESHDATA; both are delivered
// synchronously (direct connections), in the order the data set sends them.
class TDataSetNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The data set or the analyses changed. FileName is the data set's file
    // name; Saved is true right after the data file was written.
    void WM_DATACHANGED(const QString &FileName, bool Saved);
    // Every document window re-reads the data set (a fill or a blank-row
    // removal changed it outside the data editor).
    void WM_REFRESHDATA();
    // The data filter was changed; the open variable-selection dialog
    // refreshes its filter caption.
    void WM_FILTERCHANGED();
};

TDataSetNotifier &DataSetNotifier();
