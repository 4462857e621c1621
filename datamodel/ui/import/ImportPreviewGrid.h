#pragma once

#include <QString>

class QWidget;
class TDRVSpreadDLL;

// The preview's grid calls, kept in a unit of their own: the grid's cell
// kinds and the workbook's cell kinds share a name, so no unit includes both.
namespace ImportPreviewGrid {

TDRVSpreadDLL *Create(QWidget *Parent);
QWidget *Widget(TDRVSpreadDLL *Grid);
// Read-only, text cells of up to 60 characters, header and grey area in the
// dialog's colour.
void Setup(TDRVSpreadDLL *Grid);
// 20 x 20 empty cells.
void Reset(TDRVSpreadDLL *Grid);
// Cols x Rows empty cells; headers C1, C2, ... when MadeUpNames, else blank.
void Prepare(TDRVSpreadDLL *Grid, int Cols, int Rows, bool MadeUpNames);
void SetText(TDRVSpreadDLL *Grid, int Col, int Row, const QString &Text);
QString Text(const TDRVSpreadDLL *Grid, int Col, int Row);
int Cols(const TDRVSpreadDLL *Grid);
int Rows(const TDRVSpreadDLL *Grid);
void BeginUpdate(TDRVSpreadDLL *Grid);
void EndUpdate(TDRVSpreadDLL *Grid);

} // namespace ImportPreviewGrid
