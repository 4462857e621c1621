#pragma once

#include "drawing/ChartCanvas.h"

#include <QPoint>

// A small chart for the export tests: a framed plot area with a solid bar,
// a hatched triangle, an ellipse, a dashed grid line, a title with an
// ampersand and a turned axis title, recorded at 96 pixels per inch.
inline TDisplayList ExportTestChart(int width = 320, int height = 240)
{
    constexpr TColor red = 0x0000FF;
    constexpr TColor blue = 0xFF0000;
    constexpr TColor green = 0x00C000;

    TChartCanvas canvas(96);
    canvas.SetSize(width, height);
    canvas.SetPen(TCanvasPen{clWhite, psSolid, 1});
    canvas.SetBrush(TCanvasBrush{clWhite, bsSolid});
    canvas.FillRect(TRect{0, 0, width, height});

    canvas.SetPen(TCanvasPen{clBlack, psSolid, 1});
    canvas.SetBrush(TCanvasBrush{clWhite, bsClear});
    canvas.Rectangle(TRect{40, 30, width - 10, height - 30});

    canvas.SetBrush(TCanvasBrush{red, bsSolid});
    canvas.Rectangle(TRect{60, 120, 100, height - 30});

    canvas.SetBrush(TCanvasBrush{blue, bsDiagCross});
    const QPoint triangle[] = {{120, height - 30}, {180, 60}, {240, height - 30}};
    canvas.Polygon(triangle, 3);

    canvas.SetBrush(TCanvasBrush{green, bsSolid});
    canvas.Ellipse(TRect{width - 70, 50, width - 20, 100});

    TCanvasFont font;
    font.Font.Name = QStringLiteral("Arial");
    font.Font.Size = 12;
    canvas.SetFont(font);
    canvas.SetBrushStyle(bsClear);
    canvas.SetPen(TCanvasPen{clBlack, psDash, 1});
    canvas.MoveTo(40, 90);
    canvas.LineTo(width - 10, 90);
    canvas.SetTextAlign(taCenter | taTop);
    canvas.TextOut(width / 2, 4, QStringLiteral("Wind & Rain"));

    font.Font.Size = 9;
    font.Escapement = 900;
    font.Orientation = 900;
    canvas.SetFont(font);
    canvas.SetTextAlign(taCenter | taTop);
    canvas.TextOut(8, height / 2, QStringLiteral("Frequency"));
    return canvas.TakeList();
}
