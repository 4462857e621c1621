#pragma once

class QWidget;

// Where a window of many pages keeps the pages it does not show: hidden, in
// small holders under one widget that is never shown. Qt walks a widget's
// siblings (and its ancestors' siblings) whenever it raises or repaints it,
// so a page among thousands of siblings made each such event cost n; no
// holder takes more than a few dozen pages.
class TPageParking
{
public:
    // The never-shown widget is made a hidden child of Owner.
    explicit TPageParking(QWidget *Owner);

    // Hides Page and puts it in a holder with room.
    void Park(QWidget *Page);

private:
    QWidget *m_parked;
    QWidget *m_roomyHolder = nullptr; // the holder a page was last put in
};
