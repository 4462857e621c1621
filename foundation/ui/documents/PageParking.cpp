/*
 * Keeps hidden pages out of sight in holders of limited size: Park reuses a holder with room, or
 * makes one under the hidden root.
 */
#include "documents/PageParking.h"

#include <QWidget>

TPageParking::TPageParking(QWidget *Owner)
    : m_parked(new QWidget(Owner))
{
    m_parked->hide();
}

void TPageParking::Park(QWidget *Page)
{
    constexpr qsizetype kPagesPerHolder = 64;
    QWidget *holder = nullptr;
    if (m_roomyHolder && m_roomyHolder->children().size() < kPagesPerHolder)
        holder = m_roomyHolder;
    // Reached with no holder only if the last one is full; an older one may have room again after
    // pages left.
    for (QObject *child : m_parked->children()) {
        if (holder)
            break;
        auto *candidate = qobject_cast<QWidget *>(child);
        if (candidate && candidate->children().size() < kPagesPerHolder)
            holder = candidate;
    }
    if (!holder)
        holder = new QWidget(m_parked);
    m_roomyHolder = holder;
    Page->hide();
    Page->setParent(holder);
}
