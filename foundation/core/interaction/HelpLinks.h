#pragma once

#include <QUrl>

// Where a link of a help page leads: another help page (or an anchor of
// one), an outside address for the desktop, or a page that is not there.
enum class THelpLinkKind { Page, Outside, Missing };

struct THelpLink
{
    THelpLinkKind Kind = THelpLinkKind::Missing;
    // The link resolved against the page that holds it, anchor kept.
    QUrl Url;
};

// Resolves link, as written in the page at current, to the place it leads.
// Local links are pages when they name an HTML file that exists; web and
// mail addresses are outside; any other scheme is missing, so that a page
// cannot start a program.
THelpLink ResolveHelpLink(const QUrl &current, const QUrl &link);
