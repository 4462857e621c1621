#include "sheetform/SheetPrintJob.h"

#include "grid/SheetModel.h"
#include "interaction/StatusCtrls.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

TSheetPrintOptions SheetPrintOptions(const TSheetModel &model, const TSheetPrintSetup &setup)
{
    TSheetPrintOptions o;
    o.Border = setup.PrintBorder;
    o.GridLines = (model.GridType() & glVertical) != 0;
    o.UseDataMax = !model.VirtualMode();
    o.PrintColHeaders = true;
    o.PrintRowHeaders = true;
    o.RepeatFrozen = true;
    o.MarginLeft = setup.Margins.Left;
    o.MarginTop = setup.Margins.Top;
    o.MarginRight = setup.Margins.Right;
    o.MarginBottom = setup.Margins.Bottom;
    switch (setup.Choice) {
    case TSheetPrintChoice::Selection:
        if (model.HasSelectBlock()) {
            o.Range = TSheetPrintRange::Selection;
            o.Block = model.SelectBlock();
        }
        break;
    case TSheetPrintChoice::PageRange:
        o.Range = TSheetPrintRange::Pages;
        o.UseDataMax = false;
        o.FromPage = setup.FromPage;
        o.ToPage = setup.ToPage;
        break;
    case TSheetPrintChoice::AllPages:
        break;
    }
    return o;
}

TSheetPageDecorator::TSheetPageDecorator(const QString &title, const QString &fileName, double marginLeft,
                                         double marginRight)
    : m_title(title)
    , m_fileName(fileName)
    , m_marginLeft(marginLeft)
    , m_marginRight(marginRight)
{
}

namespace {

// Draws text centred on x with its top at y.
void DrawCentred(QPainter &painter, int x, int y, int height, const QString &text)
{
    constexpr int kHalfWidth = 1 << 20;
    painter.drawText(QRect(x - kHalfWidth, y, 2 * kHalfWidth, height), Qt::AlignHCenter | Qt::AlignTop, text);
}

} // namespace

int TSheetPageDecorator::operator()(QPainter &painter, int request, int page) const
{
    QPaintDevice *device = painter.device();
    const int h = QFontMetrics(painter.font(), device).height();
    switch (request) {
    case prHeaderHeight:
        return 3 * h;
    case prFooterHeight:
        return 2 * h;
    default:
        break;
    }
    const int dpi = device->logicalDpiX();
    const int width = device->width() - static_cast<int>(std::lround(dpi * m_marginLeft)) -
                      static_cast<int>(std::lround(dpi * m_marginRight));
    const int centre = width / 2;
    if (request == prDrawHeader) {
        DrawCentred(painter, centre, 0, h, m_title);
        DrawCentred(painter, centre, h, h, m_fileName);
    } else if (request == prDrawFooter) {
        DrawCentred(painter, centre, h, h, QString::number(page));
        if (StatusCtrls) {
            StatusCtrls->PopMessage();
            StatusCtrls->PushMessage(QCoreApplication::translate("TSpreadForm", "Printing - Page ") +
                                     QString::number(page));
        }
    }
    return 0;
}
