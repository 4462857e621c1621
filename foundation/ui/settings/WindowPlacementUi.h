#pragma once

#include "settings/WindowPlacement.h"

class QWidget;

// A window's current placement: show command from its state, the normal
// (restored) rectangle from its normal geometry, Length 44.
TWindowPlacement GetFormPlacement(const QWidget *Form);
// Applies a placement whose Length is not 0: the normal rectangle first,
// then the show command (maximized, minimized or normal). A record with
// Length 0 is ignored.
void SetFormPlacement(QWidget *Form, const TWindowPlacement &Placement);
