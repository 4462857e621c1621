#pragma once

#include <QObject>

// The notices one data set gives the data editor that shows it (the global
// DataSetNotifier speaks for whichever data set is open).
class TDataSetEditorSignals : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Cases were removed without the editor's doing (blank-row removal):
    // case numbers kept since then no longer name the same cases.
    void CasesRemoved();
};
