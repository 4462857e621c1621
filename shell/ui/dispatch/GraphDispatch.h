#pragma once

#include "dispatch/DispatchSupport.h"

class TDistGrDialog;
class THist2Dialog;
class THistDialog;
class TRawDialog;
class TScatter2Dialog;
class TTwoVarVectDialog;

// The Graphs commands after their dialog closed with OK: the working data
// set is prepared as for the analyses, one sample is made per variable and
// subgroup, and the graphs window builds a page per sample under a new
// navigator group; the data set is put back whatever way the command ends.
void RunHistograms(const THistDialog &Dialog, const TPlaceWindow &Place);
void RunTwoVarHistograms(const THist2Dialog &Dialog, const TPlaceWindow &Place);
void RunCircLinPlots(const TTwoVarVectDialog &Dialog, const TPlaceWindow &Place);
void RunRawDataPlots(const TRawDialog &Dialog, const TPlaceWindow &Place);
void RunDistributionPlots(const TDistGrDialog &Dialog, const TPlaceWindow &Place);
void RunTwoSamplePlots(const TScatter2Dialog &Dialog, const TPlaceWindow &Place);

// Before any preparation: with the ellipse on a 0-180 scale and angles that
// all lie within half a circle, asks whether the variable is axial. Yes
// changes its type (through the data editor when it is open, so that it can
// be undone); false when the user cancelled.
bool AskAxialCircLin(const TTwoVarVectDialog &Dialog);

// Brings the graphs window to the front and edits its current chart;
// nothing without one.
void EditCurrentGraph();

// The navigator captions of the commands.
QString TwoVarHistogramCaption(const THist2Dialog &Dialog);
QString CircLinCaption(const TTwoVarVectDialog &Dialog);
THistKindChecks HistogramKinds(const THistDialog &Dialog);
