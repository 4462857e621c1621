#include "reporting/ReportMail.h"

#include "base/VexExceptions.h"

#include <QDnsLookup>
#include <QEventLoop>
#include <QTimer>

#include <limits>

namespace {

// Asks the system's resolver for the MX records of a domain (RFC 5321, 5.1)
// and answers with the exchanger of the lowest preference value.
class TDnsMailExchangerLookup final : public IMailExchangerLookup
{
public:
    explicit TDnsMailExchangerLookup(int timeoutMs)
        : m_timeoutMs(timeoutMs)
    {
    }

    QString lookupExchanger(const QString &domain) override
    {
        QDnsLookup lookup(QDnsLookup::MX, domain);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&lookup, &QDnsLookup::finished, &loop, &QEventLoop::quit);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        lookup.lookup();
        timer.start(m_timeoutMs);
        if (!lookup.isFinished())
            loop.exec();
        if (!lookup.isFinished()) {
            lookup.abort();
            throw EVexError(QStringLiteral("Timed out looking up the mail server of %1").arg(domain));
        }
        if (lookup.error() == QDnsLookup::NotFoundError)
            return {};
        if (lookup.error() != QDnsLookup::NoError)
            throw EVexError(lookup.errorString());

        QString best;
        int bestPreference = std::numeric_limits<int>::max();
        for (const QDnsMailExchangeRecord &record : lookup.mailExchangeRecords()) {
            if (record.preference() < bestPreference) {
                bestPreference = record.preference();
                best = record.exchange();
            }
        }
        // DNS names may end with the root dot, which a URL host must not.
        if (best.endsWith(u'.'))
            best.chop(1);
        return best;
    }

private:
    int m_timeoutMs;
};

} // namespace

std::unique_ptr<IMailExchangerLookup> MakeDnsMailExchangerLookup(int timeoutMs)
{
    return std::make_unique<TDnsMailExchangerLookup>(timeoutMs);
}
