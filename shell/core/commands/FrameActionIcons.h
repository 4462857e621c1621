#pragma once

#include <QAnyStringView>
#include <QString>

// The freedesktop icon-naming names of the frame's actions that have one
// (document-open, edit-copy, ...); the icon theme supplies the pictures.
// Actions without a standard name keep their text only.
QString FrameActionIconName(QAnyStringView ActionName);
